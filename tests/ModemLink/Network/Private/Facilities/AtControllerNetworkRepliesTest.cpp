#include "ModemLink/Network/Private/Facilities/AtControllerReplies.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace Zorv::Network;
using namespace Zorv::Network::Private::Facilities;
using namespace Zorv::Network::Private::Facilities::AtControllerReplies;

namespace {

struct RegistrationReplyCase
{
    char const* remainder;
    bool isLte;
    bool isFull;
    bool hasStatus;
    DEVICE_REGISTRATION_STATUS status;
    bool hasLocation;
    char const* lac;
    char const* bsid;
};

TEST(AtControllerNetworkRepliesTest, RegistrationFields)
{
    RegistrationReplyCase const cases[] = {
        {"2,1,\"C3\",\"1A2B3C\"", false, true, true, DEVICE_REGISTRATION_STATUS_HomeNetwork, true, "00C3", "2B3C"},
        {"2,1,\"C3\",\"1A2B3C\",7", true, true, true, DEVICE_REGISTRATION_STATUS_HomeNetwork, true, "", "1A2B3C"},
        // An eight-digit LTE cell id keeps its last seven.
        {"2,1,\"C3\",\"01A2B3C4\",7", true, true, true, DEVICE_REGISTRATION_STATUS_HomeNetwork, true, "", "1A2B3C4"},
        {"2,5", false, true, true, DEVICE_REGISTRATION_STATUS_Roaming, false, "", ""},
        {"0,0", false, true, true, DEVICE_REGISTRATION_STATUS_NotRegistered, false, "", ""},
        {"0,2", false, true, true, DEVICE_REGISTRATION_STATUS_Searching, false, "", ""},
        {"0,3", false, true, true, DEVICE_REGISTRATION_STATUS_Denied, false, "", ""},
        {"0,4", false, true, true, DEVICE_REGISTRATION_STATUS_Unknown, false, "", ""},
        // The values of newer releases: a service besides the network.
        {"0,6", false, true, true, DEVICE_REGISTRATION_STATUS_HomeNetwork, false, "", ""},
        {"0,7", false, true, true, DEVICE_REGISTRATION_STATUS_Roaming, false, "", ""},
        {"0,8", false, true, true, DEVICE_REGISTRATION_STATUS_NotRegistered, false, "", ""},
        {"2,9,\"C3\",\"1A2B3C\"", false, true, true, DEVICE_REGISTRATION_STATUS_HomeNetwork, true, "00C3", "2B3C"},
        {"0,10", false, true, true, DEVICE_REGISTRATION_STATUS_Roaming, false, "", ""},
        {"0,11", false, true, true, DEVICE_REGISTRATION_STATUS_NotRegistered, false, "", ""},
        {"0,12", false, true, true, DEVICE_REGISTRATION_STATUS_Unknown, false, "", ""},
        {"0,-1", false, true, true, DEVICE_REGISTRATION_STATUS_Unknown, false, "", ""},
        {"0,x", false, true, false, DEVICE_REGISTRATION_STATUS_Unknown, false, "", ""},
        {"", false, false, false, DEVICE_REGISTRATION_STATUS_Unknown, false, "", ""},
        {"2", false, false, false, DEVICE_REGISTRATION_STATUS_Unknown, false, "", ""},
    };
    for (RegistrationReplyCase const& c : cases)
    {
        SCOPED_TRACE(c.remainder);
        RegistrationReading const r = ReadRegistration(c.remainder, c.isLte);
        EXPECT_EQ(r.isFull, c.isFull);
        EXPECT_EQ(r.hasStatus, c.hasStatus);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.hasLocation, c.hasLocation);
        EXPECT_EQ(r.lac, c.lac);
        EXPECT_EQ(r.bsid, c.bsid);
    }
}

TEST(AtControllerNetworkRepliesTest, SignalStrengthFromTheFirstFullCsqLine)
{
    struct
    {
        QStringList lines;
        bool isUsed;
        bool hasValue;
        int rssi;
    } const cases[] = {
        {{"+CSQ: 0,99", "OK"}, true, true, -113},
        {{"+CSQ: 31,0", "OK"}, true, true, -51},
        {{"+CSQ: 99,99", "OK"}, true, false, 127},
        {{"+CSQ: 5", "+CSQ: 10,1", "OK"}, true, true, -93},
        // No number is no reading, never -113 dBm.
        {{"+CSQ: 5A,99", "OK"}, true, false, 127},
        {{"+CSQ: ,99", "OK"}, true, false, 127},
        {{"OK"}, false, false, 127},
        {{}, false, false, 127},
    };
    for (auto const& c : cases)
    {
        SCOPED_TRACE(c.lines.join("|").toStdString());
        SignalReading const r = ReadSignalStrength(c.lines);
        EXPECT_EQ(r.isUsed, c.isUsed);
        EXPECT_EQ(r.hasValue, c.hasValue);
        EXPECT_EQ(r.rssi, c.rssi);
    }
}

TEST(AtControllerNetworkRepliesTest, OperatorLines)
{
    OperatorReading r = ReadOperator("+COPS: 1,2,\"25002\",2");
    EXPECT_TRUE(r.isMatched);
    EXPECT_FALSE(r.isAutomatic);
    EXPECT_TRUE(r.hasOperator);
    EXPECT_EQ(ReadOperatorId(r.operatorText), 25002u);
    r = ReadOperator("+COPS: 0");
    EXPECT_TRUE(r.isMatched);
    EXPECT_TRUE(r.isAutomatic);
    EXPECT_FALSE(r.hasOperator);
    r = ReadOperator("");
    EXPECT_FALSE(r.isMatched);
    EXPECT_FALSE(ReadOperator("OK").isMatched);
    EXPECT_EQ(ReadOperatorId("MTS"), 0u);
    EXPECT_EQ(ReadOperatorId("-5"), 0u);
    EXPECT_EQ(ReadOperatorName("  Velanta Mobile @ home@net "), "Velanta Mobile");
    EXPECT_EQ(ReadOperatorName("@only"), "");
    // A name cannot break the log line or the list it is shown in.
    EXPECT_EQ(ReadOperatorName(QString::fromUtf8("Evil\r\nNet\u2029\u2066")),
              QString::fromUtf8("Evil\ufffd\ufffdNet\ufffd\ufffd"));
}

struct LteReplyCase
{
    LteReading (*read)(QString const&);
    char const* remainder;
    bool isRead;
    int rsrp;
    int sinr;
    double rsrq;
};

TEST(AtControllerNetworkRepliesTest, LteValues)
{
    LteReplyCase const cases[] = {
        {ReadHcsq, " \"LTE\",60,255,0,34", true, 127, -20, -3.0},
        {ReadHcsq, " \"LTE\",60,0,6,0", true, -141, -19, -20.0},
        {ReadHcsq, " LTE,60,0,6,0", true, -141, -19, -20.0},
        {ReadHcsq, " \"LTE\",60,97,251,35", true, -44, 30, 127.0},
        {ReadHcsq, " \"LTE\",60,x,-1,y", true, 127, 127, 127.0},
        {ReadHcsq, " \"WCDMA\",30,30,58,1", false, 127, 127, 127.0},
        {ReadHcsq, " \"LTE\",60,255,0", false, 127, 127, 127.0},
        {ReadLteRsrp, " -95,-10.5", true, -95, 127, -10.5},
        {ReadLteRsrp, " -95", false, 127, 127, 127.0},
        {ReadLteRsrp, " x,y", true, 127, 127, 127.0},
        {ReadZjtReferenceSignal, "-95,-11", true, -95, 127, -11.0},
        {ReadZjtReferenceSignal, "-95,-10.5", true, -95, 127, 127.0},
        {ReadZjtReferenceSignal, "", false, 127, 127, 127.0},
        {ReadQrfinfo, "1,2,3,4,5,6,7,12.9", true, 127, 12, 127.0},
        {ReadQrfinfo, "1,2,3,4,5,6,7,-3.7,9", true, 127, -3, 127.0},
        {ReadQrfinfo, "1,2,3,4,5,6,7,1e30", true, 127, 127, 127.0},
        {ReadQrfinfo, "1,2,3,4,5,6,7", false, 127, 127, 127.0},
        {ReadLteScInfo, "100,13", true, 127, 13, 127.0},
        {ReadLteScInfo, "100,high", true, 127, 127, 127.0},
        {ReadLteScInfo, "", false, 127, 127, 127.0},
    };
    for (LteReplyCase const& c : cases)
    {
        SCOPED_TRACE(c.remainder);
        LteReading const r = c.read(c.remainder);
        EXPECT_EQ(r.isRead, c.isRead);
        EXPECT_EQ(r.rsrp, c.rsrp);
        EXPECT_EQ(r.sinr, c.sinr);
        EXPECT_DOUBLE_EQ(r.rsrq, c.rsrq);
    }
}

TEST(AtControllerNetworkRepliesTest, TechnologyTablesOfTheFamilies)
{
    struct NumberCase
    {
        DEVICE_CONNECTION_MODE (*translate)(int);
        int value;
        DEVICE_CONNECTION_MODE mode;
    } const numbers[] = {
        {TranslateConnectionMode_HuaweiEx, 101, DEVICE_CONNECTION_MODE_Lte},
        {TranslateConnectionMode_HuaweiEx, 46, DEVICE_CONNECTION_MODE_HspaPlus},
        {TranslateConnectionMode_HuaweiEx, 23, DEVICE_CONNECTION_MODE_Cdma2000},
        {TranslateConnectionMode_HuaweiEx, 81, DEVICE_CONNECTION_MODE_Wimax},
        {TranslateConnectionMode_HuaweiEx, 50, DEVICE_CONNECTION_MODE_Unknown},
        {TranslateConnectionMode_HuaweiEx, -1, DEVICE_CONNECTION_MODE_LimitedService},
        {TranslateConnectionMode_Huawei, 4, DEVICE_CONNECTION_MODE_Umts},
        {TranslateConnectionMode_Huawei, 8, DEVICE_CONNECTION_MODE_Umts},
        {TranslateConnectionMode_Huawei, 12, DEVICE_CONNECTION_MODE_Unknown},
        {TranslateConnectionMode_Huawei, 18, DEVICE_CONNECTION_MODE_HspaPlus},
        {TranslateConnectionMode_Huawei, -1, DEVICE_CONNECTION_MODE_LimitedService},
        {TranslateConnectionMode_Huawei, 19, DEVICE_CONNECTION_MODE_Unknown},
        {TranslateConnectionMode_Huawei, -2, DEVICE_CONNECTION_MODE_Unknown},
        {TranslateConnectionMode_ZjtMarlo, 11, DEVICE_CONNECTION_MODE_Lte},
        {TranslateConnectionMode_ZjtMarlo, 0, DEVICE_CONNECTION_MODE_Unknown},
        {TranslateConnectionMode_ZjtMarlo, 12, DEVICE_CONNECTION_MODE_Unknown},
        {TranslateConnectionMode_ZjtMarlo, -3, DEVICE_CONNECTION_MODE_Unknown},
    };
    for (NumberCase const& c : numbers)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(c.translate(c.value), c.mode);
    }
    struct TextCase
    {
        DEVICE_CONNECTION_MODE (*translate)(QString const&);
        char const* text;
        DEVICE_CONNECTION_MODE mode;
    } const texts[] = {
        {TranslateConnectionMode_Vad, "\"HSPA+\",\"CS_PS\"", DEVICE_CONNECTION_MODE_HspaPlus},
        {TranslateConnectionMode_Vad, "\"HSPA\"", DEVICE_CONNECTION_MODE_Hspa},
        {TranslateConnectionMode_Vad, "hsdpa", DEVICE_CONNECTION_MODE_Hsdpa},
        {TranslateConnectionMode_Vad, "Limited Service", DEVICE_CONNECTION_MODE_LimitedService},
        {TranslateConnectionMode_Vad, "", DEVICE_CONNECTION_MODE_Unknown},
        {TranslateConnectionMode_VadIcera, "3G-HSDPA", DEVICE_CONNECTION_MODE_Hsdpa},
        {TranslateConnectionMode_VadIcera, "2g", DEVICE_CONNECTION_MODE_Gsm},
        {TranslateConnectionMode_VadIcera, "2G", DEVICE_CONNECTION_MODE_Unknown},
    };
    for (TextCase const& c : texts)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.translate(c.text), c.mode);
    }
}

} // namespace
