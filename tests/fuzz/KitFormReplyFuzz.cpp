// The modem kit's form replies as a modem might send them: every JSON reader,
// the message and network lists, the dates, UCS-2 decoding and the GSM 7-bit
// test take any bytes without a fault.
#include "DongleKit/HttpAdapter/api_json/FormMessages.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace DongleKit::ApiForm;

namespace {

// A reply above the kit's reply buffer never reaches a reader.
constexpr size_t kMaximumReplyBytes = 40960;

void DecodeAndTest(std::string const& digits)
{
    if (auto text = decode_ucs2(digits)) {
        ifUcs2IsSMS7(*text);
        encode_ucs2(*text, kSmsContentBytes);
    }
}

} // namespace

// The first byte chooses the reader; the rest is the reply.
extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 1 || size > kMaximumReplyBytes + 1)
        return 0;
    std::string const reply(reinterpret_cast<char const*>(data) + 1, size - 1);
    switch (data[0] % 9)
    {
    case 0:
    {
        FormReply parsed(reply);
        parsed.ja_get_return_code();
        parsed.Number("result");
        parsed.ja_get_value_by_key_from_object("result", kResultBytes);
        break;
    }
    case 1:
    {
        std::vector<SmsRecord> messages;
        ja_sms_response_read_sms(reply, data[0] & 0x10, messages);
        for (SmsRecord const& message : messages)
            DecodeAndTest(message.content);
        break;
    }
    case 2:
        ParseNetworkList(reply);
        break;
    case 3:
    {
        SmsDate date;
        ParseSmsDate(reply, date);
        break;
    }
    case 4:
    {
        PollingInfo polling;
        ParsePolling(reply, polling);
        break;
    }
    case 5:
    {
        DeviceInfo device;
        ParseDeviceInfo(reply, device);
        SimInfo sim;
        ParseSimInfo(reply, sim);
        break;
    }
    case 6:
    {
        TrafficInfo traffic;
        ParseTrafficInfo(reply, traffic);
        break;
    }
    case 7:
    {
        // Wide characters straight from the bytes: surrogates and values beyond Unicode included.
        std::wstring text(reply.size() / sizeof(wchar_t), L'\0');
        std::memcpy(text.data(), reply.data(), text.size() * sizeof(wchar_t));
        ifUcs2IsSMS7(text);
        encode_ucs2(text, reply.size());
        break;
    }
    default:
        DecodeAndTest(reply);
        break;
    }
    return 0;
}
