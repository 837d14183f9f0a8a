/*
 * Checks what the controller makes of the modem's replies about signal, registration, operator,
 * connection mode and LTE values. Set changes what the fake modem will report, then Open or
 * AwaitPoll lets the controller read it, and the getters show the result. Values set before Open
 * are seen by the opening itself; those set later need a poll. Other tests inject faults to check
 * which failures are logged and which make the controller look at the SIM again. The technology
 * table covers the families' different commands with one test body.
 */
#include "ModemLink/Network/Private/Facilities/GsmUtils.h"
#include "tests/support/NetworkNamesUnloader.h"
#include "tests/ModemLink/Network/Private/Facilities/AtCommandControllerFixture.h"

#include <QBuffer>

using namespace Zorv::Network;
using namespace Zorv::Network::Private::Facilities;
using namespace Zorv::Testing;

namespace {

// A controller that has reached Ready on the fake modem of a family.
class ReadingsTest : public AtControllerTest
{
protected:
    explicit ReadingsTest(QString const& family = "generic") : AtControllerTest(family) {}

    // ASSERT_TRUE returns only from this helper: a setting that fails marks the test as failed,
    // but the calling test runs on.
    void Set(QString const& name, QString const& value) { ASSERT_TRUE(modem_.Do("set " + name + " " + value)); }
};

TEST_F(ReadingsTest, RegistrationSignalAndOperatorOfAPoll)
{
    // A local object, so its destructor runs at the end of the test, also when an ASSERT returns
    // early.
    NetworkNamesUnloader const unloader;
    QByteArray xml("<Networks><Network NetworkId=\"25002\" Name=\"MegaNet\"/></Networks>");
    // The buffer reads from xml without owning it, so xml has to outlive it.
    QBuffer names(&xml);
    ASSERT_TRUE(names.open(QIODevice::ReadOnly));
    GsmUtils::LoadNetworkNames(names);
    // Searching in the packet domain, registered with a location in the circuit-switched one.
    Set("cgreg.stat", "2");
    Set("creg.lac", "C3");
    Set("creg.ci", "1A2B3C");
    Set("cops.long", "Velanta Mobile @ roaming");
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Unknown));
    ASSERT_EQ(controller_->GetOperationState(), AT_DEVICE_OPERATION_STATE_Ready);
    AwaitPoll();
    EXPECT_EQ(controller_->GetRssi(), -71);
    EXPECT_EQ(controller_->GetRegistrationStatus(), DEVICE_REGISTRATION_STATUS_HomeNetwork);
    // The location code is padded to four digits: "C3" becomes "00C3".
    EXPECT_EQ(controller_->GetLac(), "00C3");
    // Only the last four digits of the cell are kept: "1A2B3C" becomes "2B3C".
    EXPECT_EQ(controller_->GetBsid(), "2B3C");
    // The modem's name is cut before the "@": "Velanta Mobile @ roaming" loses its tail and the
    // space before it.
    EXPECT_EQ(controller_->GetNetworkName(), "Velanta Mobile");
    EXPECT_EQ(controller_->GetNetworkId(), 25099u);
    EXPECT_TRUE(controller_->IsAutoNetworkSelection());
    // The format goes back to numeric on every run (this poll's may still be on its way).
    EXPECT_TRUE(modem_.Await("^AT\\+COPS=3,2$"));

    // Roaming in the packet domain alone: no circuit-switched query; the table names the operator.
    Set("cgreg.stat", "5");
    Set("cgreg.lac", "");
    Set("cops.mode", "1");
    Set("cops.numeric", "25002");
    // In +CSQ, 99 means that the signal is not known. The controller keeps the last value, so -71
    // is still expected below, and no signal error is logged.
    Set("rssi", "99");
    AwaitPoll();
    // The registration queries come before the operator's.
    ASSERT_TRUE(modem_.Await("^AT\\+COPS\\?$"));
    QStringList const journal = modem_.GetJournal();
    EXPECT_FALSE(journal.contains("AT+CREG?"));
    // The numeric code 25002 is in the loaded table, so the controller has no need to switch the
    // format and ask for a long name.
    EXPECT_FALSE(journal.contains("AT+COPS=3,0"));
    EXPECT_EQ(controller_->GetRegistrationStatus(), DEVICE_REGISTRATION_STATUS_Roaming);
    // An empty reading replaces the old one: 00C3 and 2B3C from the first poll must not survive.
    EXPECT_EQ(controller_->GetLac(), "");
    EXPECT_EQ(controller_->GetBsid(), "");
    EXPECT_EQ(controller_->GetNetworkName(), "MegaNet");
    EXPECT_EQ(controller_->GetNetworkId(), 25002u);
    EXPECT_FALSE(controller_->IsAutoNetworkSelection());
    EXPECT_EQ(controller_->GetRssi(), -71);

    // No name from the table or the modem: the number.
    Set("cops.numeric", "25001");
    Set("cops.long", "");
    Set("cops.short", "");
    AwaitPoll();
    EXPECT_EQ(controller_->GetNetworkName(), "25001");
    // Mode only: nothing else is asked.
    Set("cops.numeric", "");
    Set("cops.mode", "0");
    AwaitPoll();
    EXPECT_EQ(controller_->GetNetworkName(), "");
    // Without an operator in the reply the number falls back to 0 and the name to empty, while the
    // selection mode is still read.
    EXPECT_EQ(controller_->GetNetworkId(), 0u);
    EXPECT_TRUE(controller_->IsAutoNetworkSelection());
    EXPECT_FALSE(modem_.GetJournal().contains("AT+COPS=3,0"));
    EXPECT_FALSE(log_.ReadAll().contains("can't get signal level"));
}

TEST_F(ReadingsTest, FailedQueriesWarnOrHandOverToTheSimCheck)
{
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Unknown));
    AwaitPoll();
    ASSERT_EQ(controller_->GetRegistrationStatus(), DEVICE_REGISTRATION_STATUS_HomeNetwork);
    ASSERT_TRUE(modem_.Do("fault AT+CSQ silence"));
    ASSERT_TRUE(modem_.Do("fault AT+COPS? silence"));
    AwaitPoll();
    QString const log = log_.ReadAll();
    // Silence gives an empty reply, so the line break must follow the colon directly. The same
    // holds for the COPS warning.
    EXPECT_TRUE(log.contains("ERROR AtCommandController: can't get signal level: \n"));
    EXPECT_TRUE(log.contains("WARN  AtCommandController: Network ID could not be retrieved, COPS replied: \n"));
    EXPECT_EQ(controller_->GetNetworkName(), "");

    ASSERT_TRUE(modem_.Do("clear-faults"));
    Set("creg.stat", "0");
    // These registration values differ from the stored home network. The state expected at the end
    // shows that they were not taken over once the query failed.
    Set("cgreg.stat", "3");
    // Code 10 on a poll query sends the controller to AT+CPIN?, which fails with 10 as well, and
    // that gives SimMissing.
    ASSERT_TRUE(modem_.Do("fault AT+CGREG? cme 10"));
    ASSERT_TRUE(modem_.Do("fault AT+CPIN? cme 10"));
    ASSERT_TRUE(events_.Await("AtOperationStateChanged"));
    EXPECT_EQ(controller_->GetOperationState(), AT_DEVICE_OPERATION_STATE_SimMissing);
    EXPECT_EQ(controller_->GetRegistrationStatus(), DEVICE_REGISTRATION_STATUS_HomeNetwork);
}

// "+CME ERROR:" with no number reads as code 0, and is an error all the same.
class BareErrorTest : public ReadingsTest, public testing::WithParamInterface<char const*>
{
};

TEST_P(BareErrorTest, ABareCmeErrorHandsOverToTheSimCheck)
{
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Unknown));
    AwaitPoll();
    events_.Clear();
    // Set before the fault on the query, so the SIM check brought on by the bare error already
    // finds the SIM missing.
    ASSERT_TRUE(modem_.Do("fault AT+CPIN? cme 10"));
    ASSERT_TRUE(modem_.Do(QString("fault ") + GetParam() + " cme"));
    ASSERT_TRUE(events_.Await("AtOperationStateChanged"));
    EXPECT_EQ(controller_->GetOperationState(), AT_DEVICE_OPERATION_STATE_SimMissing);
}

INSTANTIATE_TEST_SUITE_P(Queries, BareErrorTest, testing::Values("AT+CSQ", "AT+CGREG?", "AT+COPS?", "AT+CPMS?"));

// One reading of the connection mode: value names the modem setting and reply its content, with
// the mode and log text expected from them.
struct TechnologyCase
{
    char const* name;
    // Null when no command is made to fail.
    char const* fault;
    char const* family;
    AT_DEVICE_MODEL model;
    char const* value;
    char const* reply;
    DEVICE_CONNECTION_MODE mode;
    // Empty when no warning is expected, but not null, as the test looks at its first character.
    char const* warning;
};

// GoogleTest finds this overload by argument type and prints the case's name instead of the bytes
// of the struct.
void PrintTo(TechnologyCase const& c, std::ostream* out)
{
    *out << c.name;
}

class TechnologyTest : public ReadingsTest, public testing::WithParamInterface<TechnologyCase>
{
protected:
    // GetParam is static and already set when the fixture is built, so it can choose the family
    // for the base class.
    TechnologyTest() : ReadingsTest(GetParam().family) {}
};

TEST_P(TechnologyTest, ReadWhenOpenedAndOnEveryPoll)
{
    TechnologyCase const& c = GetParam();
    // Both the reply and the fault have to be in place before Open, since the mode is checked
    // right after it without a poll.
    Set(c.value, c.reply);
    if (c.fault != nullptr)
    {
        ASSERT_TRUE(modem_.Do(QString("fault ") + c.fault));
    }
    ASSERT_TRUE(Open(c.model));
    EXPECT_EQ(controller_->GetConnectionMode(), c.mode);
    if (*c.warning != '\0')
    {
        EXPECT_TRUE(log_.ReadAll().contains(QString("WARN  AtCommandController: ") + c.warning));
    }
}

// On Huawei the eighth field decides: 101 gives LTE, and 50 is unknown and named in the warning.
// When ^SYSINFOEX fails, the last field of ^SYSINFO, here 12, is used instead. Vad accepts "hsdpa"
// in lower case, while VadIcera refuses "2G" in upper case. The lambda turns the name into the
// test's suffix, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Families, TechnologyTest,
    testing::Values(
        TechnologyCase{"HuaweiLte", nullptr, "huawei", AT_DEVICE_MODEL_Huawei, "sysinfoex",
                       "2,3,0,1,,6,\"LTE\",101,\"LTE\"",
                       DEVICE_CONNECTION_MODE_Lte, ""},
        TechnologyCase{"HuaweiUnknownSubMode", nullptr, "huawei", AT_DEVICE_MODEL_Huawei, "sysinfoex",
                       "2,3,0,1,,3,\"X\",50,\"X\"",
                       DEVICE_CONNECTION_MODE_Unknown, "Unknown MODE value: 50"},
        // An empty sub-mode gives no fallback.
        TechnologyCase{"HuaweiEmptySubModeNoFallback", nullptr, "huawei", AT_DEVICE_MODEL_Huawei, "sysinfoex",
                       "2,3,0,1,,3,\"X\",,\"X\"",
                       DEVICE_CONNECTION_MODE_Unknown, "could not retrieve connection mode, data: 2; 3; 0; 1; ; 3"},
        TechnologyCase{"HuaweiFallbackUnknown", "AT^SYSINFOEX error", "huawei", AT_DEVICE_MODEL_Huawei, "sysinfo",
                       "2,3,0,5,1,,12", DEVICE_CONNECTION_MODE_Unknown, "Unknown MODE value: 12"},
        TechnologyCase{"VadHspa", nullptr, "vad", AT_DEVICE_MODEL_Vad, "zpas", "\"HSPA\",\"PS\"", DEVICE_CONNECTION_MODE_Hspa, ""},
        TechnologyCase{"VadLowerCaseHsdpa", nullptr, "vad", AT_DEVICE_MODEL_Vad, "zpas", "\"hsdpa\"", DEVICE_CONNECTION_MODE_Hsdpa, ""},
        TechnologyCase{"VadIceraUpperCase2G", nullptr, "vadicera", AT_DEVICE_MODEL_VadIcera, "nwstate", "0,25099,2G,-,0",
                       DEVICE_CONNECTION_MODE_Unknown, "Unknown value from NWSTATE: 2G"},
        TechnologyCase{"VadIceraHsdpa", nullptr, "vadicera", AT_DEVICE_MODEL_VadIcera, "nwstate", "0,25099,3G-HSDPA,-,0",
                       DEVICE_CONNECTION_MODE_Hsdpa, ""},
        TechnologyCase{"ZjtZero", nullptr, "pexa-zjtmarlo", AT_DEVICE_MODEL_ZjtMarlo, "qcnst", "0", DEVICE_CONNECTION_MODE_Unknown,
                       "Unknown MODE value: 0"},
        TechnologyCase{"AlcatelUmts", nullptr, "alcatel-onetouch", AT_DEVICE_MODEL_AlcatelOneTouch, "ssnd", "UMTS",
                       DEVICE_CONNECTION_MODE_Umts, ""}),
    [](testing::TestParamInfo<TechnologyCase> const& info) { return std::string(info.param.name); });

class HuaweiReadingsTest : public ReadingsTest
{
protected:
    HuaweiReadingsTest() : ReadingsTest("huawei") {}
};

TEST_F(HuaweiReadingsTest, LteValuesFromHcsqAndLeavingLte)
{
    Set("sysinfoex", "2,3,0,1,,6,\"LTE\",101,\"LTE\"");
    // Of the last three numbers, 255 comes out as an RSRP of 127, which stands for no reading, 0
    // as a SINR of -20 and 34 as an RSRQ of -3.
    Set("hcsq", "\"LTE\",60,255,0,34");
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Huawei));
    EXPECT_EQ(controller_->GetRsrp(), 127);
    EXPECT_EQ(controller_->GetSinr(), -20);
    EXPECT_DOUBLE_EQ(controller_->GetRsrq(), -3.0);
    AwaitPoll();
    // The same report again is neither stored nor logged.
    EXPECT_EQ(log_.ReadAll().count("LTE RSRP = 127, SINR = -20, RSRQ = -3"), 1);
    Set("sysinfoex", "2,3,0,1,,3,\"WCDMA\",41,\"WCDMA\"");
    AwaitPoll();
    EXPECT_EQ(controller_->GetConnectionMode(), DEVICE_CONNECTION_MODE_Umts);
    // Leaving LTE resets SINR to 127, while the RSRQ read before is still reported on this family.
    EXPECT_EQ(controller_->GetSinr(), 127);
    EXPECT_DOUBLE_EQ(controller_->GetRsrq(), -3.0);
}

class ZjtReadingsTest : public ReadingsTest
{
protected:
    ZjtReadingsTest() : ReadingsTest("pexa-zjtmarlo") {}
};

TEST_F(ZjtReadingsTest, LteValuesAndLeavingLte)
{
    Set("qcnst", "11");
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_ZjtMarlo));
    EXPECT_EQ(controller_->GetConnectionMode(), DEVICE_CONNECTION_MODE_Lte);
    // These come from the fake modem's own default report. They differ from 127, so the reset at
    // the end of the test can be seen.
    EXPECT_EQ(controller_->GetRsrp(), -95);
    EXPECT_DOUBLE_EQ(controller_->GetRsrq(), -11.0);
    EXPECT_EQ(controller_->GetSinr(), 12);
    // Seven values are too few: the reply is logged and dropped whole, so the SINR of 12 stays.
    Set("qrfinfo", "1,2,3,4,5,6,7");
    AwaitPoll();
    EXPECT_TRUE(log_.ReadAll().contains("WARN  AtCommandController: AT*QRFINFO did not return a full response: "
                                        "1;2;3;4;5;6;7"));
    EXPECT_EQ(controller_->GetSinr(), 12);
    // With a mode other than LTE the stored values no longer apply, and here RSRP, RSRQ and SINR
    // all go to 127.
    Set("qcnst", "6");
    AwaitPoll();
    EXPECT_EQ(controller_->GetRsrp(), 127);
    EXPECT_DOUBLE_EQ(controller_->GetRsrq(), 127.0);
    EXPECT_EQ(controller_->GetSinr(), 127);
}

} // namespace
