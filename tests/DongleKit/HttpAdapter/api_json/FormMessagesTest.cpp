// The form API's messages: bodies byte for byte, the reply rules, the SMS text coding.
#include "DongleKit/HttpAdapter/api_json/FormMessages.h"
#include "DongleKit/HttpAdapter/api_json/FormRequests.h"

#include <gtest/gtest.h>
#include <limits>

// Inside the namespace: the test binary is built as one unit, beside the XML layer's tests.
namespace DongleKit {
namespace ApiForm {
namespace {

TEST(FormBodyTest, ValuesArePercentEncodedAsUtf8)
{
    struct Case
    {
        std::string value;
        std::string encoded;
    };
    Case const cases[] = {
        {"abcXYZ019", "abcXYZ019"},
        {"a&b=c", "a%26b%3Dc"},
        {"+49 171", "%2B49%20171"},
        {"\xD0\x9F\xD1\x80\xD0\xB8", "%D0%9F%D1%80%D0%B8"}, // Cyrillic "Pri"
        {"%", "%25"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(FormBody::Command("X").Add("v", c.value).Text(), "goformId=X&v=" + c.encoded) << c.value;
    }
    // A value cannot add a pair of its own.
    EXPECT_EQ(FormBody::Command("ENTER_PIN").Add("PinNumber", "1234&goformId=DISABLE_PIN").Text(),
              "goformId=ENTER_PIN&PinNumber=1234%26goformId%3DDISABLE_PIN");
}

TEST(FormBodyTest, SmsBodiesAreTheModemsByteForByte)
{
    EXPECT_EQ(IndexList({5, 1234}), "5;1234;");
    // The list stops before the index that would take it to 256 bytes.
    std::vector<long> many(100, 1234567);
    EXPECT_EQ(IndexList(many).size(), 248u);

    auto const hi = SendSmsBody(L"Hi", {L"+4917012"}, "03.09.2025 14:05:59 +12", false);
    ASSERT_TRUE(hi);
    EXPECT_EQ(hi->Text(), "goformId=SEND_SMS&Number=%2B4917012&sms_time=25;3;9;14;5;59;12&MessageBody=00480069"
                          "&ID=-1&encode_type=GSM7_default&save_flag=0");

    auto const two = SendSmsBody(L"\u20AC5", {L"+1 2", L"3"}, "12.31.2024 23:59:58 -4", true);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->Text(), "goformId=SEND_SMS&Number=%2B1%202;3&sms_time=24;12;31;23;59;58;-4&MessageBody=20AC0035"
                           "&ID=-1&encode_type=UNICODE&save_flag=1");

    EXPECT_FALSE(SendSmsBody(std::wstring(3361, L'a'), {L"1"}, "01.01.2025 00:00:00 0", false));
    EXPECT_FALSE(SendSmsBody(L"a", {L"1"}, "yesterday", false));
}

TEST(FormBodyTest, ProfileFormsKeepTheirOrder)
{
    Profile profile;
    profile.index = 2;
    profile.profileName = "work net";
    profile.wanDial = "*99#";
    profile.apn = "apn.example";
    profile.dnsMode = 1;
    profile.preferDns = "8.8.8.8";
    profile.standbyDns = "1.1.1.1";
    profile.authMode = 2;
    profile.userName = "u";
    profile.password = "p&w";
    profile.ipv6Apn = "v6";
    profile.ipv6AuthMode = 1;
    profile.ipv6UserName = "u6";
    profile.ipv6Password = "p6";
    profile.pdpAddress = "";

    std::string const head = "goformId=APN_PROC_EX&apn_action=save&apn_mode=manual";
    profile.pdpType = 0;
    EXPECT_EQ(ProfileBody(profile).Text(),
              head + "&index=2&profile_name=work%20net&wan_apn=apn.example&dns_mode=manual"
                     "&prefer_dns_manual=8.8.8.8&standby_dns_manual=1.1.1.1&ppp_auth_mode=chap&ppp_username=u"
                     "&ppp_passwd=p%26w&wan_dial=%2A99%23&apn_select=manual&pdp_type=IP&pdp_select=auto&pdp_addr=");
    profile.pdpType = 2;
    EXPECT_EQ(ProfileBody(profile).Text(),
              head + "&index=2&profile_name=work%20net&ipv6_wan_apn=v6&ipv6_dns_mode=auto"
                     "&ipv6_prefer_dns_manual=&ipv6_standby_dns_manual=&ipv6_ppp_auth_mode=pap"
                     "&ipv6_ppp_username=u6&ipv6_ppp_passwd=p6&wan_dial=%2A99%23&apn_select=manual&pdp_type=IPv6"
                     "&pdp_select=auto&pdp_addr=");
    profile.pdpType = 3;
    EXPECT_EQ(ProfileBody(profile).Text(),
              head + "&profile_name=work%20net&wan_dial=%2A99%23&apn_select=manual&pdp_type=IPv4v6"
                     "&pdp_select=auto&pdp_addr=&index=2&wan_apn=apn.example&ppp_auth_mode=chap&ppp_username=u"
                     "&ppp_passwd=p%26w&dns_mode=manual&prefer_dns_manual=8.8.8.8&standby_dns_manual=1.1.1.1"
                     "&ipv6_wan_apn=v6&ipv6_ppp_auth_mode=pap&ipv6_ppp_username=u6&ipv6_ppp_passwd=p6"
                     "&ipv6_dns_mode=auto&ipv6_prefer_dns_manual=&ipv6_standby_dns_manual=");
}

TEST(FormBodyTest, OversizeBodyIsRefusedWithoutARequest)
{
    // 1,100 characters fit the message field but not the request buffer. A
    // request would give 9999 or the modem's answer: no modem answers here.
    EXPECT_EQ(ja_sms_rr_send_sms(std::wstring(1100, L'a'), {L"1"}, "01.01.2025 00:00:00 0", false), 1001);
}

TEST(FormReplyTest, ReadsValuesAsTheModemsFields)
{
    struct Case
    {
        char const* reply;
        char const* key;
        size_t field;
        std::optional<std::string> text;
    };
    Case const cases[] = {
        {R"({"a":"text"})", "a", 20, "text"},
        {R"({"a":12})", "a", 20, "12"},
        {R"({"a":"abcdefghij"})", "a", 6, "\"abcd"}, // a cut string keeps its opening quote
        {R"({"a":"q\"q"})", "a", 20, "q\\\"q"},
        {R"({"a":"x"})", "b", 20, std::nullopt},
        {R"(not json)", "a", 20, std::nullopt},
        {R"([1,2])", "a", 20, std::nullopt},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(FormReply(c.reply).ja_get_value_by_key_from_object(c.key, c.field), c.text) << c.reply;
    }

    FormReply numbers(R"({"n":" -95dBm","s":"42","e":"","f":7})");
    EXPECT_EQ(numbers.Number("n"), -95);
    EXPECT_EQ(numbers.Number("s"), 42);
    EXPECT_EQ(numbers.Number("e"), std::nullopt);
    EXPECT_EQ(numbers.Number("f"), 7);
    long untouched = 3;
    EXPECT_FALSE(numbers.ReadNumber("missing", untouched));
    EXPECT_EQ(untouched, 3);

    EXPECT_EQ(FormReply(R"({"result":"success"})").ja_get_return_code(), 0);
    EXPECT_EQ(FormReply(R"({"result":"successful"})").ja_get_return_code(), 0);
    EXPECT_EQ(FormReply(R"({"result":"failure"})").ja_get_return_code(), 1001);
    EXPECT_EQ(FormReply(R"({"other":"success"})").ja_get_return_code(), 1001);
    EXPECT_EQ(FormReply("").ja_get_return_code(), 1001);
}

TEST(FormReplyTest, StateWordsAndTables)
{
    EXPECT_EQ(ModemMainStateValue("modem_waitpin"), 2);
    EXPECT_EQ(ModemMainStateValue("modem_init_complete"), 1);
    EXPECT_EQ(ModemMainStateValue("modem_sim_undetected"), 5);
    EXPECT_EQ(ModemMainStateValue("modem_destroy"), 6);
    EXPECT_EQ(FirmwareStateValue(FirmwareQuery::NewVersion, "version_checking_failed"), 5);
    EXPECT_EQ(FirmwareStateValue(FirmwareQuery::NewVersion, "version_checking"), 4);
    EXPECT_EQ(FirmwareStateValue(FirmwareQuery::NewVersion, "version_has_new_critical_software"), 7);
    EXPECT_EQ(FirmwareStateValue(FirmwareQuery::NewVersion, "what"), 0);
    EXPECT_EQ(FirmwareStateValue(FirmwareQuery::UpgradeState, "download_failed"), 2);
    EXPECT_EQ(FirmwareStateValue(FirmwareQuery::UpgradeState, "fota_idle"), 0);
    EXPECT_EQ(FirmwareStateValue(FirmwareQuery::UpdateResult, "fail"), 1);
    EXPECT_EQ(FirmwareStateValue(FirmwareQuery::UpdateResult, "error"), 2);
    EXPECT_EQ(PositionOf(network_mode, "Only_LTE"), 9);
    EXPECT_EQ(PositionOf(network_mode, ""), std::nullopt);
    EXPECT_EQ(TextAt(network_mode, 12), "");
}

std::string PollingReply(std::string const& leaveOut)
{
    std::vector<std::pair<std::string, std::string>> const members{
        {"signalbar", "4"},        {"wan_csq", "20"},          {"network_type", "\"LTE\""},
        {"network_provider", "\"Op\""}, {"ppp_status", "\"ppp_connected\""}, {"modem_main_state", "\"modem_waitpin\""},
        {"rmcc", "\"262\""},       {"rmnc", "\"01\""},         {"domain_stat", "\"CS_PS\""},
        {"cell_id", "\"1A2B\""},   {"lac_code", "\"00FF\""},   {"rssi", "\"-70\""},
        {"rscp", "\"-40\""},       {"lte_rssi", "-60"},        {"lte_rsrq", "-9"},
        {"lte_rsrp", "-95"},       {"lte_snr", "12"},          {"ecio", "\"-3.5\""},
        {"sms_received_flag", "1"}, {"sts_received_flag", "0"}, {"simcard_roam", "\"International\""},
        {"cbm_received_flag", "0"}};
    std::string reply = "{";
    for (auto const& member : members) {
        if (member.first != leaveOut) {
            reply += (reply.size() > 1 ? "," : "") + ("\"" + member.first + "\":" + member.second);
        }
    }
    return reply + "}";
}

TEST(FormReplyTest, PollingRecord)
{
    PollingInfo polling;
    ASSERT_TRUE(ParsePolling(PollingReply(""), polling));
    EXPECT_EQ(polling.ppp_status, 2);
    EXPECT_EQ(polling.modem_main_state, 1);
    EXPECT_EQ(polling.domain_stat, 3);
    EXPECT_EQ(polling.rscp, -80);
    EXPECT_EQ(polling.lte_rsrp, -95);
    EXPECT_EQ(polling.simcard_roam, 2);
    EXPECT_EQ(polling.ecio, "-3.5");
    EXPECT_EQ(polling.network_type, "LTE");

    PollingInfo withoutBroadcast;
    EXPECT_TRUE(ParsePolling(PollingReply("cbm_received_flag"), withoutBroadcast));
    PollingInfo withoutRscp;
    EXPECT_FALSE(ParsePolling(PollingReply("rscp"), withoutRscp));
    EXPECT_EQ(withoutRscp.rscp, 0);
    // A reading whose double overflows, or leaves the int it goes on as, counts as missing.
    for (char const* hostile : {"\"-9223372036854775808\"", "\"1073741824\"", "\"-1073741825\""}) {
        std::string reply = PollingReply("");
        reply.replace(reply.find("\"-40\""), 5, hostile);
        PollingInfo outOfRange;
        EXPECT_FALSE(ParsePolling(reply, outOfRange)) << hostile;
        EXPECT_EQ(outOfRange.rscp, 0) << hostile;
    }
    std::string edge = PollingReply("");
    edge.replace(edge.find("\"-40\""), 5, "\"-1073741824\"");
    PollingInfo lowest;
    EXPECT_TRUE(ParsePolling(edge, lowest));
    EXPECT_EQ(lowest.rscp, std::numeric_limits<int>::min());

    // A roaming text in no position leaves the value.
    std::string unknownRoam = PollingReply("");
    unknownRoam.replace(unknownRoam.find("International"), 13, "Mars");
    EXPECT_TRUE(ParsePolling(unknownRoam, polling));
    EXPECT_EQ(polling.simcard_roam, 2);
}

TEST(FormReplyTest, SimInfoTakesTheRawHomeNetworkName)
{
    std::string const rest = R"(,"msisdn":"+49","hmcc":"262","hmnc":"01","sim_imsi":"26201","sim_iccid":"8949"})";
    SimInfo sim;
    ASSERT_TRUE(ParseSimInfo(R"({"hplmn":"Home Net")" + rest, sim));
    EXPECT_EQ(sim.hplmn, "Home Net");
    EXPECT_EQ(sim.hmnc, "01");
    // The modem's own coding, marked by a byte 6, is kept as sent.
    SimInfo coded;
    ASSERT_TRUE(ParseSimInfo("{\"hplmn\":\"\x06" "A\\\\b\"" + rest, coded));
    EXPECT_EQ(coded.hplmn, "\x06" "A\\\\b");
    SimInfo missing;
    EXPECT_FALSE(ParseSimInfo(R"({"hplmn":"H","msisdn":"1"})", missing));
}

TEST(FormReplyTest, MessageAndNetworkLists)
{
    std::string const reply =
        R"({"messages":[{"id":"12","number":"+4917","content":"00480069","tag":"1","date":"25,03,09,14,05,59,+8",)"
        R"("sms_class":"0","sms_rpt_msg_ref":"7"},{"id":"123456789","concat_sms_total":"3","concat_sms_received":"2",)"
        R"("received_all_concat_sms":"0"},5]})";
    std::vector<SmsRecord> messages;
    ASSERT_TRUE(ja_sms_response_read_sms(reply, false, messages));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].index, 12);
    EXPECT_EQ(messages[0].number, "+4917");
    EXPECT_EQ(messages[0].tag, 1);
    EXPECT_EQ(messages[0].smsClass, 0);
    EXPECT_EQ(messages[0].reportReference, 0);
    EXPECT_EQ(messages[0].date.year, 25);
    EXPECT_EQ(messages[0].date.second, 59);
    EXPECT_EQ(messages[0].date.zoneQuarters, 8);
    EXPECT_EQ(messages[1].index, 1234567); // at most 7 digits
    EXPECT_EQ(messages[1].smsClass, kSmsWithoutClass);
    EXPECT_EQ(messages[1].concatTotal, 3);

    std::vector<SmsRecord> withReferences;
    ASSERT_TRUE(ja_sms_response_read_sms(reply, true, withReferences));
    EXPECT_EQ(withReferences[0].reportReference, 7);

    std::vector<SmsRecord> none;
    EXPECT_TRUE(ja_sms_response_read_sms(R"({"result":"x"})", false, none));
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(ja_sms_response_read_sms("<html>", false, none));

    auto const networks = ParseNetworkList("1,Op A,26201,7;3,Op,B,26202;;2,,26203,2");
    ASSERT_EQ(networks.size(), 3u);
    EXPECT_EQ(networks[0].state, 1);
    EXPECT_EQ(networks[0].name, "Op A");
    EXPECT_EQ(networks[0].code, "26201");
    EXPECT_EQ(networks[0].accessTechnology, 7);
    EXPECT_EQ(networks[1].code, "B"); // fields as the device gives them
    EXPECT_EQ(networks[2].code, "26203");
    EXPECT_EQ(ParseNetworkList("0," + std::string(70, 'x'))[0].name, std::string(kNetworkNameBytes - 1, 'x'));
    EXPECT_EQ(ParseNetworkList(",," + std::string(40, '9'))[0].code.size(), kNetworkCodeBytes - 1);
}

TEST(FormTextTest, Ucs2AndTheGsmAlphabet)
{
    EXPECT_EQ(encode_ucs2(L"Hi", 8), "00480069");
    EXPECT_EQ(encode_ucs2(L"\u041F\u20AC", 8), "041F20AC");
    EXPECT_EQ(encode_ucs2(L"abc", 11), std::nullopt);
    EXPECT_EQ(decode_ucs2("00480069"), L"Hi");
    EXPECT_EQ(decode_ucs2("041f000020ac"), L"\u041F\u20AC");
    EXPECT_EQ(decode_ucs2("0048006"), std::nullopt);
    EXPECT_EQ(decode_ucs2("00G8"), std::nullopt);
    std::string longText;
    for (int i = 0; i < 1100; ++i)
        longText += "0041";
    EXPECT_EQ(decode_ucs2(longText)->size(), kUcs2DecodeCharacters);

    EXPECT_TRUE(ifUcs2IsSMS7(L"Hello 42 @home"));
    EXPECT_TRUE(ifUcs2IsSMS7(L"{[~]}\u00A4\u0394\u00E9\u00A0\f"));
    EXPECT_FALSE(ifUcs2IsSMS7(L"5\u20AC"));
    EXPECT_FALSE(ifUcs2IsSMS7(L"\u041F"));
    EXPECT_FALSE(ifUcs2IsSMS7(L"`"));
}

} // namespace
} // namespace ApiForm
} // namespace DongleKit
