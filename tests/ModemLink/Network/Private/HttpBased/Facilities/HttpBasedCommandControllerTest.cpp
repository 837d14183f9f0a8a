// The controller base: host resolution and the property keys.
#include "tests/ModemLink/Network/Private/HttpBased/Facilities/ProbeController.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtPrinters.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace Zorv;
using namespace Zorv::Network::Private::Facilities;
using System::HttpTimeouts;
using Testing::ProbeController;

namespace {

HttpTimeouts const ResolutionTimeouts(1, 2, 3, 4);

QStringList HostLines(QString const& log)
{
    QStringList lines;
    for (QString const& line : log.split('\n'))
        if (line.contains("host address"))
            lines << line.mid(line.indexOf("ProbeController"));
    return lines;
}

struct ResolutionCase
{
    char const* name;
    QString hostName;
    QString resolved;
    bool accepts;
    QString addressAfter;
    QStringList checked;
    QStringList logLines;
};

} // namespace

TEST(HttpBasedCommandControllerTest, HostResolutionAdoptsOnlyANewAddressTheControllerAccepts)
{
    QString const trying = "ProbeController: trying to change host address to 10.0.0.9";
    QString const changed = "ProbeController: changed host address to 10.0.0.9";
    ResolutionCase const cases[] = {
        {"no host name", "", "10.0.0.9", true, "10.0.0.1", {}, {}},
        {"name does not resolve", "modem.example", "", true, "10.0.0.1", {}, {}},
        {"same address", "modem.example", "10.0.0.1", true, "10.0.0.1", {}, {}},
        {"refused", "modem.example", "10.0.0.9", false, "10.0.0.1", {"10.0.0.9"}, {trying}},
        {"accepted", "modem.example", "10.0.0.9", true, "10.0.0.9", {"10.0.0.9"}, {trying, changed}},
    };
    for (ResolutionCase const& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        ProbeController controller;
        controller.hostName = testCase.hostName;
        controller.accepts = testCase.accepts;
        controller.SetHostAddress("10.0.0.1");
        QStringList asked;
        controller.SetHostResolver([&asked, &testCase](QString const& name) {
            asked << name;
            return testCase.resolved;
        });

        Testing::LogCapture log;
        controller.PerformHostResolution(ResolutionTimeouts);

        EXPECT_EQ(controller.GetHostAddress(), testCase.addressAfter);
        EXPECT_EQ(controller.checkedAddresses, testCase.checked);
        for (int sendTimeout : controller.checkedSendTimeouts)
            EXPECT_EQ(sendTimeout, ResolutionTimeouts.GetSendTimeout());
        EXPECT_EQ(asked, testCase.hostName.isEmpty() ? QStringList() : QStringList{testCase.hostName});
        EXPECT_EQ(HostLines(log.ReadAll()), testCase.logLines);
    }
}

TEST(HttpBasedCommandControllerTest, RefusedAddressIsTriedAgainOnEveryResolution)
{
    ProbeController controller;
    controller.hostName = "modem.example";
    controller.SetHostResolver([](QString const&) { return QString("10.0.0.9"); });
    Testing::LogCapture log;
    controller.PerformHostResolution(ResolutionTimeouts);
    controller.PerformHostResolution(ResolutionTimeouts);
    EXPECT_EQ(controller.GetHostAddress(), "");
    EXPECT_EQ(HostLines(log.ReadAll()).size(), 2);
}

TEST(HttpBasedCommandControllerTest, PollingLogReachesItsTargetsAndAnEmptyOneIsSkipped)
{
    QStringList entries;
    ProbeController traced(
        [&entries](QString title, QString content) { entries << title + "|" + content; });
    traced.LogPolling("Status", "<a>1</a>");
    EXPECT_EQ(entries, QStringList{"Status|<a>1</a>"});

    ProbeController silent;
    silent.LogPolling("Status", "ignored");
}

TEST(HttpBasedCommandControllerTest, PropertyNamesFollowTheKindNumbers)
{
    char const* const expected[] = {
        "InterfaceType", "MAC", "DeviceName", "RfVersion", "AsicVersion", "FirmwareVersion", "State",
        "NetworkName", "NSPID", "ConnectedTime", "BSID", "CenterFreq", "CINR", "RSSI", "TxPWR", "ReceivedBytes",
        "SentBytes", "IP", "DefaultGateway", "NextConnectTime", "SessionID", "IsReadyForUpdate", "UpdateState",
        "UpdateProgress", "3GPP.IMEI", "3GPP.UICC-ID", "3GPP.IMSI", "3GPP.CGI", "3GPP.CenterFreq", "3GPP.SINR",
        "3GPP.RSSI", "3GPP.RSRP", "3GPP.RSRQ", "3GPP.TxPWR", "3GPP.SPN", "3GPP.PLMN", "BatteryState",
        "BatteryLevel", "WifiSecurityMode", "WebGuiUrl", "ConnectingPhase", "SupportsConnectDisabling",
        "SupportsReadyToConnect", "PinTries", "PukTries", "PinEnabled", "Supports2g3g", "SupportsLte",
        "ConnectionMode", "ConnectionModePreference", "NewSmsAvailable", "IsRoaming", "IsAutoNetworkSelection"};
    ASSERT_EQ(sizeof(expected) / sizeof(expected[0]), 53u);
    for (int kind = 0; kind < 53; ++kind)
        EXPECT_EQ(HttpBasedCommandController::GetPropertyName(PROPERTY_KIND(kind)), QString(expected[kind])) << kind;
}

// A modem that names a new key at every poll: only the kinds' keys are kept,
// with their values as read, empty ones included.
TEST(HttpBasedCommandControllerTest, OnlyTheKindsKeysAreKept)
{
    Zorv::System::PlainTextProperties polled("InterfaceType=lte\nRSSI=-60\n3GPP.IMSI=250011234567890\n");
    for (int poll = 0; poll < 1000; ++poll)
        polled.Merge(QString("Counter%1").arg(poll), "x");
    polled.Merge("PinTries", "");
    Zorv::System::PlainTextProperties const kept = HttpBasedCommandController::KeepKnownProperties(polled);
    EXPECT_EQ(kept.GetHttpUrlParameters(true), "3GPP.IMSI=250011234567890&InterfaceType=lte&PinTries=&RSSI=-60");
}

TEST(HttpBasedCommandControllerTest, KindOutsideTheTableThrowsZeroAfterTheReport)
{
    for (int outside : {53, -1})
    {
        SCOPED_TRACE(outside);
        Testing::AssertRecorder recorder;
        EXPECT_THROW(
            try { HttpBasedCommandController::GetPropertyName(PROPERTY_KIND(outside)); } catch (int thrown) {
                EXPECT_EQ(thrown, 0);
                throw;
            },
            int);
        ASSERT_EQ(recorder.GetReports().size(), 1);
        EXPECT_TRUE(recorder.GetReports()[0].contains("Unexpected switch value: " + QString::number(outside)));
    }
}
