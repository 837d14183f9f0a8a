#pragma once

#include "DongleKit/HttpAdapter/api_xml/XmlRecords.h"

#include <string>
#include <vector>

// The XML client API's documents: requests built as trees (so texts and
// attributes are escaped) and the reply rules, apart from the transport.
// Every parser takes the reply's bytes as received and returns the reply's
// result: the device's "ErrorCode", or 1001 when the reply lacks it or the
// operation's path.
namespace DongleKit {
namespace ApiXml {

// One element of a request: a name, its attributes in order, its text or children.
struct Element
{
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text;
    std::vector<Element> children;
};

// The request document: the declaration line, then root / family / "Request" / operation, compact.
std::string BuildRequest(char const* family, Element const& operation);
Element Operation(char const* name);
Element TextElement(char const* name, std::string const& text);

// A reply that holds family / "Response" / operation: its result code, else 1001.
int simple_response_from_string(std::string const& reply, char const* family, char const* operation);
int ParseNetworkList(std::string const& reply, std::vector<NetworkEntry>& networks);
int ParseCurrentNetwork(std::string const& reply, CurrentNetwork& network);
int ParsePolling(std::string const& reply, PollingInfo& polling);
int ParseSimInfo(std::string const& reply, SimInfo& sim);
int ParseSmsPage(std::string const& reply, std::vector<SmsMessage>& messages);
int ParseUssdResult(std::string const& reply, UssdResult& result);
int ParseDeviceInfo(std::string const& reply, DeviceInfo& device);
// The result code alone: "Error" / "ErrorCode", else "Error" / "Error", else 1001.
int ParseResultCode(std::string const& reply);

} // namespace ApiXml
} // namespace DongleKit
