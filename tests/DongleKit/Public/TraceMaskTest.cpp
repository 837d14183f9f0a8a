// What trace lines and HTTP copies may show of the modem's bodies.
#include "DongleKit/Public/TraceMask.h"

#include <gtest/gtest.h>

using DongleKit::TraceMask::MaskBody;

namespace {

// Secrets such as PINs, passwords and user names become "***", which hides even their length;
// personal values such as phone numbers and message texts show only their size. The rest of the
// body, separators and blanks included, stays as it was.
TEST(KitTraceMaskTest, SecretAndPersonalFieldsOfEachBodyFormAreMasked)
{
    struct Case
    {
        char const* body;
        // Sizes count the bytes as they stand in the body, before any decoding: "%2B79001234567"
        // is 3 + 11 = 14, and the JSON value 35\"1 is 5 with its backslash.
        char const* shown;
    } const cases[] = {
        {"goformId=ENTER_PIN&PinNumber=7359", "goformId=ENTER_PIN&PinNumber=***"},
        {"goformId=ENABLE_PIN&OldPinNumber=7359&NewPinNumber=1111",
         "goformId=ENABLE_PIN&OldPinNumber=***&NewPinNumber=***"},
        {"goformId=UNLOCK_NETWORK&unlock_network_code=12345678", "goformId=UNLOCK_NETWORK&unlock_network_code=***"},
        {"goformId=SEND_SMS&Number=%2B79001234567&MessageBody=00480069",
         "goformId=SEND_SMS&Number=<14 bytes>&MessageBody=<8 bytes>"},
        {"cmd=pinnumber,pin_status&multi_data=1", "cmd=pinnumber,pin_status&multi_data=1"},
        {"<request><PIN>7359</PIN><PinType>0</PinType></request>",
         "<request><PIN>***</PIN><PinType>0</PinType></request>"},
        {"<request><UserName>user</UserName><Password>secret</Password></request>",
         "<request><UserName>***</UserName><Password>***</Password></request>"},
        {"<request><OperateType>4</OperateType><CurrentPin>5678</CurrentPin><NewPin>5678</NewPin>"
         "<PukCode>12345678</PukCode></request>",
         "<request><OperateType>4</OperateType><CurrentPin>***</CurrentPin><NewPin>***</NewPin>"
         "<PukCode>***</PukCode></request>"},
        {R"({"sim_imsi":"250011234567890","imei" : "35\"1","signal":"3"})",
         R"({"sim_imsi":"<15 bytes>","imei" : "<5 bytes>","signal":"3"})"},
        {"goformId=APN_PROC_EX&ipv6_ppp_username=u&ipv6_ppp_passwd=p&ipv6_wan_apn=v6",
         "goformId=APN_PROC_EX&ipv6_ppp_username=***&ipv6_ppp_passwd=***&ipv6_wan_apn=v6"},
        {R"({"WPAPSK1":"wifikey","ussd_data":"0041","ussd_dcs":"72"})",
         R"({"WPAPSK1":"***","ussd_data":"<4 bytes>","ussd_dcs":"72"})"},
        {"PinNumber=", "PinNumber=***"},
        {"MyPinNumber=7359", "MyPinNumber=7359"},
        {"", ""},
    };
    // Names must match whole, so "MyPinNumber" stays readable, and "pinnumber" is untouched where
    // it is a value of "cmd". An empty secret still becomes "***".
    for (Case const& c : cases)
        EXPECT_EQ(MaskBody(c.body), c.shown) << c.body;
}

} // namespace
