// The report body from fixed copies of the App properties, a fixed clock, a
// fixed time zone and an os-release file of the test's own, and its two
// number forms.
#include "Basis/Network/NetworkTechnology.h"
#include "Basis/Network/State.h"
#include "Basis/System/DateTime.h"
#include "Basis/System/Environment.h"
#include "Plugins/Summary/SummaryCore/Support/ReportProperties.h"
#include "Plugins/Summary/SummaryCore/Support/SummaryGenerator.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TimeZone.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>

using namespace Zorv;
using namespace Zorv::Network;
using Zorv::Support::ReportProperties;
using Zorv::Support::SummaryGenerator;
using Zorv::System::DateTime;

namespace {

// 2026-03-04 05:06:07 UTC.
qint64 const ReportTime = 1772600767;

qint64 FixedNow()
{
    return ReportTime;
}

// As the agent stores them.
QVariant Technologies(NETWORK_TECHNOLOGIES technologies)
{
    return System::VariantConverter<NETWORK_TECHNOLOGIES>::ToVariant(technologies);
}

QString Line(int number, QString const& label, QString const& value)
{
    System::StringBuilder builder;
    SummaryGenerator::AppendProperty(builder, number, label, value);
    return builder.ToString();
}

class SummaryGeneratorTest : public testing::Test
{
protected:
    SummaryGeneratorTest() : zone_("MSK-3")
    {
        DateTime::SetNowSource(&FixedNow);
        QString const osRelease = QDir::current().filePath("summary-os-release");
        EXPECT_TRUE(Testing::WriteTestFile(osRelease, "NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n"
                                                      "VERSION_CODENAME=bookworm\n"));
        System::Environment::SetOsReleasePath(osRelease);
    }
    ~SummaryGeneratorTest() override
    {
        System::Environment::SetOsReleasePath(QString());
        DateTime::SetNowSource(nullptr);
    }

    static QString Body(ReportProperties const& properties)
    {
        System::StringBuilder builder;
        SummaryGenerator::AppendCommonReportBody(builder, properties);
        return builder.ToString();
    }

    // A running agent with a connected LTE modem and a connected Wi-Fi link.
    static ReportProperties Connected()
    {
        ReportProperties p;
        p.Set("AppState", APP_STATE_Running);
        p.Set("MainState", STATE_Connected);
        p.Set("WifiState", WIFI_STATE_Connected);
        p.Set("SupportedNetworkTechnologies", Technologies(NETWORK_TECHNOLOGY_Lte));
        p.Set("NetworkTechnology", NETWORK_TECHNOLOGY_Lte);
        p.Set("OsFullName", "Debian GNU/Linux");
        p.Set("ComputerManufacturer", "Acme");
        p.Set("ComputerModel", "Book 14");
        p.Set("ModelName", "VM-520");
        p.Set("FirmwareVersion", "11.2");
        p.Set("DriverVersion", "3.1");
        p.Set("PhoneNumber", "+79001234567");
        p.Set("Imsi", "250991234567890");
        p.Set("Iccid", "8970199123456789012");
        p.Set("Imei", "356789012345678");
        p.Set("BaseStationId", "25099-1A2B");
        p.Set("NetworkName", "Velanta");
        p.Set("CenterFrequency", 1800);
        p.Set("SignalQuality", 12);
        p.Set("SignalStrength", -71);
        p.Set("ReferenceSignalStrength", -95);
        p.Set("ReferenceSignalQuality", -10.54);
        p.Set("TransmitPower", 23.0);
        p.Set("IpAddress", "10.1.2.3");
        p.Set("ConnectedTime", System::VariantConverter<DateTime>::ToVariant(DateTime(ReportTime - 3725)));
        p.Set("CurrentIncomingSpeed", 7.2);
        p.Set("MaxIncomingSpeed", 21.6);
        p.Set("CurrentOutgoingSpeed", 0.5);
        p.Set("MaxOutgoingSpeed", 5.76);
        p.Set("TotalBytesSent", 1000LL);
        p.Set("TotalBytesReceived", 1234567LL);
        p.Set("WifiModelName", "AX200");
        p.Set("WifiFirmwareVersion", "59.6");
        p.Set("WifiDriverVersion", "6.1");
        p.Set("WifiMacAddress", "00:11:22:33:44:55");
        p.Set("WifiNetworkName", "Home");
        p.Set("WifiBaseStationId", "66:77:88:99:aa:bb");
        p.Set("WifiSignalStrength", -48);
        p.Set("WifiSignalQualityPercent", 80);
        p.Set("WifiIpAddress", "192.168.1.5");
        p.Set("WifiConnectedTime", System::VariantConverter<DateTime>::ToVariant(DateTime(ReportTime - 360000)));
        p.Set("WifiTotalBytesReceived", 1234567LL);
        return p;
    }

    Testing::TimeZone zone_;
    Testing::AssertRecorder asserts_;
};

char const* const GeneralPart = " 1.   Report Generation Time (Local): 04.03.2026, 08:06:07\n"
                                " 2.   Report Generation Time (UTC):   04.03.2026, 05:06:07\n"
                                "\n"
                                " 15.  Velanta Internet Version:       VLT2.3.5\n"
                                " 17.  Operating System:               %1\n"
                                " 18.  Operating System Version:       12 (bookworm)\n"
                                " 19.  Computer Manufacturer:          %2\n"
                                " 20.  Computer Model:                 %3\n";
char const* const ClosingPart = "\n"
                                "Full Version:                         2.3.5.6606\n"
                                "Maker:                                Velanta\n";

TEST_F(SummaryGeneratorTest, AConnectedModemAndWifiLinkGiveTheWholeText)
{
    QString const expected = QString(GeneralPart).arg("Debian GNU/Linux", "Acme", "Book 14") +
                             "\n=== Mobile Broadband\n\n"
                             " 30.  Device Name:                    VM-520\n"
                             " 31.  Firmware Version:               11.2\n"
                             " 32.  Driver Version:                 3.1\n"
                             " 33.  State:                          Connected\n"
                             "\n"
                             " 40.  Phone Number (MSISDN):          +79001234567\n"
                             " 42.  IMSI:                           250991234567890\n"
                             " 43.  ICCID:                          8970199123456789012\n"
                             " 44.  IMEI:                           356789012345678\n"
                             "\n"
                             " 50.  WWAN Technology:                LTE\n"
                             " 51.  Network:                        Velanta\n"
                             " 52.  ECGI:                           25099-1A2B\n"
                             " 53.  Frequency:                      1800 MHz\n"
                             " 54.  Signal Level (RSSI):            -71 dBm\n"
                             " 55.  Signal Quality (SINR):          12 dB\n"
                             " 56.  Transmit Power (TX Power):      23.0 dBm\n"
                             " 57.  Ref Signal Level (RSRP):        -95 dBm\n"
                             " 58.  Ref Signal Quality (RSRQ):      -10.5\n"
                             "\n"
                             " 60.  Connection Duration:            01:02:05\n"
                             " 61.  IP Address:                     10.1.2.3\n"
                             " 62.  Current Incoming Speed:         7.200 Mbps\n"
                             " 63.  Max Incoming Speed:             21.600 Mbps\n"
                             " 64.  Current Outgoing Speed:         0.500 Mbps\n"
                             " 65.  Max Outgoing Speed:             5.760 Mbps\n"
                             " 66.  Sent Data:                      1 000 bytes\n"
                             " 67.  Received Data:                  1 234 567 bytes\n"
                             "\n=== Wi-Fi\n\n"
                             " 110. Device Name:                    AX200\n"
                             " 111. Firmware Version:               59.6\n"
                             " 112. Driver Version:                 6.1\n"
                             " 113. State:                          Connected\n"
                             "\n"
                             " 120. Device MAC Address:             00:11:22:33:44:55\n"
                             "\n"
                             " 130. WWAN Technology:                Wi-Fi\n"
                             " 131. Network:                        Home\n"
                             " 132. BSSID:                          66:77:88:99:aa:bb\n"
                             " 133. Signal Level (RSSI):            -48 dBm\n"
                             " 134. Signal Quality:                 80%\n"
                             "\n"
                             " 140. Connection Duration:            100:00:00\n"
                             " 141. IP Address:                     192.168.1.5\n"
                             " 142. Current Incoming Speed:         0.000 Mbps\n"
                             " 143. Max Incoming Speed:             0.000 Mbps\n"
                             " 144. Current Outgoing Speed:         0.000 Mbps\n"
                             " 145. Max Outgoing Speed:             0.000 Mbps\n"
                             " 146. Sent Data:                      0 bytes\n"
                             " 147. Received Data:                  1 234 567 bytes\n" +
                             ClosingPart;
    EXPECT_EQ(Body(Connected()), expected);
    EXPECT_EQ(asserts_.GetReports(), QStringList());
}

struct BodyCase
{
    char const* name;
    std::function<void(ReportProperties&)> change;
    QStringList present;
    QStringList absent;
};

TEST_F(SummaryGeneratorTest, TheEdgeCasesOfTheBody)
{
    QString const noSections = QString(GeneralPart).arg("", "", "") + ClosingPart;
    EXPECT_EQ(Body(ReportProperties()), noSections) << "nothing known: no section";
    ReportProperties absent;
    absent.Set("AppState", APP_STATE_Running);
    EXPECT_EQ(Body(absent), noSections) << "running without devices";

    QList<BodyCase> const cases = {
        {"service stopped", [](ReportProperties& p) { p.Set("AppState", APP_STATE_ServiceStopped); },
         {" 20.  Computer Model:                 Book 14\n\nFull Version:"}, {"==="}},
        {"withheld personal data",
         [](ReportProperties& p) {
             for (char const* name : {"PhoneNumber", "Imsi", "Iccid", "Imei"})
                 p.Set(name, QString());
         },
         {Line(40, "Phone Number (MSISDN)", ""), " 42.  IMSI:                           \n",
          Line(43, "ICCID", ""), Line(44, "IMEI", "")},
         {"250991234567890", "+79001234567"}},
        {"scanning on 3G",
         [](ReportProperties& p) {
             p.Set("MainState", STATE_Scanning);
             p.Set("NetworkTechnology", NETWORK_TECHNOLOGY_3g);
         },
         {Line(33, "State", "Scanning"), Line(50, "WWAN Technology", "3G"), Line(51, "Network", ""),
          Line(52, "CGI", ""), Line(54, "Signal Level (RSSI)", ""), Line(56, "Transmit Power (TX Power)", ""),
          Line(60, "Connection Duration", ""), Line(67, "Received Data", "")},
         {" 57.", Line(51, "Network", "Velanta")}},
        {"ready without a base station",
         [](ReportProperties& p) {
             p.Set("MainState", STATE_ReadyToConnect);
             p.Set("BaseStationId", QString());
         },
         {Line(52, "ECGI", "--:--:--:--:--:--"), Line(61, "IP Address", ""), Line(62, "Current Incoming Speed", "")},
         {}},
        {"no technology block",
         [](ReportProperties& p) { p.Set("NetworkTechnology", NETWORK_TECHNOLOGY_Cdma2000); },
         {Line(44, "IMEI", "356789012345678") + "\n\n" + Line(60, "Connection Duration", "01:02:05")}, {" 50."}},
        {"no supported technology",
         [](ReportProperties& p) { p.Set("SupportedNetworkTechnologies", QVariant()); },
         {Line(40, "Phone Number (MSISDN)", "+79001234567") + "\n"}, {" 41.", " 42.", " 43.", " 44."}},
        {"WiMAX and 3G",
         [](ReportProperties& p) {
             p.Set("SupportedNetworkTechnologies",
                   Technologies(NETWORK_TECHNOLOGY_Wimax | NETWORK_TECHNOLOGY_3g));
             p.Set("MacAddress", "AA:BB");
             p.Set("NetworkTechnology", NETWORK_TECHNOLOGY_Wimax);
         },
         {Line(41, "Device MAC Address", "AA:BB"), Line(42, "IMSI", "250991234567890"),
          Line(50, "WWAN Technology", "WiMAX"), Line(52, "BSID", "25099-1A2B"),
          Line(55, "Signal Quality (CINR)", "12 dB")},
         {" 57."}},
        {"2G and 3G turning off",
         [](ReportProperties& p) {
             p.Set("MainState", STATE_TurningOff);
             p.Set("SupportedNetworkTechnologies",
                   Technologies(NETWORK_TECHNOLOGY_2g | NETWORK_TECHNOLOGY_3g));
         },
         {Line(33, "State", "Device Turning Off")}, {}},
        {"3G alone turning off",
         [](ReportProperties& p) {
             p.Set("MainState", STATE_TurningOff);
             p.Set("SupportedNetworkTechnologies", Technologies(NETWORK_TECHNOLOGY_3g));
         },
         {Line(33, "State", "3G Turning Off")}, {}},
        {"LTE off", [](ReportProperties& p) { p.Set("MainState", STATE_SoftwareOff); }, {Line(33, "State", "LTE Off")}, {}},
        {"no frequency and no signal",
         [](ReportProperties& p) {
             p.Set("CenterFrequency", 0);
             p = [&p] {
                 ReportProperties copy;
                 for (char const* name : {"AppState", "MainState", "NetworkTechnology", "SupportedNetworkTechnologies"})
                     copy.Set(name, p.Get<int>(name));
                 return copy;
             }();
         },
         {Line(53, "Frequency", ""), Line(54, "Signal Level (RSSI)", ""), Line(58, "Ref Signal Quality (RSRQ)", "")},
         {}},
        {"Wi-Fi without a network",
         [](ReportProperties& p) { p.Set("WifiState", WIFI_STATE_NoNetwork); },
         {Line(113, "State", "No Network"), Line(131, "Network", ""), Line(132, "BSSID", ""),
          Line(134, "Signal Quality", ""), Line(140, "Connection Duration", ""), Line(147, "Received Data", "")},
         {}},
        {"Wi-Fi ready without a signal level",
         [](ReportProperties& p) {
             p.Set("WifiState", WIFI_STATE_ReadyToConnect);
             p.Set("WifiSignalStrength", 127);
         },
         {Line(133, "Signal Level (RSSI)", ""), Line(134, "Signal Quality", "80%"), Line(131, "Network", "")}, {}},
        {"connected later than the report",
         [](ReportProperties& p) {
             p.Set("ConnectedTime", System::VariantConverter<DateTime>::ToVariant(DateTime(ReportTime + 65)));
         },
         {Line(60, "Connection Duration", "-00:01:05")}, {}},
    };
    for (BodyCase const& c : cases)
    {
        SCOPED_TRACE(c.name);
        ReportProperties properties = Connected();
        c.change(properties);
        QString const body = Body(properties);
        for (QString const& text : c.present)
            EXPECT_TRUE(body.contains(text)) << text.toStdString() << "\nin\n" << body.toStdString();
        for (QString const& text : c.absent)
            EXPECT_FALSE(body.contains(text)) << text.toStdString();
        EXPECT_TRUE(body.endsWith(ClosingPart));
    }
    EXPECT_EQ(asserts_.GetReports(), QStringList());
}

TEST_F(SummaryGeneratorTest, AMainStateOutsideTheTableIsReportedAndWritesNothing)
{
    ReportProperties properties = Connected();
    properties.Set("MainState", 20);
    System::StringBuilder builder;
    EXPECT_THROW(SummaryGenerator::AppendCommonReportBody(builder, properties), int);
    EXPECT_EQ(builder.ToString(), QString());
    ASSERT_EQ(asserts_.GetReports().size(), 1);
    EXPECT_TRUE(asserts_.GetReports()[0].contains("Unexpected switch value: 20"));
}

TEST_F(SummaryGeneratorTest, TheCopyTakesTheAppPropertiesAsTheTreeHoldsThem)
{
    Zorv::GuiUnits::GuiUnitsTree::CreateInstance();
    auto* app = new Zorv::GuiUnits::GuiPropertiesUnit("Properties");
    Zorv::GuiUnits::GuiUnitsTree::Root()["App"].AddChildUnit(app);
    app->SetProperty("AppState", int(APP_STATE_Running));
    app->SetProperty("MainState", int(STATE_NoNetwork));
    app->SetProperty("ComputerModel", QString("Book 14"));
    app->SetProperty("Unrelated", QString("x"));
    ReportProperties const copy = ReportProperties::TakeFromApp();
    app->SetProperty("ComputerModel", QString("changed later"));
    Zorv::GuiUnits::GuiUnitsTree::DeleteInstance();
    EXPECT_EQ(copy.Get<QString>("ComputerModel"), "Book 14");
    EXPECT_FALSE(copy.Has("Unrelated"));
    EXPECT_FALSE(copy.Has("SignalStrength"));
    EXPECT_TRUE(Body(copy).contains(Line(33, "State", "No Network")));
}

TEST(SummaryGeneratorNumbersTest, IntToStringWithGroups)
{
    struct Row
    {
        long long value;
        char const* text;
    };
    Row const rows[] = {{0, "0"},           {999, "999"},           {1000, "1 000"},
                        {1234567, "1 234 567"}, {10000000, "10 000 000"}, {-1234, "-1234"},
                        {1000001, "1 000 001"}, {9223372036854775807LL, "9 223 372 036 854 775 807"}};
    for (Row const& row : rows)
        EXPECT_EQ(SummaryGenerator::IntToStringWithGroups(row.value), row.text) << row.value;
}

TEST(SummaryGeneratorNumbersTest, DurationToString)
{
    struct Row
    {
        qint64 seconds;
        char const* text;
    };
    Row const rows[] = {{0, "00:00:00"},       {3725, "01:02:05"}, {25 * 3600 + 61, "25:01:01"},
                        {360000, "100:00:00"}, {-65, "-00:01:05"}, {59, "00:00:59"}};
    for (Row const& row : rows)
        EXPECT_EQ(SummaryGenerator::DurationToString(System::TimeSpan(row.seconds)), row.text) << row.seconds;
}

TEST(SummaryGeneratorNumbersTest, APropertyLineStartsItsValueInColumnThirtyNine)
{
    EXPECT_EQ(Line(54, "Signal Level (RSSI)", "-71 dBm"), " 54.  Signal Level (RSSI):            -71 dBm\n");
    EXPECT_EQ(Line(147, "Received Data", "1 234 567 bytes"), " 147. Received Data:                  1 234 567 bytes\n");
    EXPECT_EQ(Line(0, "Maker", "Velanta"), "Maker:                                Velanta\n");
    // A label that fills its field is followed by the value directly.
    QString const full = QString(31, 'L');
    EXPECT_EQ(Line(5, full, "v"), " 5.   " + full + ":v\n");
    EXPECT_EQ(Line(0, QString(37, 'L'), "v"), QString(37, 'L') + ":v\n");
}

} // namespace
