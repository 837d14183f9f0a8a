#include "DongleKit/HttpAdapter/api_xml/XmlMessages.h"

#include "DongleKit/DongleKitApi.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>
#include <sstream>

namespace DongleKit {
namespace ApiXml {

namespace {

char const* const kRootName = "RovezOvudo";
char const* const kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

struct TextName
{
    char const* text;
    int value;
};

TextName const kNetworkTypes[] = {{"G2", kNetworkG2}, {"G4", kNetworkG4}};
TextName const kNetworkStates[] = {
    {"Forbidden", kStateForbidden},       {"Not Allowed", kStateNotAllowed},  {"Registering", kStateRegistering},
    {"Registered", kStateRegistered},     {"Connecting", kStateConnecting},   {"Connected", kStateConnected},
    {"Disconnecting", kStateDisconnecting}, {"Disconnected", kStateDisconnected}};
TextName const kBearers[] = {
    {"GSM", kBearerGsm},         {"GPRS", kBearerGprs},           {"EDGE", kBearerEdge},
    {"WCDMA", kBearerWcdma},     {"HSDPA", kBearerHsdpa},         {"HSUPA", kBearerHsupa},
    {"HSPA", kBearerHspa},       {"TD_SCDMA", kBearerTdScdma},    {"HSPA+", kBearerHspaPlus},
    {"EVDO Rev.0", kBearerEvdoRev0}, {"EVDO Rev.A", kBearerEvdoRevA}, {"EVDO Rev.B", kBearerEvdoRevB}};
TextName const kOperationResults[] = {
    {"Processing", kResultProcessing}, {"Success", kResultSuccess}, {"Fail", kResultFail}};
TextName const kSimStates[] = {
    {"NoSim", kSimNone}, {"PinRequired", kSimPinRequired}, {"PukRequired", kSimPukRequired},
    {"Accessable", kSimAccessible}};
TextName const kPinStates[] = {{"PinEnabled", kPinEnabled}};

template <size_t N>
int Enumerated(pugi::xml_node parent, char const* name, TextName const (&names)[N], int other, int missing)
{
    pugi::xml_node const node = parent.child(name);
    if (!node) {
        return missing;
    }
    for (TextName const& entry : names) {
        if (std::strcmp(node.child_value(), entry.text) == 0) {
            return entry.value;
        }
    }
    return other;
}

bool IsWord(pugi::xml_node parent, char const* name, std::initializer_list<char const*> words)
{
    char const* const text = parent.child(name).child_value();
    for (char const* word : words) {
        if (std::strcmp(text, word) == 0) {
            return true;
        }
    }
    return false;
}

std::string Text(pugi::xml_node parent, char const* name, size_t bytes)
{
    return std::string(parent.child(name).child_value()).substr(0, bytes);
}

// Decimal with leading white space skipped and trailing text ignored, kept within int.
int Integer(char const* text)
{
    long const value = std::strtol(text, nullptr, 10);
    return static_cast<int>(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value);
}

int Number(pugi::xml_node parent, char const* name)
{
    pugi::xml_node const node = parent.child(name);
    return node ? Integer(node.child_value()) : kMissingNumber;
}

int Attribute(pugi::xml_node node, char const* name)
{
    pugi::xml_attribute const attribute = node.attribute(name);
    return attribute ? Integer(attribute.value()) : kMissingNumber;
}

int ResultCode(pugi::xml_node root)
{
    pugi::xml_node const error = root.child("Error");
    if (pugi::xml_node const code = error.child("ErrorCode")) {
        return Integer(code.child_value());
    }
    if (pugi::xml_node const inner = error.child("Error")) {
        return Integer(inner.child_value());
    }
    return ZT_RESULT_REPLY_WITHOUT_SUCCESS;
}

// A reply that is not well-formed reads as one without any element.
pugi::xml_node Root(pugi::xml_document& document, std::string const& reply)
{
    if (!document.load_buffer(reply.data(), reply.size(), pugi::parse_default, pugi::encoding_utf8)) {
        document.reset();
    }
    return document.document_element();
}

pugi::xml_node Operation(pugi::xml_node root, char const* family, char const* operation)
{
    return root.child(family).child("Response").child(operation);
}

// The operation's path decides the result first: without it, 1001.
int Result(pugi::xml_node root, pugi::xml_node operation)
{
    return operation ? ResultCode(root) : ZT_RESULT_REPLY_WITHOUT_SUCCESS;
}

// What a listed network and the current one both carry.
template <typename Network>
void ReadNetwork(pugi::xml_node node, Network& network)
{
    network.id = Attribute(node, "id");
    network.OperatorFullName = Text(node, "OperatorFullName", kOperatorNameBytes);
    network.OperatorShorName = Text(node, "OperatorShorName", kOperatorNameBytes);
    network.PLMN = Text(node, "PLMN", kPlmnBytes);
    network.networkType = Enumerated(node, "hapiNetworkType", kNetworkTypes, kNetworkOther, kNetworkOther);
    network.state = Enumerated(node, "State", kNetworkStates, kStateOther, kStateOther);
}

void ReadCurrentNetwork(pugi::xml_node node, CurrentNetwork& network)
{
    ReadNetwork(node, network);
    network.bearer = Enumerated(node, "Bearer", kBearers, kBearerOther, kBearerWcdma);
    network.LAC = Text(node, "LAC", kCellTextBytes);
    network.CellID = Text(node, "CellID", kCellTextBytes);
    network.RncID = Text(node, "RncID", kCellTextBytes);
    network.roaming = IsWord(node, "Roaming", {"True", "TRUE"});
    network.SignalStrength = Number(node, "SignalStrength");
    network.WwanIPAddress = Text(node, "WwanIPAddress", kAddressTextBytes);
    network.WwanPrimaryDNS = Text(node, "WwanPrimaryDNS", kAddressTextBytes);
    network.WwanSecondaryDNS = Text(node, "WwanSecondaryDNS", kAddressTextBytes);
}

SmsMessage ReadSmsMessage(pugi::xml_node node)
{
    SmsMessage message;
    message.index = Attribute(node, "id");
    message.unread = IsWord(node, "Status", {"Unread"});
    message.Content = Text(node, "Content", kSmsContentBytes);
    message.Phone = Text(node, "Phone", kSmsPhoneBytes);
    message.Date = Text(node, "Date", kSmsDateBytes);
    message.Priority = Number(node, "Priority");
    message.Ordinary = Number(node, "Ordinary");
    return message;
}

void ReadTransfer(pugi::xml_node node, Transfer& transfer)
{
    transfer.CurrentConnectTime = Number(node, "CurrentConnectTime");
    transfer.DataTransferBytesDownload = Number(node, "DataTransferBytesDownload");
    transfer.DataTransferBytesUpload = Number(node, "DataTransferBytesUpload");
    transfer.DataTransferRateDownloadBytesPerSecond = Number(node, "DataTransferRateDownloadBytesPerSecond");
    transfer.DataTransferRateUploadBytesPerSecond = Number(node, "DataTransferRateUploadBytesPerSecond");
    transfer.TotalConnectTime = Number(node, "TotalConnectTime");
    transfer.TotalLifeTime = Number(node, "TotalLifeTime");
}

template <size_t N>
void ReadResults(pugi::xml_node node, char const* const (&names)[N], int (&results)[N])
{
    for (size_t i = 0; i < N; ++i) {
        results[i] = Enumerated(node, names[i], kOperationResults, kResultNone, kResultNone);
    }
}

char const* const kConnectionResultNames[kConnectionResultCount] = {
    "DeviceUpdateResult", "ConnectResult", "DisconnectResult", "SearchNetworkResult", "CurrNetworkUpdateResult"};
char const* const kSimResultNames[kSimResultCount] = {"PINEnterResult", "PUKEnterResult", "PINUpdateResult",
                                                      "PINStateUpdateResult"};

void Append(pugi::xml_node parent, Element const& element)
{
    pugi::xml_node node = parent.append_child(element.name.c_str());
    for (auto const& attribute : element.attributes) {
        node.append_attribute(attribute.first.c_str()) = attribute.second.c_str();
    }
    if (!element.text.empty()) {
        node.append_child(pugi::node_pcdata).set_value(element.text.c_str());
    }
    for (Element const& child : element.children) {
        Append(node, child);
    }
}

} // namespace

Element Operation(char const* name)
{
    Element element;
    element.name = name;
    return element;
}

Element TextElement(char const* name, std::string const& text)
{
    Element element;
    element.name = name;
    element.text = text;
    return element;
}

std::string BuildRequest(char const* family, Element const& operation)
{
    pugi::xml_document document;
    pugi::xml_node request = document.append_child(kRootName).append_child(family).append_child("Request");
    Append(request, operation);
    std::ostringstream text;
    text << kDeclaration;
    document.save(text, "", pugi::format_raw | pugi::format_no_declaration | pugi::format_no_empty_element_tags,
                  pugi::encoding_utf8);
    return text.str();
}

int ParseResultCode(std::string const& reply)
{
    pugi::xml_document document;
    return ResultCode(Root(document, reply));
}

int ParseSimpleReply(std::string const& reply, char const* family, char const* operation)
{
    pugi::xml_document document;
    pugi::xml_node const root = Root(document, reply);
    return Result(root, Operation(root, family, operation));
}

int ParseNetworkList(std::string const& reply, std::vector<NetworkEntry>& networks)
{
    pugi::xml_document document;
    pugi::xml_node const root = Root(document, reply);
    pugi::xml_node const select = Operation(root, "Networks", "Select");
    for (pugi::xml_node node : select.children("Network")) {
        NetworkEntry entry;
        ReadNetwork(node, entry);
        networks.push_back(entry);
    }
    return Result(root, select);
}

int ParseCurrentNetwork(std::string const& reply, CurrentNetwork& network)
{
    pugi::xml_document document;
    pugi::xml_node const root = Root(document, reply);
    pugi::xml_node const select = Operation(root, "CurrentNetwork", "Select");
    ReadCurrentNetwork(select.child("Network"), network);
    return Result(root, select);
}

int ParsePolling(std::string const& reply, PollingInfo& polling)
{
    pugi::xml_document document;
    pugi::xml_node const root = Root(document, reply);
    pugi::xml_node const select = Operation(root, "News", "Select");
    if (pugi::xml_node const transfer = select.child("Transfer")) {
        ReadTransfer(transfer, polling.transfer);
    }
    if (pugi::xml_node const network = select.child("Network")) {
        ReadCurrentNetwork(network, polling.network);
    }
    if (pugi::xml_node const sms = select.child("Sms")) {
        for (pugi::xml_node node : sms.children("SmsMessage")) {
            polling.newMessages.push_back(ReadSmsMessage(node));
        }
    }
    if (pugi::xml_node const connection = select.child("Connection")) {
        ReadResults(connection, kConnectionResultNames, polling.connectionResults);
    }
    if (pugi::xml_node const sim = select.child("SIM")) {
        ReadResults(sim, kSimResultNames, polling.simResults);
    }
    if (pugi::xml_node const ussd = select.child("UssdResponse")) {
        polling.MSISDN = Text(ussd, "MSISDN", kSimTextBytes);
    }
    return Result(root, select);
}

int ParseSimInfo(std::string const& reply, SimInfo& sim)
{
    pugi::xml_document document;
    pugi::xml_node const root = Root(document, reply);
    pugi::xml_node const select = Operation(root, "SIM", "Select");
    sim.Imsi = Text(select, "Imsi", kSimTextBytes);
    sim.Iccid = Text(select, "Iccid", kSimTextBytes);
    sim.MSISDN = Text(select, "MSISDN", kSimTextBytes);
    sim.HomeOperatorID = Text(select, "HomeOperatorID", kSimTextBytes);
    sim.simState = Enumerated(select, "SIMstate", kSimStates, kSimUnknown, kSimUnknown);
    sim.pinState = Enumerated(select, "PinOperationalState", kPinStates, kPinDisabled, kPinDisabled);
    sim.PinRemainingTimes = Number(select, "PinRemainingTimes");
    sim.PukRemainingTimes = Number(select, "PukRemainingTimes");
    sim.UnlockNetworkRemainingTimes = Number(select, "UnlockNetworkRemainingTimes");
    sim.UnlockNetworkMaxTimes = Number(select, "UnlockNetworkMaxTimes");
    return Result(root, select);
}

int ParseSmsPage(std::string const& reply, std::vector<SmsMessage>& messages)
{
    pugi::xml_document document;
    pugi::xml_node const root = Root(document, reply);
    for (pugi::xml_node node : Operation(root, "SMS", "Page").children("SmsMessage")) {
        messages.push_back(ReadSmsMessage(node));
    }
    return ResultCode(root);
}

int ParseUssdResult(std::string const& reply, UssdResult& result)
{
    pugi::xml_document document;
    pugi::xml_node const root = Root(document, reply);
    pugi::xml_node const select = Operation(root, "USSD", "Select");
    result.Message = Text(select, "Message", kUssdMessageBytes);
    result.OperationType = Number(select, "OperationType");
    return Result(root, select);
}

int ParseDeviceInfo(std::string const& reply, DeviceInfo& device)
{
    pugi::xml_document document;
    pugi::xml_node const root = Root(document, reply);
    pugi::xml_node const select = Operation(root, "Device", "Select");
    device.roamingAutomatic = IsWord(select, "RoamingConnectMode", {"Auto"});
    device.selectionAutomatic = IsWord(select, "OperatorSelectionMode", {"Auto"});
    device.radioEnabled = IsWord(select, "Radio", {"Enabled"});
    device.ConnectionMode = Text(select, "ConnectionMode", kDeviceShortTextBytes);
    device.Language = Text(select, "Language", kDeviceShortTextBytes);
    device.lanIpAddress = Text(select, "lanIpAddress", kLanAddressBytes);
    device.lanDomainName = Text(select, "lanDomainName", kDeviceTextBytes);
    for (auto field : {std::make_pair("SerialNumber", &device.SerialNumber), std::make_pair("SKU", &device.SKU),
                       std::make_pair("WebUIProductName", &device.WebUIProductName),
                       std::make_pair("Manufacturer", &device.Manufacturer), std::make_pair("Model", &device.Model),
                       std::make_pair("Imei", &device.Imei), std::make_pair("HwVersion", &device.HwVersion),
                       std::make_pair("FwVersion", &device.FwVersion),
                       std::make_pair("HttpApiVersion", &device.HttpApiVersion),
                       std::make_pair("CurrentRadioAccessTechnology", &device.CurrentRadioAccessTechnology)}) {
        *field.second = Text(select, field.first, kDeviceTextBytes);
    }
    return Result(root, select);
}

} // namespace ApiXml
} // namespace DongleKit
