#include "DongleKit/HttpAdapter/api_xml/XmlRequests.h"

#include "DongleKit/DongleKitApi.h"
#include "DongleKit/HttpAdapter/HttpPost.h"
#include "DongleKit/HttpAdapter/api_xml/XmlMessages.h"

#include <memory>

namespace DongleKit {
namespace ApiXml {

namespace {

// The only priority the kit sends, and the id of a message it sends.
char const* const kNormalPriority = "Normal";
constexpr int kSentMessageId = 0;

// The SIM takes longer over a PIN or PUK than the modem over anything else.
constexpr int kRequestTimeoutSeconds = 10;
constexpr int kPinEntryTimeoutSeconds = 20;

// Posts the request; false when nothing came back.
bool Exchange(std::string const& request, std::string& reply, int timeoutSeconds)
{
    auto buffer = std::make_unique<_MemoryStruct>();
    if (!HttpPostEx(Http::XmlUrl().c_str(), request.c_str(), nullptr, buffer.get(), timeoutSeconds)) {
        return false;
    }
    reply.assign(buffer->data, buffer->size);
    return true;
}

template <typename Parse>
int Ask(std::string const& request, Parse parse, int timeoutSeconds = kRequestTimeoutSeconds)
{
    std::string reply;
    return Exchange(request, reply, timeoutSeconds) ? parse(reply) : static_cast<int>(ZT_RESULT_NOT_POSTED);
}

int AskSimple(char const* family, Element const& operation, int timeoutSeconds = kRequestTimeoutSeconds)
{
    return Ask(
        BuildRequest(family, operation),
        [&](std::string const& reply) { return ParseSimpleReply(reply, family, operation.name.c_str()); },
        timeoutSeconds);
}

int AskCode(char const* family, Element const& operation)
{
    return Ask(BuildRequest(family, operation), [](std::string const& reply) { return ParseResultCode(reply); });
}

Element WithAttribute(Element element, char const* name, std::string const& value)
{
    element.attributes.emplace_back(name, value);
    return element;
}

Element MessagesById(char const* operation, std::vector<long> const& indexes)
{
    Element element = Operation(operation);
    for (long index : indexes) {
        element.children.push_back(WithAttribute(Operation("SmsMessage"), "id", std::to_string(index)));
    }
    return element;
}

char const* StoreName(Store store)
{
    return store == Store::Device ? "Device" : "SIM";
}

char const* FolderName(Folder folder)
{
    switch (folder) {
    case Folder::Inbox:
        return "Inbox";
    case Folder::Sent:
        return "Sent";
    case Folder::Drafts:
        return "Drafts";
    }
    return "Inbox";
}

Element Children(char const* operation, std::initializer_list<std::pair<char const*, std::string>> texts)
{
    Element element = Operation(operation);
    for (auto const& text : texts) {
        element.children.push_back(TextElement(text.first, text.second));
    }
    return element;
}

void AddFlag(Element& element, char const* name, int flag, char const* on, char const* off)
{
    if (flag >= 0) {
        element.children.push_back(TextElement(name, flag ? on : off));
    }
}

} // namespace

int SearchAvailableNetworks()
{
    return AskSimple("Networks", Operation("SearchAvailableNetworks"));
}

int ListAvailableNetworks(std::vector<NetworkEntry>& networks)
{
    return Ask(BuildRequest("Networks", Operation("Select")),
               [&](std::string const& reply) { return ParseNetworkList(reply, networks); });
}

int RequestCurrentNetwork(CurrentNetwork& network)
{
    return Ask(BuildRequest("CurrentNetwork", Operation("Select")),
               [&](std::string const& reply) { return ParseCurrentNetwork(reply, network); });
}

int SelectNetwork(int networkId)
{
    Element update = Operation("Update");
    update.children.push_back(WithAttribute(Operation("Network"), "id", std::to_string(networkId)));
    return AskSimple("CurrentNetwork", update);
}

int GetPolling(PollingInfo& polling)
{
    return Ask(BuildRequest("News", Operation("Select")),
               [&](std::string const& reply) { return ParsePolling(reply, polling); });
}

std::string ProfileRequest(Profile const& profile)
{
    Element element = Children(
        "Profile", {{"IsCurrent", profile.isCurrent ? "True" : "False"}, {"Name", profile.Name}, {"APN", profile.APN},
                    {"UserName", profile.UserName}, {"Password", profile.Password},
                    {"Authentication", profile.Authentication}, {"IPAddress", profile.IPAddress},
                    {"PrimaryDNS", profile.PrimaryDNS}, {"SecondaryDNS", profile.SecondaryDNS},
                    {"PrimaryWINS", profile.PrimaryWINS}, {"SecondaryWINS", profile.SecondaryWINS},
                    {"IPVersion", profile.IPVersion}});
    Element update = Operation("Update");
    update.children.push_back(WithAttribute(element, "id", std::to_string(profile.id)));
    return BuildRequest("Profiles", update);
}

int UpdateProfile(Profile const& profile)
{
    return Ask(ProfileRequest(profile),
               [](std::string const& reply) { return ParseSimpleReply(reply, "Profiles", "Update"); });
}

int GetSimStatus(SimInfo& sim)
{
    return Ask(BuildRequest("SIM", Operation("Select")),
               [&](std::string const& reply) { return ParseSimInfo(reply, sim); });
}

int EnterPin(std::string const& pin)
{
    return AskSimple("SIM", Children("EnterPIN", {{"PIN", pin}}), kPinEntryTimeoutSeconds);
}

int EnterPuk(std::string const& puk, std::string const& newPin)
{
    return AskSimple("SIM", Children("EnterPUK", {{"PUK", puk}, {"PIN", newPin}}), kPinEntryTimeoutSeconds);
}

int ChangePin(std::string const& newPin, std::string const& currentPin)
{
    return AskSimple("SIM", Children("ChangePIN", {{"NewPIN", newPin}, {"CurrentPIN", currentPin}}));
}

int ChangePinProtection(bool enable, std::string const& pin)
{
    return AskSimple("SIM", Children("ChangePINOperationalState",
                                     {{"State", enable ? "PinEnabled" : "PinDisabled"}, {"PIN", pin}}));
}

int RequestSmsPage(Store store, Folder folder, std::vector<SmsMessage>& messages)
{
    Element page = WithAttribute(WithAttribute(Operation("Page"), "StorePlace", StoreName(store)), "Folder",
                                 FolderName(folder));
    return Ask(BuildRequest("SMS", page), [&](std::string const& reply) { return ParseSmsPage(reply, messages); });
}

std::string DeleteSmsRequest(Store store, std::vector<long> const& indexes)
{
    // "Flase" is how the modem spells it.
    Element element = WithAttribute(WithAttribute(MessagesById("Delete", indexes), "StorePlace", StoreName(store)),
                                    "AllDelete", "Flase");
    return BuildRequest("SMS", element);
}

int DeleteSms(Store store, std::vector<long> const& indexes)
{
    return Ask(DeleteSmsRequest(store, indexes), [](std::string const& reply) { return ParseResultCode(reply); });
}

std::string SendSmsRequest(std::string const& text, std::vector<std::string> const& phones, std::string const& date)
{
    Element message = WithAttribute(Operation("SmsMessage"), "id", std::to_string(kSentMessageId));
    message.children.push_back(TextElement("Content", text));
    for (std::string const& phone : phones) {
        message.children.push_back(TextElement("Phone", phone));
    }
    message.children.push_back(TextElement("Priority", kNormalPriority));
    message.children.push_back(TextElement("Date", date));
    Element send = Operation("Send");
    send.children.push_back(message);
    return BuildRequest("SMS", send);
}

int SendSms(std::string const& text, std::vector<std::string> const& phones, std::string const& date)
{
    return Ask(SendSmsRequest(text, phones, date), [](std::string const& reply) { return ParseResultCode(reply); });
}

std::string MarkSmsAsReadRequest(std::vector<long> const& indexes)
{
    return BuildRequest("SMS", MessagesById("MarkAsRead", indexes));
}

int MarkSmsAsRead(std::vector<long> const& indexes)
{
    return Ask(MarkSmsAsReadRequest(indexes), [](std::string const& reply) { return ParseResultCode(reply); });
}

int SendUssd(std::string const& command, UssdResult& result)
{
    int const sent = AskCode("USSD", Children("Send", {{"Command", command}}));
    if (sent != UNI_ERROR_SUCCESS) {
        return sent;
    }
    return Ask(BuildRequest("USSD", Operation("Select")),
               [&](std::string const& reply) { return ParseUssdResult(reply, result); });
}

int GetDeviceInfo(DeviceInfo& device)
{
    return Ask(BuildRequest("Device", Operation("Select")),
               [&](std::string const& reply) { return ParseDeviceInfo(reply, device); });
}

std::string DeviceUpdateRequest(DeviceUpdate const& update)
{
    Element element = Operation("Update");
    for (auto const& text : {std::make_pair("Language", &update.Language),
                             std::make_pair("CurrentRadioAccessTechnology", &update.CurrentRadioAccessTechnology),
                             std::make_pair("ConnectMode", &update.ConnectMode)}) {
        if (!text.second->empty()) {
            element.children.push_back(TextElement(text.first, *text.second));
        }
    }
    AddFlag(element, "RoamingConnectMode", update.roamingAutomatic, "Auto", "Manual");
    AddFlag(element, "OperatorSelectionMode", update.selectionAutomatic, "Auto", "Manual");
    AddFlag(element, "Radio", update.radioEnabled, "Enabled", "Disabled");
    return BuildRequest("Device", element);
}

int SetDeviceProperties(DeviceUpdate const& update)
{
    return Ask(DeviceUpdateRequest(update),
               [](std::string const& reply) { return ParseSimpleReply(reply, "Device", "Update"); });
}

int Connect()
{
    return AskSimple("Device", Operation("Connect"));
}

int Disconnect()
{
    return AskSimple("Device", Operation("Disconnect"));
}

} // namespace ApiXml
} // namespace DongleKit
