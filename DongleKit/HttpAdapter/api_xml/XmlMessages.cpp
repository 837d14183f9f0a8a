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

std::string get_node_txt_string(pugi::xml_node parent, char const* name, size_t bytes)
{
    return std::string(parent.child(name).child_value()).substr(0, bytes);
}

// Decimal with leading white space skipped and trailing text ignored, kept within int.
int Integer(char const* text)
{
    long const value = std::strtol(text, nullptr, 10);
    return static_cast<int>(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value);
}

int get_node_txt_value(pugi::xml_node parent, char const* name)
{
    pugi::xml_node const node = parent.child(name);
    return node ? Integer(node.child_value()) : kMissingNumber;
}

int get_node_attr_value(pugi::xml_node node, char const* name)
{
    pugi::xml_attribute const attribute = node.attribute(name);
    return attribute ? Integer(attribute.value()) : kMissingNumber;
}

int get_return_code(pugi::xml_node root)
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
    return operation ? get_return_code(root) : ZT_RESULT_REPLY_WITHOUT_SUCCESS;
}

int simple_response(pugi::xml_node root, char const* family, char const* operation)
{
    return Result(root, Operation(root, family, operation));
}

// The declaration line, then the tree compact.
std::string asbl_xml(pugi::xml_document const& tree)
{
    std::ostringstream text;
    text << kDeclaration;
    tree.save(text, "", pugi::format_raw | pugi::format_no_declaration | pugi::format_no_empty_element_tags,
              pugi::encoding_utf8);
    return text.str();
}

// What a listed network and the current one both carry.
template <typename Network>
void ReadNetwork(pugi::xml_node node, Network& network)
{
    network.id = get_node_attr_value(node, "id");
    network.OperatorFullName = get_node_txt_string(node, "OperatorFullName", kOperatorNameBytes);
    network.OperatorShorName = get_node_txt_string(node, "OperatorShorName", kOperatorNameBytes);
    network.PLMN = get_node_txt_string(node, "PLMN", kPlmnBytes);
    network.networkType = Enumerated(node, "hapiNetworkType", kNetworkTypes, kNetworkOther, kNetworkOther);
    network.state = Enumerated(node, "State", kNetworkStates, kStateOther, kStateOther);
}

void ReadCurrentNetwork(pugi::xml_node node, CurrentNetwork& network)
{
    ReadNetwork(node, network);
    network.bearer = Enumerated(node, "Bearer", kBearers, kBearerOther, kBearerWcdma);
    network.LAC = get_node_txt_string(node, "LAC", kCellTextBytes);
    network.CellID = get_node_txt_string(node, "CellID", kCellTextBytes);
    network.RncID = get_node_txt_string(node, "RncID", kCellTextBytes);
    network.roaming = IsWord(node, "Roaming", {"True", "TRUE"});
    network.SignalStrength = get_node_txt_value(node, "SignalStrength");
    network.WwanIPAddress = get_node_txt_string(node, "WwanIPAddress", kAddressTextBytes);
    network.WwanPrimaryDNS = get_node_txt_string(node, "WwanPrimaryDNS", kAddressTextBytes);
    network.WwanSecondaryDNS = get_node_txt_string(node, "WwanSecondaryDNS", kAddressTextBytes);
}

SmsMessage ReadSmsMessage(pugi::xml_node node)
{
    SmsMessage message;
    message.index = get_node_attr_value(node, "id");
    message.unread = IsWord(node, "Status", {"Unread"});
    message.Content = get_node_txt_string(node, "Content", kSmsContentBytes);
    message.Phone = get_node_txt_string(node, "Phone", kSmsPhoneBytes);
    message.Date = get_node_txt_string(node, "Date", kSmsDateBytes);
    message.Priority = get_node_txt_value(node, "Priority");
    message.Ordinary = get_node_txt_value(node, "Ordinary");
    return message;
}

void ReadTransfer(pugi::xml_node node, Transfer& transfer)
{
    transfer.CurrentConnectTime = get_node_txt_value(node, "CurrentConnectTime");
    transfer.DataTransferBytesDownload = get_node_txt_value(node, "DataTransferBytesDownload");
    transfer.DataTransferBytesUpload = get_node_txt_value(node, "DataTransferBytesUpload");
    transfer.DataTransferRateDownloadBytesPerSecond =
        get_node_txt_value(node, "DataTransferRateDownloadBytesPerSecond");
    transfer.DataTransferRateUploadBytesPerSecond = get_node_txt_value(node, "DataTransferRateUploadBytesPerSecond");
    transfer.TotalConnectTime = get_node_txt_value(node, "TotalConnectTime");
    transfer.TotalLifeTime = get_node_txt_value(node, "TotalLifeTime");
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
    return asbl_xml(document);
}

int ParseResultCode(std::string const& reply)
{
    pugi::xml_document document;
    return get_return_code(Root(document, reply));
}

int simple_response_from_string(std::string const& reply, char const* family, char const* operation)
{
    pugi::xml_document document;
    return simple_response(Root(document, reply), family, operation);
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
        polling.MSISDN = get_node_txt_string(ussd, "MSISDN", kSimTextBytes);
    }
    return Result(root, select);
}

int ParseSimInfo(std::string const& reply, SimInfo& sim)
{
    pugi::xml_document document;
    pugi::xml_node const root = Root(document, reply);
    pugi::xml_node const select = Operation(root, "SIM", "Select");
    sim.Imsi = get_node_txt_string(select, "Imsi", kSimTextBytes);
    sim.Iccid = get_node_txt_string(select, "Iccid", kSimTextBytes);
    sim.MSISDN = get_node_txt_string(select, "MSISDN", kSimTextBytes);
    sim.HomeOperatorID = get_node_txt_string(select, "HomeOperatorID", kSimTextBytes);
    sim.simState = Enumerated(select, "SIMstate", kSimStates, kSimUnknown, kSimUnknown);
    sim.pinState = Enumerated(select, "PinOperationalState", kPinStates, kPinDisabled, kPinDisabled);
    sim.PinRemainingTimes = get_node_txt_value(select, "PinRemainingTimes");
    sim.PukRemainingTimes = get_node_txt_value(select, "PukRemainingTimes");
    sim.UnlockNetworkRemainingTimes = get_node_txt_value(select, "UnlockNetworkRemainingTimes");
    sim.UnlockNetworkMaxTimes = get_node_txt_value(select, "UnlockNetworkMaxTimes");
    return Result(root, select);
}

int ParseSmsPage(std::string const& reply, std::vector<SmsMessage>& messages)
{
    pugi::xml_document document;
    pugi::xml_node const root = Root(document, reply);
    for (pugi::xml_node node : Operation(root, "SMS", "Page").children("SmsMessage")) {
        messages.push_back(ReadSmsMessage(node));
    }
    return get_return_code(root);
}

int ParseUssdResult(std::string const& reply, UssdResult& result)
{
    pugi::xml_document document;
    pugi::xml_node const root = Root(document, reply);
    pugi::xml_node const select = Operation(root, "USSD", "Select");
    result.Message = get_node_txt_string(select, "Message", kUssdMessageBytes);
    result.OperationType = get_node_txt_value(select, "OperationType");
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
    device.ConnectionMode = get_node_txt_string(select, "ConnectionMode", kDeviceShortTextBytes);
    device.Language = get_node_txt_string(select, "Language", kDeviceShortTextBytes);
    device.lanIpAddress = get_node_txt_string(select, "lanIpAddress", kLanAddressBytes);
    device.lanDomainName = get_node_txt_string(select, "lanDomainName", kDeviceTextBytes);
    for (auto field : {std::make_pair("SerialNumber", &device.SerialNumber), std::make_pair("SKU", &device.SKU),
                       std::make_pair("WebUIProductName", &device.WebUIProductName),
                       std::make_pair("Manufacturer", &device.Manufacturer), std::make_pair("Model", &device.Model),
                       std::make_pair("Imei", &device.Imei), std::make_pair("HwVersion", &device.HwVersion),
                       std::make_pair("FwVersion", &device.FwVersion),
                       std::make_pair("HttpApiVersion", &device.HttpApiVersion),
                       std::make_pair("CurrentRadioAccessTechnology", &device.CurrentRadioAccessTechnology)}) {
        *field.second = get_node_txt_string(select, field.first, kDeviceTextBytes);
    }
    return Result(root, select);
}

} // namespace ApiXml
} // namespace DongleKit
