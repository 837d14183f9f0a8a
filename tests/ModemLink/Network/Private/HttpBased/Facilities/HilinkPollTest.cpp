// One poll of a HiLink modem against the real fake modem web server: the
// reads' elements turned into property keys, the early stops and the trace.
#include "Basis/System/PlainTextProperties.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/HilinkPoll.h"
#include "tests/ModemLink/Network/Private/HttpBased/Facilities/HilinkFakeFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using namespace Zorv;
using namespace Zorv::Network::Private::Facilities;
using System::PlainTextProperties;

namespace {

// Stands for a key the poll must not write.
QString const Absent = "<absent>";

// A poll of the fake whose read pages show the values (a JSON object's members).
class HilinkPollTest : public Testing::HilinkFakeFixture
{
protected:
    // The values land inside the innermost of four nested JSON objects, which is why four braces
    // close the text; an empty string leaves the fake's defaults. Extra steps come after the modem
    // step. The properties are cleared first, since a key left over from an earlier case would
    // hide that this poll did not write it.
    bool Poll(QString const& values, QStringList const& steps = {})
    {
        StartFake(QStringList{R"({"modem": {"hilink": {"values": {)" + values + "}}}}"} + steps);
        properties_.Clear();
        return poll_.TryFetchPolledProperties(properties_, timeouts_, true);
    }

    // The fallback tells a key that was never written from one written as an empty string. Both
    // occur: without a network 3GPP.SPN is "", and with a PIN required it is absent.
    QString Property(QString const& key) const { return properties_.GetString(key, Absent); }

    HilinkPoll poll_{controller_, requests_};
    PlainTextProperties properties_;
};

struct PollCase
{
    char const* name;
    QString values;
    bool usable;
    // Holds only the keys that matter to the case; other keys the poll writes are not looked at.
    QMap<QString, QString> expected;
};

} // namespace

TEST_F(HilinkPollTest, ElementsBecomePropertiesAndStatesEndThePoll)
{
    // A missing SIM, a PIN or a PUK ends the poll early but still counts as usable, so the network
    // keys stay absent there. Derived values: the cell id is the network code followed by seven
    // zeros (25099 gives 250990000000, and 0 gives 00000000), letters F of either case are removed
    // from the ICCID (89F70f gives 8970), and negative PIN or PUK tries write no key. Signal 0
    // maps to -113 and signal 100 to -50, while a missing signal gives 127.
    PollCase const cases[] = {
        {"connected", "", true,
         {{"InterfaceType", "lte"}, {"SupportsReadyToConnect", "1"}, {"Supports2g3g", "1"}, {"SupportsLte", "0"},
          {"DeviceName", "Huawei E3372"}, {"3GPP.IMEI", "861234567890123"}, {"3GPP.IMSI", "250991234567890"},
          {"3GPP.UICC-ID", "8970199123456789012"}, {"FirmwareVersion", "22.200.15.00.00"},
          {"AsicVersion", "CL2E3372HM"}, {"PinTries", "3"}, {"PukTries", "10"}, {"PinEnabled", "0"},
          {"3GPP.SPN", "Velanta Mobile"}, {"3GPP.PLMN", "25099"}, {"3GPP.CGI", "250990000000"},
          {"ConnectionMode", "Umts"}, {"IsAutoNetworkSelection", "1"}, {"ConnectionModePreference", "LtePreferred"},
          {"NewSmsAvailable", "0"}, {"3GPP.RSSI", "-81"}, {"IP", "10.64.0.2"}, {"IsRoaming", "0"},
          {"State", "Connected"}, {"ConnectedTime", "120"}, {"ReceivedBytes", "4096"}, {"SentBytes", "1024"}}},
        {"no SIM", R"("SimState": 255, "DeviceName": null)", true,
         {{"State", "SimMissing"}, {"DeviceName", "Huawei "}, {"PinTries", "3"}, {"3GPP.PLMN", Absent}}},
        {"SIM state 256", R"("SimState": 256)", true, {{"State", "SimMissing"}}},
        {"PIN required", R"("SimState": 260, "PinOptState": 259)", true,
         {{"State", "PinRequired"}, {"PinEnabled", "1"}, {"3GPP.SPN", Absent}}},
        {"PUK required", R"("SimState": 261, "SimPinTimes": 0, "PinOptState": 7)", true,
         {{"State", "PukRequired"}, {"PinTries", "0"}, {"PinEnabled", Absent}}},
        {"SIM state 258", R"("SimState": 258)", false, {{"State", Absent}, {"3GPP.IMEI", "861234567890123"}}},
        {"SIM state 259", R"("SimState": 259)", false, {{"State", Absent}}},
        {"tries unknown", R"("SimPinTimes": -1, "SimPukTimes": -1)", true,
         {{"PinTries", Absent}, {"PukTries", Absent}}},
        {"ICCID letters F", R"("Iccid": "89F70f")", true, {{"3GPP.UICC-ID", "8970"}}},
        {"no network", R"("FullName": "", "ShortName": "", "Numeric": "0", "ConnectionStatus": 902)", true,
         {{"3GPP.SPN", ""}, {"3GPP.PLMN", "0"}, {"3GPP.CGI", "00000000"}, {"State", "NoNetwork"}}},
        {"short name", R"("FullName": "", "ShortName": "Vel", "ConnectionStatus": 112)", true,
         {{"3GPP.SPN", "Vel"}, {"State", "Ready"}}},
        {"code as name", R"("FullName": null, "ShortName": null, "Numeric": "25001", "ConnectionStatus": 113)", true,
         {{"3GPP.SPN", "25001"}, {"3GPP.CGI", "250010000000"}, {"State", "Ready"}}},
        {"GSM", R"("Rat": 0, "ConnectionStatus": 900)", true,
         {{"ConnectionMode", "Gsm"}, {"State", "Connecting"}, {"ConnectedTime", Absent}}},
        {"other RAT", R"("Rat": 7, "ConnectionStatus": 7)", true,
         {{"ConnectionMode", Absent}, {"State", "ConnectError"}}},
        {"no RAT", R"("Rat": null, "ConnectionStatus": 903)", true,
         {{"ConnectionMode", Absent}, {"State", "Connected"}}},
        {"manual selection", R"("Mode": 1, "UnreadMessage": 3)", true,
         {{"IsAutoNetworkSelection", "0"}, {"NewSmsAvailable", "1"}}},
        {"unknown connection status", R"("ConnectionStatus": 5)", false, {{"State", Absent}, {"3GPP.RSSI", "-81"}}},
        {"signal 0", R"("SignalStrength": 0)", true, {{"3GPP.RSSI", "-113"}}},
        {"signal 99", R"("SignalStrength": 99)", true, {{"3GPP.RSSI", "-51"}}},
        {"signal 100", R"("SignalStrength": 100)", true, {{"3GPP.RSSI", "-50"}}},
        {"no signal", R"("SignalStrength": null)", true, {{"3GPP.RSSI", "127"}}},
    };
    for (PollCase const& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        // A new capture for each case, so that an error logged by an earlier case cannot satisfy
        // the check below.
        Testing::LogCapture log;
        EXPECT_EQ(Poll(testCase.values), testCase.usable);
        for (auto it = testCase.expected.constBegin(); it != testCase.expected.constEnd(); ++it)
            EXPECT_EQ(Property(it.key()).toStdString(), it.value().toStdString()) << it.key().toStdString();
        // SIM states 258 and 259 and connection status 5 have no property value. They fail the
        // poll with a logged error, and what was read before them stays, such as the IMEI or the
        // RSSI.
        if (!testCase.usable)
        {
            EXPECT_TRUE(log.ReadAll().contains("ERROR") && log.ReadAll().contains("ProbeController: Unknown "))
                << log.ReadAll().toStdString();
        }
    }
}

TEST_F(HilinkPollTest, NetworkModesMapOntoPreferences)
{
    // The position in this table is the modem's NetworkMode number, so the order of the entries is
    // part of the test.
    char const* const preferences[] = {"LtePreferred", "2gOnly", "3gOnly", "2gPreferred", "3gPreferred", "LteOnly"};
    // Runs one past the six entries: mode 6 has no preference, and the poll must then leave the
    // key out and still succeed. The comparison below checks mode before indexing for the same
    // reason.
    for (int mode = 0; mode <= 6; ++mode)
    {
        SCOPED_TRACE(mode);
        EXPECT_TRUE(Poll(R"("NetworkMode": )" + QString::number(mode)));
        EXPECT_EQ(Property("ConnectionModePreference"), mode < 6 ? QString(preferences[mode]) : Absent);
    }
}

TEST_F(HilinkPollTest, AFailingReadEndsThePollAndKeepsWhatCameBefore)
{
    // The statistics are read after the status and the operator, so State and 3GPP.SPN are already
    // written when the fault ends the poll.
    EXPECT_FALSE(Poll("", {R"({"path": "/api/monitoring/traffic-statistics", "fault": "status", "status": 500})"}));
    EXPECT_EQ(Property("State"), "Connected");
    EXPECT_EQ(Property("3GPP.SPN"), "Velanta Mobile");
    EXPECT_EQ(Property("ConnectedTime"), Absent);

    // The unclosed <br> makes this page unreadable as XML. PinTries comes from the earlier PIN
    // read and survives, while the selection mode, which would come later, is never reached.
    EXPECT_FALSE(Poll("", {R"({"path": "/api/net/current-plmn", "reply": "<html><body><br></body></html>"})"}));
    EXPECT_EQ(Property("PinTries"), "3");
    EXPECT_EQ(Property("3GPP.SPN"), Absent);
    EXPECT_EQ(Property("IsAutoNetworkSelection"), Absent);
}

TEST_F(HilinkPollTest, TheTraceShowsTheAnswersOfTheLastPollOnly)
{
    // Collects the titles of the logged contents: lines that end with a colon after the
    // controller's prefix. The offset 17 is the length of "ProbeController: ", so another
    // controller name would need another number. Each call has its own capture and sees only what
    // that call traced.
    auto traced = [this] {
        Testing::LogCapture log;
        poll_.TraceLastContent();
        QStringList titles;
        for (QString const& line : log.ReadAll().split('\n'))
            if (line.endsWith(":") && line.contains("ProbeController: "))
                titles << line.mid(line.indexOf("ProbeController: ") + 17);
        return titles;
    };
    // Before the first poll there is no content to show.
    EXPECT_EQ(traced(), QStringList());

    EXPECT_TRUE(Poll(""));
    EXPECT_EQ(traced(), (QStringList{"Pin Status:", "Status:", "CurrentPlmn:", "Device Info:", "Traffic Statistics:",
                                     "Network:", "Notifications:"}));

    // A missing SIM stops the poll after two reads. The five other titles of the full poll before
    // it must be gone, which shows that each poll starts with its stored answers emptied.
    EXPECT_TRUE(Poll(R"("SimState": 255)"));
    EXPECT_EQ(traced(), (QStringList{"Pin Status:", "Device Info:"}));

    // Opened before the poll, so the checks cover the poll's own lines as well as the trace. The
    // device information is read before the PIN status, although the trace lists it later; that is
    // why it is there when the cut PIN answer ends the poll. The unreadable answer itself gets no
    // title.
    Testing::LogCapture log;
    EXPECT_FALSE(Poll("", {R"({"path": "/api/pin/status", "reply": "<response><SimState>25"})"}));
    poll_.TraceLastContent();
    EXPECT_TRUE(log.ReadAll().contains("ProbeController: Device Info:"));
    EXPECT_FALSE(log.ReadAll().contains("ProbeController: Pin Status:"));
}
