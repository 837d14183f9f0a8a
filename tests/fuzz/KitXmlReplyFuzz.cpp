// The modem kit's XML replies as a modem might send them: every reply reader
// and the message texts' UTF-8 conversions take any bytes without a fault.
#include "DongleKit/DongleKitApi.h"
#include "DongleKit/HttpAdapter/api_xml/XmlMessages.h"
#include "DongleKit/ZtxInterface/Utf8Text.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace DongleKit;
using namespace DongleKit::ApiXml;

namespace {

// A reply above the kit's reply buffer never reaches a reader.
constexpr size_t kMaximumReplyBytes = 40960;

void ConvertBothWays(std::string const& text)
{
    wchar_t wide[ZT_SMS_TEXT_CHARACTERS];
    Utf8Text::ToWide(text, wide, text.size() % ZT_SMS_TEXT_CHARACTERS + 1);
    char back[801];
    Utf8Text::FromWide(wide, back, sizeof back);
    // Wide characters straight from the bytes: surrogates and values beyond Unicode included.
    std::vector<wchar_t> raw(text.size() / sizeof(wchar_t) + 1, L'\0');
    std::memcpy(raw.data(), text.data(), text.size() / sizeof(wchar_t) * sizeof(wchar_t));
    char encoded[64];
    Utf8Text::FromWide(raw.data(), encoded, text.size() % sizeof encoded + 1);
}

} // namespace

// The first byte chooses the reader; the rest is the reply.
extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 1 || size > kMaximumReplyBytes + 1)
        return 0;
    std::string const reply(reinterpret_cast<char const*>(data) + 1, size - 1);
    switch (data[0] % 10)
    {
    case 0:
        simple_response_from_string(reply, "SIM", "EnterPIN");
        break;
    case 1:
    {
        std::vector<NetworkEntry> networks;
        ParseNetworkList(reply, networks);
        break;
    }
    case 2:
    {
        CurrentNetwork network;
        ParseCurrentNetwork(reply, network);
        break;
    }
    case 3:
    {
        PollingInfo polling;
        ParsePolling(reply, polling);
        for (SmsMessage const& message : polling.newMessages)
            ConvertBothWays(message.Content);
        break;
    }
    case 4:
    {
        SimInfo sim;
        ParseSimInfo(reply, sim);
        break;
    }
    case 5:
    {
        std::vector<SmsMessage> messages;
        ParseSmsPage(reply, messages);
        for (SmsMessage const& message : messages)
            ConvertBothWays(message.Content + message.Phone);
        break;
    }
    case 6:
    {
        UssdResult result;
        ParseUssdResult(reply, result);
        break;
    }
    case 7:
    {
        DeviceInfo device;
        ParseDeviceInfo(reply, device);
        break;
    }
    case 8:
        ParseResultCode(reply);
        break;
    default:
        ConvertBothWays(reply);
        break;
    }
    return 0;
}
