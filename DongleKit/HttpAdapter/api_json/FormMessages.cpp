#include "DongleKit/HttpAdapter/api_json/FormMessages.h"

#include "DongleKit/ZtxInterface/Utf8Text.h"

#include <json-c/json.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace DongleKit {
namespace ApiForm {

std::vector<char const*> const sms_encode_type{"ASCII", "UNICODE", "GSM7_span", "GSM7_default", "GSM7_turkey"};
std::vector<char const*> const sms_save_time{"twelve_hours", "one_day", "one_week", "largest"};
std::vector<char const*> const sms_save_location{"sim_card", "native"};
std::vector<char const*> const dns_mode{"auto", "manual"};
std::vector<char const*> const ppp_auth_mode{"none", "pap", "chap"};
std::vector<char const*> const pdp_type{"IP", "PPP", "IPv6", "IPv4v6"};
std::vector<char const*> const network_mode{"NETWORK_auto", "GSM_preferred", "WCDMA_preferred", "Only_GSM",
                                            "Only_WCDMA", "", "", "", "", "Only_LTE"};
std::vector<char const*> const dial_mode{"manual_dial", "auto_dial"};
std::vector<char const*> const net_select_status{"manual_selecting", "manual_selected"};
std::vector<char const*> const net_select_result{"manual_registing", "manual_success", "manual_fail"};
std::vector<char const*> const roamStatus{"Home", "Internal", "International"};
std::vector<char const*> const polling_ppp_status{"UnknownState",      "ppp_disconnected", "ppp_connected",
                                                  "ppp_connecting",    "ppp_disconnecting", "ipv6_connected",
                                                  "ipv4_ipv6_connected"};
std::vector<char const*> const polling_modem_main_state{"modem_init_complete", "modem_waitpin", "modem_waitpuk",
                                               "modem_imsi_waitnck", "modem_sim_undetected"};
std::vector<char const*> const polling_modem_domain_state{"UnknownState", "CS_ONLY", "PS_ONLY", "CS_PS"};
std::vector<char const*> const ussd_operator{"ussd_send", "ussd_cancel", "ussd_reply"};
std::vector<char const*> const apn_mode{"manual"};
std::vector<char const*> const apn_select_mode{"manual"};
std::vector<char const*> const pdp_select_mode{"auto"};

namespace {

// The modem pages at most this many messages per box read (the read asks for 500).
constexpr size_t kSmsListLimit = 500;
// Longest SMS text the kit sends: its UCS-2 digits fill the content field.
constexpr size_t kSmsSendCharacters = kSmsContentBytes / 4;
// Recipient numbers: the first and every further one, the terminator included.
constexpr size_t kFirstRecipientBytes = 255;
constexpr size_t kFurtherRecipientBytes = 63;
constexpr int kYearBase = 2000;
constexpr int kSmsDateFields = 7;

char const* const kHexDigits = "0123456789ABCDEF";

bool IsUnreserved(unsigned char c)
{
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Sendable in the GSM default alphabet although Latin-1 does not map them there.
wchar_t const kGsmExtraCharacters[] = L"\f[\\]^{|}~\u00A4 \u0394\u03A6\u0393\u039B\u03A9\u03A0\u03A8\u03A3\u0398\u039E";
// The Latin-1 characters of the GSM default alphabet (the no-break space as a blank).
wchar_t const kGsmLatin1Characters[] =
    L"@\u00A3$\u00A5\u00E8\u00E9\u00F9\u00EC\u00F2\u00C7\n\u00D8\u00F8\r\u00C5\u00E5_\u00C6\u00E6\u00DF\u00C9"
    L"!\"#%&'()*+,-./0123456789:;<=>?\u00A1ABCDEFGHIJKLMNOPQRSTUVWXYZ\u00C4\u00D6\u00D1\u00DC\u00A7\u00BF"
    L"abcdefghijklmnopqrstuvwxyz\u00E4\u00F6\u00F1\u00FC\u00E0\u00A0";

std::string Utf8(std::wstring const& text, size_t room)
{
    std::string bytes(room, '\0');
    bytes.resize(Utf8Text::FromWide(text.c_str(), bytes.data(), room));
    return bytes;
}

} // namespace

std::string replaceCharacterWithStr(std::string const& text, char character, std::string const& replacement)
{
    std::string replaced;
    replaced.reserve(text.size());
    for (char c : text) {
        if (c == character) {
            replaced += replacement;
        } else {
            replaced += c;
        }
    }
    return replaced;
}

// "%" first: the replacements bring in nothing but "%" and hexadecimal digits.
std::string PercentEncode(std::string const& value)
{
    std::string encoded = replaceCharacterWithStr(value, '%', "%25");
    bool done[256] = {};
    for (unsigned char c : value) {
        if (IsUnreserved(c) || c == '%' || done[c]) {
            continue;
        }
        done[c] = true;
        encoded = replaceCharacterWithStr(encoded, static_cast<char>(c),
                                          std::string{'%', kHexDigits[c >> 4], kHexDigits[c & 0x0F]});
    }
    return encoded;
}

FormBody FormBody::Command(char const* name)
{
    return FormBody(std::string("goformId=") + name);
}

FormBody FormBody::Query(char const* keys)
{
    return FormBody(std::string("cmd=") + keys);
}

FormBody& FormBody::Add(char const* key, std::string const& value)
{
    return AddEncoded(key, PercentEncode(value));
}

FormBody& FormBody::AddEncoded(char const* key, std::string const& text)
{
    m_text.append("&").append(key).append("=").append(text);
    return *this;
}

FormReply::FormReply(std::string const& reply)
{
    json_tokener* tokener = json_tokener_new();
    if (!tokener) {
        return;
    }
    json_object* root = json_tokener_parse_ex(tokener, reply.data(), static_cast<int>(reply.size()));
    if (json_tokener_get_error(tokener) == json_tokener_success && json_object_is_type(root, json_type_object)) {
        m_root = root;
    } else {
        json_object_put(root);
    }
    json_tokener_free(tokener);
}

FormReply::FormReply(json_object* object)
{
    if (json_object_is_type(object, json_type_object)) {
        m_root = json_object_get(object);
    }
}

FormReply::~FormReply()
{
    json_object_put(m_root);
}

std::optional<std::string> FormReply::ja_get_value_by_key_from_object(char const* key, size_t fieldBytes) const
{
    json_object* member = nullptr;
    if (!m_root || !json_object_object_get_ex(m_root, key, &member)) {
        return std::nullopt;
    }
    std::string text = json_object_to_json_string_ext(member, JSON_C_TO_STRING_PLAIN | JSON_C_TO_STRING_NOSLASHESCAPE);
    if (fieldBytes > 0 && text.size() > fieldBytes - 1) {
        text.resize(fieldBytes - 1);
    }
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        text = text.substr(1, text.size() - 2);
    }
    return text;
}

std::optional<long long> FormReply::Number(char const* key) const
{
    auto text = ja_get_value_by_key_from_object(key, kNumberTextBytes);
    if (!text || text->empty()) {
        return std::nullopt;
    }
    return std::strtoll(text->c_str(), nullptr, 10);
}

bool FormReply::ReadText(char const* key, size_t fieldBytes, std::string& field) const
{
    auto text = ja_get_value_by_key_from_object(key, fieldBytes);
    if (text) {
        field = *text;
    }
    return text.has_value();
}

bool FormReply::ReadPosition(char const* key, std::vector<char const*> const& table, int& field) const
{
    auto text = ja_get_value_by_key_from_object(key, kNumberTextBytes);
    if (text) {
        field = PositionOf(table, *text).value_or(0);
    }
    return text.has_value();
}

int FormReply::ja_get_return_code() const
{
    auto result = ja_get_value_by_key_from_object("result", kResultBytes);
    return result && result->rfind("success", 0) == 0 ? 0 : 1001;
}

std::optional<std::string> ja_get_value_by_key_from_simple_string(std::string const& reply, char const* key,
                                                                  size_t fieldBytes)
{
    return FormReply(reply).ja_get_value_by_key_from_object(key, fieldBytes);
}

std::optional<long long> ja_get_number_by_key_from_simple_string(std::string const& reply, char const* key)
{
    return FormReply(reply).Number(key);
}

void sms_list_free(std::vector<SmsRecord>& list)
{
    std::vector<SmsRecord>().swap(list);
}

void network_info_list_free(std::vector<NetworkEntry>& list)
{
    std::vector<NetworkEntry>().swap(list);
}

std::optional<int> PositionOf(std::vector<char const*> const& table, std::string const& text)
{
    for (size_t i = 0; i < table.size(); ++i) {
        if (*table[i] && text == table[i]) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

std::string TextAt(std::vector<char const*> const& table, int position)
{
    return position >= 0 && static_cast<size_t>(position) < table.size() ? table[position] : "";
}

int PrefixValue(std::string const& text, std::vector<std::pair<char const*, int>> const& words, int fallback)
{
    for (auto const& word : words) {
        if (text.rfind(word.first, 0) == 0) {
            return word.second;
        }
    }
    return fallback;
}

int ModemMainStateValue(std::string const& text)
{
    return PrefixValue(text,
                       {{"modem_init_complete", 1},
                        {"modem_waitpin", 2},
                        {"modem_waitpuk", 3},
                        {"modem_imsi_waitnck", 4},
                        {"modem_sim_undetected", 5}},
                       6);
}

int FirmwareStateValue(FirmwareQuery query, std::string const& text)
{
    switch (query) {
    case FirmwareQuery::NewVersion:
        // "version_checking_failed" before the word it begins with.
        return PrefixValue(text,
                           {{"version_no_new_software", 6},
                            {"version_has_new_critical_software", 7},
                            {"version_has_new_optional_software", 8},
                            {"version_idle", 0},
                            {"version_start", 1},
                            {"version_processing", 2},
                            {"version_roaming", 3},
                            {"version_checking_failed", 5},
                            {"version_checking", 4}},
                           0);
    case FirmwareQuery::UpgradeState:
        return PrefixValue(
            text, {{"downloading", 1}, {"download_failed", 2}, {"low_battery", 3}, {"verify_failed", 4}}, 0);
    case FirmwareQuery::UpdateResult:
        return PrefixValue(text, {{"success", 0}, {"fail", 1}}, 2);
    }
    return 0;
}

bool ParseSmsDate(std::string const& text, SmsDate& date)
{
    int fields[kSmsDateFields];
    char const* at = text.c_str();
    for (int i = 0; i < kSmsDateFields; ++i) {
        char* end = nullptr;
        long value = std::strtol(at, &end, 10);
        if (end == at || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
            return false;
        }
        fields[i] = static_cast<int>(value);
        at = *end == ',' ? end + 1 : end;
    }
    date = SmsDate{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6]};
    return true;
}

bool ja_sms_response_read_sms(std::string const& reply, bool reportIndex, std::vector<SmsRecord>& messages)
{
    FormReply parsed(reply);
    if (!parsed.IsJson()) {
        return false;
    }
    json_object* list = nullptr;
    if (!json_object_object_get_ex(parsed.Root(), "messages", &list) || !json_object_is_type(list, json_type_array)) {
        return true;
    }
    size_t const count = std::min<size_t>(json_object_array_length(list), kSmsListLimit);
    for (size_t i = 0; i < count; ++i) {
        FormReply item(json_object_array_get_idx(list, i));
        if (!item.IsJson()) {
            continue;
        }
        SmsRecord message;
        if (auto id = item.ja_get_value_by_key_from_object("id", kNumberTextBytes); id && !id->empty()) {
            message.index = std::strtol(id->substr(0, kSmsIdDigits).c_str(), nullptr, 10);
        }
        if (reportIndex) {
            item.ReadNumber("sms_rpt_msg_ref", message.reportReference);
            item.ReadNumber("sms_submit_msg_ref", message.submitReference);
        }
        using M = SmsRecord;
        ReadFields<M>(item, {{"content", kSmsContentBytes, &M::content}, {"number", kSmsNumberBytes, &M::number}},
                      {{"tag", &M::tag}, {"received_all_concat_sms", &M::receivedAllConcat},
                       {"concat_sms_total", &M::concatTotal}, {"concat_sms_received", &M::concatReceived},
                       {"sms_class", &M::smsClass}},
                      message);
        if (auto date = item.ja_get_value_by_key_from_object("date", kPollTextBytes)) {
            ParseSmsDate(*date, message.date);
        }
        messages.push_back(std::move(message));
    }
    return true;
}

std::vector<NetworkEntry> ParseNetworkList(std::string const& text)
{
    std::vector<NetworkEntry> networks;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string const entry = text.substr(start, end - start);
        start = end + 1;
        if (entry.empty()) {
            continue;
        }
        std::vector<std::string> fields;
        size_t at = 0;
        for (size_t comma; (comma = entry.find(',', at)) != std::string::npos; at = comma + 1) {
            fields.push_back(entry.substr(at, comma - at));
        }
        fields.push_back(entry.substr(at));
        fields.resize(4);
        NetworkEntry network;
        network.state = std::strtol(fields[0].c_str(), nullptr, 10);
        network.name = fields[1].substr(0, kNetworkNameBytes - 1);
        network.code = fields[2].substr(0, kNetworkCodeBytes - 1);
        network.accessTechnology = std::strtol(fields[3].c_str(), nullptr, 10);
        networks.push_back(std::move(network));
    }
    return networks;
}

bool ParsePolling(std::string const& reply, PollingInfo& p)
{
    FormReply r(reply);
    using P = PollingInfo;
    bool found = ReadFields<P>(
        r,
        {{"network_type", kPollTextBytes, &P::network_type}, {"network_provider", kPollTextBytes, &P::network_provider},
         {"rmcc", kPollTextBytes, &P::rmcc}, {"rmnc", kPollTextBytes, &P::rmnc}, {"ecio", kPollTextBytes, &P::ecio},
         {"cell_id", kPollTextBytes, &P::cell_id}, {"lac_code", kPollTextBytes, &P::lac_code}},
        {{"signalbar", &P::signalbar}, {"wan_csq", &P::wan_csq}, {"rssi", &P::rssi}, {"lte_rssi", &P::lte_rssi},
         {"lte_rsrq", &P::lte_rsrq}, {"lte_rsrp", &P::lte_rsrp}, {"lte_snr", &P::lte_snr},
         {"sms_received_flag", &P::sms_received_flag}, {"sts_received_flag", &P::sts_received_flag}},
        p);
    found &= r.ReadPosition("ppp_status", polling_ppp_status, p.ppp_status);
    found &= r.ReadPosition("modem_main_state", polling_modem_main_state, p.modem_main_state);
    found &= r.ReadPosition("domain_stat", polling_modem_domain_state, p.domain_stat);
    // Doubled, it goes on as an int: a reading whose double does not fit counts as missing.
    long rscp = 0;
    if (r.ReadNumber("rscp", rscp) && rscp >= std::numeric_limits<int>::min() / 2 &&
        rscp <= std::numeric_limits<int>::max() / 2) {
        p.rscp = rscp * 2;
    } else {
        found = false;
    }
    if (auto roam = r.ja_get_value_by_key_from_object("simcard_roam", kNumberTextBytes)) {
        if (auto position = PositionOf(roamStatus, *roam)) {
            p.simcard_roam = *position;
        }
    } else {
        found = false;
    }
    r.ReadNumber("cbm_received_flag", p.cbm_received_flag);
    return found;
}

bool ParseDeviceInfo(std::string const& reply, DeviceInfo& d)
{
    FormReply r(reply);
    using D = DeviceInfo;
    bool found = ReadFields<D>(
        r,
        {{"imei", kImeiBytes, &D::imei}, {"web_version", kVersionBytes, &D::web_version},
         {"wa_inner_version", kVersionBytes, &D::wa_inner_version},
         {"hardware_version", kVersionBytes, &D::hardware_version}, {"SSID1", kDeviceTextBytes, &D::SSID1},
         {"WPAPSK1", kWifiKeyBytes, &D::WPAPSK1}, {"lan_ipaddr", kAddressBytes, &D::lan_ipaddr},
         {"wan_ipaddr", kAddressBytes, &D::wan_ipaddr}, {"ipv6_wan_ipaddr", kAddressBytes, &D::ipv6_wan_ipaddr},
         {"LocalDomain", kDeviceTextBytes, &D::LocalDomain}, {"model_name", kDeviceTextBytes, &D::model_name},
         {"manufacturer", kDeviceTextBytes, &D::manufacturer},
         {"modem_highest_net_tech", kDeviceTextBytes, &D::modem_highest_net_tech},
         {"modem_msn", kDeviceTextBytes, &D::modem_msn}},
        {{"MAX_Access_num", &D::MAX_Access_num}}, d);
    if (auto mode = r.ja_get_value_by_key_from_object("AuthMode", kDeviceTextBytes)) {
        d.AuthMode = mode->rfind("WPAPSKWPA2PSK", 0) == 0 ? 1 : 2;
    } else {
        found = false;
    }
    return found;
}

bool ParseSimInfo(std::string const& reply, SimInfo& s)
{
    FormReply r(reply);
    bool found = r.ReadText("hplmn", kSimTextBytes, s.hplmn);
    // The modem may send the home network name in its own coding, which no
    // JSON reading keeps: the raw text wins when it holds that coding's marker.
    std::string const marker = "hplmn\":\"";
    size_t const start = reply.find(marker);
    if (start != std::string::npos) {
        size_t const from = start + marker.size();
        size_t const end = reply.find("\",", from);
        std::string const raw = reply.substr(from, std::min(end == std::string::npos ? reply.size() : end, from + kSimTextBytes - 1) - from);
        if (raw.find('\x06') != std::string::npos) {
            s.hplmn = raw;
            found = true;
        }
    }
    using S = SimInfo;
    found &= ReadFields<S>(r,
                           {{"msisdn", kSimTextBytes, &S::msisdn}, {"hmcc", kSimTextBytes, &S::hmcc},
                            {"hmnc", kSimTextBytes, &S::hmnc}, {"sim_imsi", kSimTextBytes, &S::sim_imsi},
                            {"sim_iccid", kSimTextBytes, &S::sim_iccid}},
                           {}, s);
    return found;
}

bool ParseTrafficInfo(std::string const& reply, TrafficInfo& t)
{
    FormReply r(reply);
    if (!r.ReadNumber("total_tx_bytes", t.total_tx_bytes)) {
        return false;
    }
    // Reading stops at the first missing key.
    r.ReadNumber("total_rx_bytes", t.total_rx_bytes) && r.ReadNumber("total_time", t.total_time) &&
        r.ReadNumber("realtime_tx_bytes", t.realtime_tx_bytes) &&
        r.ReadNumber("realtime_rx_bytes", t.realtime_rx_bytes) && r.ReadNumber("realtime_time", t.realtime_time) &&
        r.ReadNumber("realtime_tx_thrpt", t.realtime_tx_thrpt) && r.ReadNumber("realtime_rx_thrpt", t.realtime_rx_thrpt);
    return true;
}

std::optional<std::string> encode_ucs2(std::wstring const& text, size_t roomDigits)
{
    if (roomDigits / 4 < text.size()) {
        return std::nullopt;
    }
    std::string digits;
    digits.reserve(text.size() * 4);
    for (wchar_t c : text) {
        auto const unit = static_cast<uint32_t>(c) & 0xFFFF;
        for (int shift = 12; shift >= 0; shift -= 4) {
            digits += kHexDigits[(unit >> shift) & 0x0F];
        }
    }
    return digits;
}

std::optional<std::wstring> decode_ucs2(std::string const& digits)
{
    if (digits.size() % 4 != 0) {
        return std::nullopt;
    }
    std::wstring text;
    for (size_t at = 0; at < digits.size() && text.size() < kUcs2DecodeCharacters; at += 4) {
        uint32_t unit = 0;
        for (size_t i = 0; i < 4; ++i) {
            int const value = HexValue(digits[at + i]);
            if (value < 0) {
                return std::nullopt;
            }
            unit = unit << 4 | static_cast<uint32_t>(value);
        }
        if (unit != 0) {
            text += static_cast<wchar_t>(unit);
        }
    }
    return text;
}

bool ifUcs2IsSMS7(std::wstring const& text)
{
    return std::all_of(text.begin(), text.end(), [](wchar_t c) {
        return c != 0 && (std::wcschr(kGsmExtraCharacters, c) || std::wcschr(kGsmLatin1Characters, c));
    });
}

std::string IndexList(std::vector<long> const& indexes)
{
    // The modem's list field holds 255 bytes.
    constexpr size_t kIndexListBytes = 256;
    std::string list;
    for (long index : indexes) {
        std::string const item = std::to_string(index) + ";";
        if (list.size() + item.size() >= kIndexListBytes) {
            break;
        }
        list += item;
    }
    return list;
}

std::optional<FormBody> SendSmsBody(std::wstring const& text, std::vector<std::wstring> const& recipients,
                                    std::string const& dateText, bool reportIndex)
{
    if (text.size() > kSmsSendCharacters) {
        return std::nullopt;
    }
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0, zone = 0;
    if (std::sscanf(dateText.c_str(), "%d.%d.%d %d:%d:%d %d", &month, &day, &year, &hour, &minute, &second, &zone) !=
        kSmsDateFields) {
        return std::nullopt;
    }
    std::string numbers;
    for (size_t i = 0; i < recipients.size(); ++i) {
        numbers += (i ? ";" : "") +
                   PercentEncode(Utf8(recipients[i], i ? kFurtherRecipientBytes : kFirstRecipientBytes));
    }
    char time[96];
    std::snprintf(time, sizeof time, "%d;%d;%d;%d;%d;%d;%d", year - kYearBase, month, day, hour, minute, second, zone);
    return FormBody::Command("SEND_SMS")
        .AddEncoded("Number", numbers)
        .AddEncoded("sms_time", time)
        .Add("MessageBody", *encode_ucs2(text, kSmsContentBytes))
        .Add("ID", "-1")
        .Add("encode_type", ifUcs2IsSMS7(text) ? "GSM7_default" : "UNICODE")
        .Add("save_flag", reportIndex ? "1" : "0");
}

FormBody ProfileBody(Profile const& profile)
{
    std::vector<std::pair<char const*, std::string>> const values{
        {"index", std::to_string(profile.index)},
        {"profile_name", profile.profileName},
        {"wan_apn", profile.apn},
        {"dns_mode", TextAt(dns_mode, profile.dnsMode)},
        {"prefer_dns_manual", profile.preferDns},
        {"standby_dns_manual", profile.standbyDns},
        {"ppp_auth_mode", TextAt(ppp_auth_mode, profile.authMode)},
        {"ppp_username", profile.userName},
        {"ppp_passwd", profile.password},
        {"ipv6_wan_apn", profile.ipv6Apn},
        {"ipv6_dns_mode", TextAt(dns_mode, profile.ipv6DnsMode)},
        {"ipv6_prefer_dns_manual", profile.ipv6PreferDns},
        {"ipv6_standby_dns_manual", profile.ipv6StandbyDns},
        {"ipv6_ppp_auth_mode", TextAt(ppp_auth_mode, profile.ipv6AuthMode)},
        {"ipv6_ppp_username", profile.ipv6UserName},
        {"ipv6_ppp_passwd", profile.ipv6Password},
        {"wan_dial", profile.wanDial},
        {"apn_select", TextAt(apn_select_mode, 0)},
        {"pdp_type", TextAt(pdp_type, profile.pdpType)},
        {"pdp_select", TextAt(pdp_select_mode, 0)},
        {"pdp_addr", profile.pdpAddress}};
    static std::vector<char const*> const kIpv4Form{
        "index",         "profile_name", "wan_apn",    "dns_mode",   "prefer_dns_manual", "standby_dns_manual",
        "ppp_auth_mode", "ppp_username", "ppp_passwd", "wan_dial",   "apn_select",        "pdp_type",
        "pdp_select",    "pdp_addr"};
    static std::vector<char const*> const kIpv6Form{
        "index",        "profile_name",       "ipv6_wan_apn",      "ipv6_dns_mode",   "ipv6_prefer_dns_manual",
        "ipv6_standby_dns_manual", "ipv6_ppp_auth_mode", "ipv6_ppp_username", "ipv6_ppp_passwd", "wan_dial",
        "apn_select",   "pdp_type",           "pdp_select",        "pdp_addr"};
    static std::vector<char const*> const kDualForm{
        "profile_name",      "wan_dial",           "apn_select",       "pdp_type",          "pdp_select",
        "pdp_addr",          "index",              "wan_apn",          "ppp_auth_mode",     "ppp_username",
        "ppp_passwd",        "dns_mode",           "prefer_dns_manual", "standby_dns_manual", "ipv6_wan_apn",
        "ipv6_ppp_auth_mode", "ipv6_ppp_username", "ipv6_ppp_passwd",  "ipv6_dns_mode",     "ipv6_prefer_dns_manual",
        "ipv6_standby_dns_manual"};
    constexpr int kPdpIpv6 = 2;
    constexpr int kPdpDual = 3;
    auto const& form = profile.pdpType == kPdpIpv6 ? kIpv6Form : profile.pdpType == kPdpDual ? kDualForm : kIpv4Form;
    FormBody body =
        FormBody::Command("APN_PROC_EX").Add("apn_action", "save").Add("apn_mode", TextAt(apn_mode, 0));
    for (char const* key : form) {
        auto const value = std::find_if(values.begin(), values.end(),
                                        [key](auto const& pair) { return std::strcmp(pair.first, key) == 0; });
        body.Add(key, value->second);
    }
    return body;
}

} // namespace ApiForm
} // namespace DongleKit
