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

int AskSimple(std::string const& request, char const* family, char const* operation,
              int timeoutSeconds = kRequestTimeoutSeconds)
{
    return Ask(
        request, [&](std::string const& reply) { return simple_response_from_string(reply, family, operation); },
        timeoutSeconds);
}

int AskCode(std::string const& request)
{
    return Ask(request, [](std::string const& reply) { return ParseResultCode(reply); });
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

int RequestSmsPage(Store store, Folder folder, std::vector<SmsMessage>& messages)
{
    Element page = WithAttribute(WithAttribute(Operation("Page"), "StorePlace", StoreName(store)), "Folder",
                                 FolderName(folder));
    return Ask(BuildRequest("SMS", page), [&](std::string const& reply) { return ParseSmsPage(reply, messages); });
}

int DeleteSms(Store store, std::vector<long> const& indexes)
{
    return AskCode(DeleteSmsRequest(store, indexes));
}

void AddFlag(Element& element, char const* name, int flag, char const* on, char const* off)
{
    if (flag >= 0) {
        element.children.push_back(TextElement(name, flag ? on : off));
    }
}

} // namespace

std::string simple_request(char const* family, char const* operation)
{
    return BuildRequest(family, Operation(operation));
}

std::string single_parameter_request(char const* family, char const* operation, char const* child,
                                     std::string const& value)
{
    return BuildRequest(family, Children(operation, {{child, value}}));
}

std::string single_attribute_request(char const* family, char const* operation, char const* child,
                                     char const* attribute, std::string const& value)
{
    Element element = Operation(operation);
    element.children.push_back(WithAttribute(Operation(child), attribute, value));
    return BuildRequest(family, element);
}

std::string two_parameter_request(char const* family, char const* operation, char const* firstChild,
                                  std::string const& firstValue, char const* secondChild,
                                  std::string const& secondValue)
{
    return BuildRequest(family, Children(operation, {{firstChild, firstValue}, {secondChild, secondValue}}));
}

int rr_network_search_available()
{
    return AskSimple(simple_request("Networks", "SearchAvailableNetworks"), "Networks", "SearchAvailableNetworks");
}

int rr_network_list_all_available(std::vector<NetworkEntry>& networks)
{
    return Ask(simple_request("Networks", "Select"),
               [&](std::string const& reply) { return ParseNetworkList(reply, networks); });
}

int rr_network_request_current(CurrentNetwork& network)
{
    return Ask(simple_request("CurrentNetwork", "Select"),
               [&](std::string const& reply) { return ParseCurrentNetwork(reply, network); });
}

int rr_network_set_operator(int networkId)
{
    return AskSimple(single_attribute_request("CurrentNetwork", "Update", "Network", "id", std::to_string(networkId)),
                     "CurrentNetwork", "Update");
}

int get_polling(PollingInfo& polling)
{
    return Ask(simple_request("News", "Select"),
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

int update_profile(Profile const& profile)
{
    return AskSimple(ProfileRequest(profile), "Profiles", "Update");
}

int rr_sim_get_status(SimInfo& sim)
{
    return Ask(simple_request("SIM", "Select"),
               [&](std::string const& reply) { return ParseSimInfo(reply, sim); });
}

int rr_sim_enter_pin(std::string const& pin)
{
    return AskSimple(single_parameter_request("SIM", "EnterPIN", "PIN", pin), "SIM", "EnterPIN",
                     kPinEntryTimeoutSeconds);
}

int rr_sim_enter_puk(std::string const& puk, std::string const& newPin)
{
    return AskSimple(two_parameter_request("SIM", "EnterPUK", "PUK", puk, "PIN", newPin), "SIM", "EnterPUK",
                     kPinEntryTimeoutSeconds);
}

int rr_sim_change_pin(std::string const& newPin, std::string const& currentPin)
{
    return AskSimple(two_parameter_request("SIM", "ChangePIN", "NewPIN", newPin, "CurrentPIN", currentPin), "SIM",
                     "ChangePIN");
}

int rr_sim_change_pin_ope_state(int state, std::string const& pin)
{
    return AskSimple(two_parameter_request("SIM", "ChangePINOperationalState", "State",
                                           state == 1 ? "PinEnabled" : "PinDisabled", "PIN", pin),
                     "SIM", "ChangePINOperationalState");
}

int request_sms_inbox_at_device(std::vector<SmsMessage>& messages)
{
    return RequestSmsPage(Store::Device, Folder::Inbox, messages);
}

int request_sms_sentbox_at_device(std::vector<SmsMessage>& messages)
{
    return RequestSmsPage(Store::Device, Folder::Sent, messages);
}

int request_sms_draftsbox_at_device(std::vector<SmsMessage>& messages)
{
    return RequestSmsPage(Store::Device, Folder::Drafts, messages);
}

int request_sms_inbox_at_sim(std::vector<SmsMessage>& messages)
{
    return RequestSmsPage(Store::Sim, Folder::Inbox, messages);
}

int request_sms_sentbox_at_sim(std::vector<SmsMessage>& messages)
{
    return RequestSmsPage(Store::Sim, Folder::Sent, messages);
}

int request_sms_draftsbox_at_sim(std::vector<SmsMessage>& messages)
{
    return RequestSmsPage(Store::Sim, Folder::Drafts, messages);
}

std::string DeleteSmsRequest(Store store, std::vector<long> const& indexes)
{
    // "Flase" is how the modem spells it.
    Element element = WithAttribute(WithAttribute(MessagesById("Delete", indexes), "StorePlace", StoreName(store)),
                                    "AllDelete", "Flase");
    return BuildRequest("SMS", element);
}

int request_delete_sms_at_device(std::vector<long> const& indexes)
{
    return DeleteSms(Store::Device, indexes);
}

int request_delete_sms_at_sim(std::vector<long> const& indexes)
{
    return DeleteSms(Store::Sim, indexes);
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

int request_send_sms(std::string const& text, std::vector<std::string> const& phones, std::string const& date)
{
    return AskCode(SendSmsRequest(text, phones, date));
}

std::string MarkSmsAsReadRequest(std::vector<long> const& indexes)
{
    return BuildRequest("SMS", MessagesById("MarkAsRead", indexes));
}

int request_mark_sms_as_read(std::vector<long> const& indexes)
{
    return AskCode(MarkSmsAsReadRequest(indexes));
}

int request_send_ussd_cmd(std::string const& command, UssdResult& result)
{
    int const sent = AskCode(single_parameter_request("USSD", "Send", "Command", command));
    if (sent != UNI_ERROR_SUCCESS) {
        return sent;
    }
    return Ask(simple_request("USSD", "Select"),
               [&](std::string const& reply) { return ParseUssdResult(reply, result); });
}

int get_dev_info(DeviceInfo& device)
{
    return Ask(simple_request("Device", "Select"),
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

int set_dev_properties(DeviceUpdate const& update)
{
    return AskSimple(DeviceUpdateRequest(update), "Device", "Update");
}

int dev_connect()
{
    return AskSimple(simple_request("Device", "Connect"), "Device", "Connect");
}

int dev_disconnect()
{
    return AskSimple(simple_request("Device", "Disconnect"), "Device", "Disconnect");
}

} // namespace ApiXml
} // namespace DongleKit
