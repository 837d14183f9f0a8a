#pragma once

#include "DongleKit/HttpAdapter/api_json/FormRecords.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

struct json_object;

// The form API's messages apart from the transport: bodies with every value
// percent-encoded, the JSON reply rules, the value tables, and the SMS text
// coding (UCS-2 hexadecimal, the GSM 7-bit test).
namespace DongleKit {
namespace ApiForm {

// Request buffers of the modem's web server (the terminating byte included):
// a longer body is refused, never cut.
constexpr size_t kBodyCapacity = 1000;
constexpr size_t kSmsCommandCapacity = 1024;
constexpr size_t kSmsReadCapacity = 4096;

// Every occurrence of the character replaced by the string.
std::string replaceCharacterWithStr(std::string const& text, char character, std::string const& replacement);
// UTF-8 bytes as a form value: letters, digits and "-._~" stay, the rest is "%XX".
std::string PercentEncode(std::string const& value);

// "goformId=NAME" or "cmd=KEYS", then "&key=value" pairs.
class FormBody
{
public:
    static FormBody Command(char const* name);
    static FormBody Query(char const* keys);
    FormBody& Add(char const* key, std::string const& value);
    // A value that is already form text (lists joined by ";").
    FormBody& AddEncoded(char const* key, std::string const& text);
    std::string const& Text() const { return m_text; }
    bool Fits(size_t capacity) const { return m_text.size() < capacity; }

private:
    explicit FormBody(std::string text) : m_text(std::move(text)) {}
    std::string m_text;
};

// A parsed reply: the top-level object's members as the kit reads them.
class FormReply
{
public:
    explicit FormReply(std::string const& reply);
    // An object inside another reply (an element of a list), shared with it.
    explicit FormReply(json_object* object);
    ~FormReply();
    FormReply(FormReply const&) = delete;
    FormReply& operator=(FormReply const&) = delete;

    bool IsJson() const { return m_root != nullptr; }
    // The member's JSON text cut to fieldBytes - 1, one pair of quotes removed.
    std::optional<std::string> ja_get_value_by_key_from_object(char const* key, size_t fieldBytes) const;
    // The member read as text, then its leading decimal number.
    std::optional<long long> Number(char const* key) const;
    bool ReadText(char const* key, size_t fieldBytes, std::string& field) const;
    template <typename T>
    bool ReadNumber(char const* key, T& field) const
    {
        auto number = Number(key);
        if (number) {
            field = static_cast<T>(*number);
        }
        return number.has_value();
    }
    // The position of the member's text in a table; "not found" leaves the field.
    bool ReadPosition(char const* key, std::vector<char const*> const& table, int& field) const;
    // 0 when "result" begins with "success", else 1001.
    int ja_get_return_code() const;
    json_object* Root() const { return m_root; }

private:
    json_object* m_root = nullptr;
};

// One key of a whole reply, read as FormReply reads it.
std::optional<std::string> ja_get_value_by_key_from_simple_string(std::string const& reply, char const* key,
                                                                  size_t fieldBytes);
std::optional<long long> ja_get_number_by_key_from_simple_string(std::string const& reply, char const* key);

// A list the kit handed over, emptied and its room given back.
void sms_list_free(std::vector<SmsRecord>& list);
void network_info_list_free(std::vector<NetworkEntry>& list);

// A reply key and the record field it fills; a text keeps at most its field's bytes.
template <typename Record>
struct TextField
{
    char const* key;
    size_t bytes;
    std::string Record::*field;
};
template <typename Record>
struct NumberField
{
    char const* key;
    long Record::*field;
};

// Reads every key into its field (a missing key leaves its field); true when the reply held them all.
template <typename Record>
bool ReadFields(FormReply const& reply, std::initializer_list<TextField<Record>> texts,
                std::initializer_list<NumberField<Record>> numbers, Record& record)
{
    bool found = true;
    for (TextField<Record> const& text : texts) {
        found &= reply.ReadText(text.key, text.bytes, record.*text.field);
    }
    for (NumberField<Record> const& number : numbers) {
        found &= reply.ReadNumber(number.key, record.*number.field);
    }
    return found;
}

// Value tables: a text's position, 0 for a text in none.
extern std::vector<char const*> const sms_encode_type;
extern std::vector<char const*> const sms_save_time;
extern std::vector<char const*> const sms_save_location;
extern std::vector<char const*> const dns_mode;
extern std::vector<char const*> const ppp_auth_mode;
extern std::vector<char const*> const pdp_type;
extern std::vector<char const*> const network_mode;
extern std::vector<char const*> const dial_mode;
extern std::vector<char const*> const net_select_status;
extern std::vector<char const*> const net_select_result;
extern std::vector<char const*> const roamStatus;
extern std::vector<char const*> const polling_ppp_status;
extern std::vector<char const*> const polling_modem_main_state;
extern std::vector<char const*> const polling_modem_domain_state;
extern std::vector<char const*> const ussd_operator;
// One text each: every profile the kit saves is manual, its PDP selection automatic.
extern std::vector<char const*> const apn_mode;
extern std::vector<char const*> const apn_select_mode;
extern std::vector<char const*> const pdp_select_mode;
std::optional<int> PositionOf(std::vector<char const*> const& table, std::string const& text);
// The table's text at a position, empty outside it.
std::string TextAt(std::vector<char const*> const& table, int position);
// The value of the first word that the text begins with, else the fallback.
int PrefixValue(std::string const& text, std::vector<std::pair<char const*, int>> const& words, int fallback);
// "modem_main_state" as a code: 1 ready, 2 PIN, 3 PUK, 4 network lock, 5 no SIM, 6 anything else.
int ModemMainStateValue(std::string const& text);
int FirmwareStateValue(FirmwareQuery query, std::string const& text);

// The message list of a box read: false for a reply that is not JSON.
bool ja_sms_response_read_sms(std::string const& reply, bool reportIndex, std::vector<SmsRecord>& messages);
// "state,name,code,technology;..." in text order.
std::vector<NetworkEntry> ParseNetworkList(std::string const& text);
// Seven comma-separated integers; false when one is missing.
bool ParseSmsDate(std::string const& text, SmsDate& date);
bool ParsePolling(std::string const& reply, PollingInfo& polling);
bool ParseDeviceInfo(std::string const& reply, DeviceInfo& device);
bool ParseSimInfo(std::string const& reply, SimInfo& sim);
bool ParseTrafficInfo(std::string const& reply, TrafficInfo& traffic);

// Four upper-case hexadecimal digits per character, high byte first; nullopt
// when more than roomDigits / 4 characters.
std::optional<std::string> encode_ucs2(std::wstring const& text, size_t roomDigits);
// Upper- or lower-case digits; characters of value 0 are skipped; nullopt for
// a text that is not hexadecimal pairs; at most kUcs2DecodeCharacters.
constexpr size_t kUcs2DecodeCharacters = 1023;
std::optional<std::wstring> decode_ucs2(std::string const& digits);
// Every character has a code in the GSM default alphabet.
bool ifUcs2IsSMS7(std::wstring const& text);

// Bodies that carry the caller's values, for the requests and their tests.
std::string IndexList(std::vector<long> const& indexes);
// nullopt when the text is too long or the date text unreadable.
std::optional<FormBody> SendSmsBody(std::wstring const& text, std::vector<std::wstring> const& recipients,
                                    std::string const& dateText, bool reportIndex);
FormBody ProfileBody(Profile const& profile);

} // namespace ApiForm
} // namespace DongleKit
