#include "Basis/System/DateTime.h"
#include "Basis/System/Environment.h"
#include "Basis/System/Settings.h"
#include "Basis/System/StringBuilder.h"
#include "Basis/System/Version.h"
#include "Service/ServiceSettings.h"
#include "Service/Statistics/ReportElement.h"
#include "Service/Statistics/ReportValueFormat.h"
#include "Service/Statistics/ServiceStatisticsManager.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestRoot.h"
#include "tests/support/TimeZone.h"

#include <QDir>
#include <QDomDocument>
#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace Zorv;
using Network::NETWORK_TECHNOLOGY;
using Statistics::AgentRawStatistics;
using Statistics::BaseStationEntry;
using Statistics::DeviceRawStatistics;
using Statistics::NetworkEntry;
using Statistics::ServiceMeterRawStatistics;
using Statistics::ServiceRawStatistics;
using Statistics::ServiceStatisticsManager;
using System::DateTime;

// Central European time, with daylight-saving time: local dates and offsets differ from UTC.
char const Berlin[] = "CET-1CEST,M3.5.0,M10.5.0/3";

// 14 May 2013, 08:30:00 UTC.
qint64 const May14 = 1368520200;

class StatisticsReportTest : public ::testing::Test
{
protected:
    void SetUp() override { ServiceSettings::InitializeSettings(); }

    static QString Report(ServiceRawStatistics const& statistics)
    {
        System::StringBuilder report;
        ServiceStatisticsManager::CreateStatisticsReport(statistics, DateTime(true, 2013, 5, 14, 0, 0, 0), report);
        return report;
    }

    // The lines of the first element of that name, from its opening to its closing.
    static QString Section(QString const& report, QString const& name)
    {
        int const start = report.indexOf("<" + name + ">");
        int const end = report.indexOf("</" + name + ">", start);
        return start < 0 || end < 0 ? QString() : report.mid(start, end - start + name.size() + 3);
    }

    static void ExpectWellFormed(QString const& report)
    {
        QDomDocument document;
        QString error;
        EXPECT_TRUE(document.setContent(report, &error)) << qPrintable(error) << "\n" << qPrintable(report);
    }

    Testing::TestRoot root_;
    Testing::TimeZone zone_{Berlin};
};

BaseStationEntry LteStay()
{
    BaseStationEntry entry;
    entry.EntryTime = DateTime(May14);
    entry.ExitTime = DateTime(May14 + 600);
    entry.IpAddress = "10.0.0.2";
    entry.NetworkTechnology = Network::NETWORK_TECHNOLOGY_Lte;
    entry.MeasurementsCount = {20, 0};
    entry.SignalStrengthSum = {-1510, 0};
    entry.SignalQualitySum = {200, 0};
    entry.ReferenceSignalStrengthSum = {-1900, 0};
    entry.ReferenceSignalQualitySum = {-150.0, 0};
    entry.TransmitPowerSum = {469.0, 0};
    entry.SignalStrengthMax = {-71, 127};
    entry.SignalStrengthMin = {-80, 127};
    entry.SignalQualityMax = {12, 127};
    entry.SignalQualityMin = {8, 127};
    entry.ReferenceSignalStrengthMax = {-90, 127};
    entry.ReferenceSignalStrengthMin = {-100, 127};
    entry.ReferenceSignalQualityMax = {-7.5, 127.0};
    entry.ReferenceSignalQualityMin = {-8.25, 127.0};
    entry.TransmitPowerMax = {23.456789, 44.0};
    entry.TransmitPowerMin = {22.0, 44.0};
    entry.IncomingSpeedMax = {2048, 0};
    entry.OutgoingSpeedMax = {512, 0};
    entry.PingRttMax = {48, 65535};
    entry.PingRttMin = {20, 65535};
    entry.SignalStrengthOnIncomingSpeedMax = {-72, 127};
    entry.SignalQualityOnIncomingSpeedMax = {11, 127};
    entry.ReferenceSignalStrengthOnIncomingSpeedMax = {-91, 127};
    entry.ReferenceSignalQualityOnIncomingSpeedMax = {-7.0, 127.0};
    entry.TransmitPowerOnIncomingSpeedMax = {23.0, 44.0};
    entry.PingCount = {3, 0};
    entry.PingRttSum = {100, 0};
    entry.ServiceMeterValid = {false, true};
    entry.ServiceMeterServiceLevel = {0, 3};
    entry.ServiceMeterEstimatedIncomingSpeed = {0, 4096};
    entry.ServiceMeterCinrMin = {0, -3};
    entry.ServiceMeterCinrMax = {0, 25};
    entry.ServiceMeterUtilizationRate = {0, 40};
    entry.BytesReceivedOnStart = {5000000000LL, 5000001000LL};
    entry.BytesSentOnStart = {0, 10};
    entry.BytesReceivedOnStop = {5000001000LL, 5000002000LL};
    entry.BytesSentOnStop = {10, 20};
    return entry;
}

// One user, one LTE modem with one stay, one discarding and two attempts.
ServiceRawStatistics HandMade()
{
    ServiceRawStatistics statistics;
    AgentRawStatistics& user = statistics.Users["S-1-5-21"];
    user.Init("user-installation", "en");
    user.ButtonClicks_MainWindow_Scan = 4;
    user.MenuItemClicks_MainMenu_Exit = 1;
    user.OpenTicks_MainWindow = 59999;
    user.OpenTicks_AboutTab = 4294967295u;
    statistics.FailedStatisticsSendingsCount = 2;

    DeviceRawStatistics& device = statistics.Devices["modem-1"];
    device.NetworkTechnologies = Network::NETWORK_TECHNOLOGY_Lte | Network::NETWORK_TECHNOLOGY_3g;
    device.ModelName = "E3372 <LTE> & more";
    device.DriverVersion = "1.0";
    device.FirmwareVersion = QString("21.110") + QChar(0x01);
    device.FailedScanningsCount = 1;
    device.SucceededScanningsCount = 7;
    device.FailedConnectionsCount = 1;
    device.ConnectedMilliseconds = 1999;
    device.DisconnectedMilliseconds = 999;
    device.PermissionDeniedMilliseconds = 0;
    device.BaseStations["0A:0B:0C:0D:0E:0F"].Entries << LteStay();

    ServiceMeterRawStatistics discarding;
    discarding.Bsid = "0A:0B:0C:0D:0E:0F";
    discarding.OccurredTime = DateTime(May14 + 300);
    discarding.ConnectedTime = System::TimeSpan(120);
    discarding.Rssi = -70;
    discarding.Cinr = 12;
    discarding.TxPwr = 23.456789;
    discarding.ULSpeed = 512;
    discarding.DLSpeed = 2048;
    discarding.ULSpeedMax = 1024;
    discarding.DLSpeedMax = 4096;
    discarding.ServiceLevel = 3;
    discarding.DLSpeedEstimated = 2000;
    discarding.CinrMinDl = -3;
    discarding.CinrMaxDl = 25;
    discarding.UtilRateDl = 40;
    discarding.TableVersion = 7;
    device.ServiceMeterDiscardings << discarding;

    NetworkEntry failed;
    failed.NetworkTechnology = Network::NETWORK_TECHNOLOGY_Lte;
    failed.Bsid = "0A:0B:0C:0D:0E:0F";
    failed.Timestamp = DateTime(May14 - 60);
    failed.Result = false;
    failed.Reason = "PDP <rejected> & retried";
    NetworkEntry connected = failed;
    connected.Timestamp = DateTime(May14);
    connected.Result = true;
    connected.Reason.clear();
    device.NetworkEntries << failed << connected;
    return statistics;
}

} // namespace

TEST_F(StatisticsReportTest, AHandMadePeriodGivesTheWholeDocument)
{
    System::Settings::SetGlobalBoolean("AutoConnect", false);
    char const* const golden = R"(<StatisticsReport>
<ReportVersion>2.2</ReportVersion>
<ReportTag>VLT2.3.5</ReportTag>
<ReportDate>2013-05-14</ReportDate>
<MachineId>%1</MachineId>
<InstallationId>%2</InstallationId>
%3<ProductVersion>2.3.5.6606</ProductVersion>
<ProductCode>VLT</ProductCode>
<AutoConnect>0</AutoConnect>
<SilentUpdate>1</SilentUpdate>
<LedTurnedOn>1</LedTurnedOn>
<DaysFromFirstStart>%4</DaysFromFirstStart>
<FailedStatisticsSendingsCount>2</FailedStatisticsSendingsCount>
<MetricsInterval>300</MetricsInterval>
<Users>
<User>
<UserSid>S-1-5-21</UserSid>
<UserInstallationId>user-installation</UserInstallationId>
<CurrentLanguage>en</CurrentLanguage>
<OpenCount_MainWindowFromShortcut>0</OpenCount_MainWindowFromShortcut>
<OpenCount_MainWindowFromTrayIcon>0</OpenCount_MainWindowFromTrayIcon>
<ButtonClicks_MainWindow>
<DeviceOff>0</DeviceOff>
<DeviceOn>0</DeviceOn>
<WifiOff>0</WifiOff>
<WifiOn>0</WifiOn>
<Scan>4</Scan>
<ConnectFromReadyToConnect>0</ConnectFromReadyToConnect>
<ConnectFromAutoconnect>0</ConnectFromAutoconnect>
<StartService>0</StartService>
<Activation>0</Activation>
<SelfCare>0</SelfCare>
<Settings>0</Settings>
</ButtonClicks_MainWindow>
<ButtonClicks_WelcomeWindow>
<SelfCare>0</SelfCare>
<Register>0</Register>
<CheckCoverage>0</CheckCoverage>
</ButtonClicks_WelcomeWindow>
<MenuItemClicks_MainMenu>
<Open>0</Open>
<Settings>0</Settings>
<SelfCare>0</SelfCare>
<WimaxOff>0</WimaxOff>
<WimaxOn>0</WimaxOn>
<WifiOn>0</WifiOn>
<WifiWimaxOff>0</WifiWimaxOff>
<Exit>1</Exit>
</MenuItemClicks_MainMenu>
<OpenSeconds_MainWindow>59</OpenSeconds_MainWindow>
<OpenSeconds_NetworkTab>0</OpenSeconds_NetworkTab>
<OpenSeconds_SettingsTab>0</OpenSeconds_SettingsTab>
<OpenSeconds_AboutTab>4294967</OpenSeconds_AboutTab>
</User>
</Users>
<Devices>
<Device>
<NetworkTechnologies>
<NetworkTechnology>LTE</NetworkTechnology>
<NetworkTechnology>3G</NetworkTechnology>
</NetworkTechnologies>
<DeviceId>modem-1</DeviceId>
<ModelName>E3372 &lt;LTE&gt; &amp; more</ModelName>
<DriverVersion>1.0</DriverVersion>
<FirmwareVersion>21.110</FirmwareVersion>
<FailedScanningsCount>1</FailedScanningsCount>
<SucceededScanningsCount>7</SucceededScanningsCount>
<FailedConnectionsCount>1</FailedConnectionsCount>
<ConnectedSeconds>1</ConnectedSeconds>
<DisconnectedSeconds>0</DisconnectedSeconds>
<PermissionDeniedSeconds>0</PermissionDeniedSeconds>
<BaseStations>
<BaseStation>
<Bsid>0A:0B:0C:0D:0E:0F</Bsid>
<Entries>
<Entry>
<EntryTime>2013-05-14T08:30:00.0000000Z</EntryTime>
<ExitTime>2013-05-14T08:40:00.0000000Z</ExitTime>
<IPAddr>10.0.0.2</IPAddr>
<NetworkTechnology>LTE</NetworkTechnology>
<SignalStrengthMax>-71,</SignalStrengthMax>
<SignalStrengthMin>-80,</SignalStrengthMin>
<SignalStrengthAvg>-75.5,</SignalStrengthAvg>
<SignalQualityMax>12,</SignalQualityMax>
<SignalQualityMin>8,</SignalQualityMin>
<SignalQualityAvg>10,</SignalQualityAvg>
<ReferenceSignalStrengthMax>-90,</ReferenceSignalStrengthMax>
<ReferenceSignalStrengthMin>-100,</ReferenceSignalStrengthMin>
<ReferenceSignalStrengthAvg>-95,</ReferenceSignalStrengthAvg>
<ReferenceSignalQualityMax>-7.5,</ReferenceSignalQualityMax>
<ReferenceSignalQualityMin>-8.25,</ReferenceSignalQualityMin>
<ReferenceSignalQualityAvg>-7.5,</ReferenceSignalQualityAvg>
<TxPwrMax>23.4568,</TxPwrMax>
<TxPwrMin>22,</TxPwrMin>
<TxPwrAvg>23.45,</TxPwrAvg>
<PingRTTMax>48,</PingRTTMax>
<PingRTTMin>20,</PingRTTMin>
<PingRTTAvg>33.3333,</PingRTTAvg>
<ULSpeedMax>512,0</ULSpeedMax>
<DLSpeedMax>2048,0</DLSpeedMax>
<SignalStrengthOnDLSpeedMax>-72,</SignalStrengthOnDLSpeedMax>
<SignalQualityOnDLSpeedMax>11,</SignalQualityOnDLSpeedMax>
<ReferenceSignalStrengthOnDLSpeedMax>-91,</ReferenceSignalStrengthOnDLSpeedMax>
<ReferenceSignalQualityOnDLSpeedMax>-7,</ReferenceSignalQualityOnDLSpeedMax>
<TxPwrOnDLSpeedMax>23,</TxPwrOnDLSpeedMax>
<SM_ServiceLevel>,3</SM_ServiceLevel>
<SM_EstimatedSpeedDl>,4096</SM_EstimatedSpeedDl>
<SM_CinrMinDl>,-3</SM_CinrMinDl>
<SM_CinrMaxDl>,25</SM_CinrMaxDl>
<SM_UtilRateDl>,40</SM_UtilRateDl>
<BytesReceivedOnStart>5000000000,5000001000</BytesReceivedOnStart>
<BytesSentOnStart>0,10</BytesSentOnStart>
<BytesReceivedOnStop>5000001000,5000002000</BytesReceivedOnStop>
<BytesSentOnStop>10,20</BytesSentOnStop>
</Entry>
</Entries>
</BaseStation>
</BaseStations>
<ServiceMeterDiscardings>
<Discarding>
<Bsid>0A:0B:0C:0D:0E:0F</Bsid>
<OccurredTime>2013-05-14T10:35:00.0000000+02:00</OccurredTime>
<ConnectedSeconds>120</ConnectedSeconds>
<Rssi>-70</Rssi>
<Cinr>12</Cinr>
<TxPwr>23.4568</TxPwr>
<ULSpeed>512</ULSpeed>
<DLSpeed>2048</DLSpeed>
<ULSpeedMax>1024</ULSpeedMax>
<DLSpeedMax>4096</DLSpeedMax>
<ServiceLevel>3</ServiceLevel>
<DLSpeedEstimated>2000</DLSpeedEstimated>
<CinrMinDl>-3</CinrMinDl>
<CinrMaxDl>25</CinrMaxDl>
<UtilRateDl>40</UtilRateDl>
<TableVersion>7</TableVersion>
</Discarding>
</ServiceMeterDiscardings>
<NetworkEntries>
<NetworkEntry>
<NetworkTechnology>LTE</NetworkTechnology>
<Bsid>0A:0B:0C:0D:0E:0F</Bsid>
<Timestamp>2013-05-14T10:29:00.0000000+02:00</Timestamp>
<Result>False</Result>
<Reason>PDP &lt;rejected&gt; &amp; retried</Reason>
</NetworkEntry>
<NetworkEntry>
<NetworkTechnology>LTE</NetworkTechnology>
<Bsid>0A:0B:0C:0D:0E:0F</Bsid>
<Timestamp>2013-05-14T10:30:00.0000000+02:00</Timestamp>
<Result>True</Result>
<Reason/>
</NetworkEntry>
</NetworkEntries>
</Device>
</Devices>
</StatisticsReport>
)";
    System::StringBuilder osData;
    Statistics::ReportDocument document{osData, QString()};
    System::Version const os = System::Environment::GetOperatingSystemVersion();
    Statistics::ReportElement::WriteText(
        document, "OSVersion", QString("%1.%2.%3").arg(os.GetMajor()).arg(os.GetMinor()).arg(os.GetBuild()));
    Statistics::ReportElement::WriteNumber(document, "OSBitness", 64);
    Statistics::ReportElement::WriteText(document, "OSType", "Linux");
    Statistics::ReportElement::WriteText(document, "ComputerManufacturer",
                                         System::Environment::GetComputerManufacturer());
    Statistics::ReportElement::WriteText(document, "ComputerModel", System::Environment::GetComputerModel());

    QString const report = Report(HandMade());
    EXPECT_EQ(report, QString(golden)
                          .arg(ServiceSettings::GetMachineId(), ServiceSettings::GetInstallationId(), osData.ToString())
                          .arg(ServiceSettings::GetDaysFromFirstStart()));
    ExpectWellFormed(report);
}

TEST_F(StatisticsReportTest, EmptyPartsCollapseAndOptionalElementsStayOut)
{
    ServiceRawStatistics statistics;
    DeviceRawStatistics& device = statistics.Devices["wifi"];
    device.IsEmulated = true;
    device.BaseStations[""].Entries << BaseStationEntry();
    BaseStationEntry threeG = LteStay();
    threeG.NetworkTechnology = Network::NETWORK_TECHNOLOGY_3g;
    threeG.SignalStrengthOnIncomingSpeedMax.clear();
    threeG.ServiceMeterValid = {false, false};
    statistics.Devices["modem"].BaseStations["B"].Entries << threeG;
    statistics.Devices["modem"].BaseStations["a"];
    statistics.Devices["modem"].BaseStations["A1"];

    QString const report = Report(statistics);
    ExpectWellFormed(report);
    EXPECT_TRUE(report.contains("<MetricsInterval>300</MetricsInterval>\n<Users/>\n"));
    QString const wifi = Section(report.mid(report.indexOf("<DeviceId>wifi")), "BaseStations");
    EXPECT_TRUE(report.contains("<NetworkTechnologies/>\n<DeviceId>wifi</DeviceId>"));
    EXPECT_TRUE(report.contains("<FirmwareVersion/>\n<IsEmulated>1</IsEmulated>\n<FailedScanningsCount>"));
    EXPECT_EQ(report.count("<IsEmulated>"), 1);
    EXPECT_TRUE(wifi.contains("<Bsid/>\n<Entries>\n<Entry>\n"));
    // An entry whose lists are all empty: every list in short form, no optional element.
    EXPECT_TRUE(wifi.contains("<NetworkTechnology/>\n<SignalStrengthMax/>\n"));
    EXPECT_TRUE(wifi.contains("<DLSpeedMax/>\n<BytesReceivedOnStart/>\n"));
    EXPECT_TRUE(report.contains("<ServiceMeterDiscardings/>\n<NetworkEntries/>\n</Device>"));

    QString const modem = Section(report, "Device");
    EXPECT_LT(modem.indexOf("<Bsid>A1</Bsid>"), modem.indexOf("<Bsid>B</Bsid>"));
    EXPECT_LT(modem.indexOf("<Bsid>B</Bsid>"), modem.indexOf("<Bsid>a</Bsid>"));
    EXPECT_TRUE(modem.contains("<Bsid>a</Bsid>\n<Entries/>\n"));
    EXPECT_TRUE(modem.contains("<NetworkTechnology>3G</NetworkTechnology>"));
    EXPECT_FALSE(modem.contains("ReferenceSignal"));
    EXPECT_FALSE(modem.contains("SignalStrengthOnDLSpeedMax"));
    EXPECT_TRUE(modem.contains("<SignalQualityOnDLSpeedMax>11,</SignalQualityOnDLSpeedMax>"));
    EXPECT_FALSE(modem.contains("SM_"));
    // No line begins with anything but its element's "<".
    for (QString const& line : report.split('\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(line.startsWith('<')) << qPrintable(line);
    EXPECT_TRUE(report.endsWith("</Devices>\n</StatisticsReport>\n"));
}

TEST_F(StatisticsReportTest, UsersAndDevicesFollowCodeUnitOrder)
{
    ServiceRawStatistics statistics;
    statistics.Users["b"];
    statistics.Users["B"];
    statistics.Devices["modem"];
    statistics.Devices["Modem"];
    QString const report = Report(statistics);
    EXPECT_LT(report.indexOf("<UserSid>B<"), report.indexOf("<UserSid>b<"));
    EXPECT_LT(report.indexOf("<DeviceId>Modem<"), report.indexOf("<DeviceId>modem<"));
}

TEST_F(StatisticsReportTest, AnUnknownTechnologyClosesTheOpenElementsAndAbandonsTheReport)
{
    ServiceRawStatistics statistics = HandMade();
    statistics.Devices["modem-1"].NetworkEntries[1].NetworkTechnology = static_cast<NETWORK_TECHNOLOGY>(3);
    System::StringBuilder report;
    EXPECT_THROW(
        ServiceStatisticsManager::CreateStatisticsReport(statistics, DateTime(true, 2013, 5, 14, 0, 0, 0), report),
        int);
    EXPECT_TRUE(report.ToString().endsWith("<NetworkEntry>\n<NetworkTechnology/>\n</NetworkEntry>\n"
                                           "</NetworkEntries>\n</Device>\n</Devices>\n</StatisticsReport>\n"));
    ExpectWellFormed(report);
}

TEST_F(StatisticsReportTest, TextValuesAreEscapedAndCleanedOfWhatXmlCannotHold)
{
    struct Case
    {
        QString value;
        QString written;
    } const cases[] = {
        {"a&b<c>", "a&amp;b&lt;c&gt;"},
        {"&amp;", "&amp;amp;"},
        {"say \"hi\" 'now'", "say \"hi\" 'now'"},
        {QString("tab\there\nline") + QChar(0x0B) + QChar(0x1F) + "end", "tab\there\nlineend"},
        // A non-character goes; a lone surrogate becomes the replacement character.
        {QString("Gr") + QChar(0xFC) + QChar(0xDF) + "e " + QChar(0xFFFE) + QChar(0xD800),
         QString("Gr") + QChar(0xFC) + QChar(0xDF) + "e " + QChar(0xFFFD)},
        {"MacBookPro8,1", "MacBookPro8,1"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(Statistics::ReportElement::Escape(c.value), c.written) << qPrintable(c.written);
}

TEST(ReportValueFormatTest, SeriesTexts)
{
    using namespace Statistics;
    struct Case
    {
        QString text;
        QString expected;
    } const cases[] = {
        {ValidatedArrayToString<signed char>({-70, 127, -68}, 127), "-70,,-68"},
        {ValidatedArrayToString<signed char>({127}, 127), ""},
        {ValidatedArrayToString<signed char>({127, 127}, 127), ","},
        {ValidatedArrayToString<short>({-105, 127}, 127), "-105,"},
        {ValidatedArrayToString<double>({23.5, 44.0}, 44.0), "23.5,"},
        {ValidatedArrayToString<double>({std::numeric_limits<double>::quiet_NaN()}, 44.0), "nan"},
        {ValidatedArrayToString<unsigned short>({65535, 20}, 65535), ",20"},
        {ArrayToString<unsigned short>({65535, 20}), "65535,20"},
        {ArrayToString<long long>({-1, 8589934592LL}), "-1,8589934592"},
        {ValidatedArrayToString<unsigned char>({5, 7, 9}, QVector<bool>{true, false, true}), "5,,9"},
        {ValidatedArrayToString<unsigned char>({5, 7, 9}, QVector<bool>{true, false}), ""},
        {ValidatedArrayToString<signed char>({-3, 4}, QVector<bool>{true, true}), "-3,4"},
        {DividedArraysToString<int>({-214, 10, 7}, {3, 0, 7}), "-71.3333,,1"},
        {DividedArraysToString<int>({5}, {1, 1}), ""},
        {DividedArraysToString<unsigned int>({3000000000u}, {1}), "3e+09"},
        {DividedArraysToString<double>({1.0}, {3}), "0.333333"},
        {ValidatedArrayToString<double>({1234567.0, 0.00001, 23.0}, 44.0), "1.23457e+06,1e-05,23"},
        {ArrayToString<long long>({}), ""},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.text, c.expected);
}

TEST(ReportValueFormatTest, TechnologyNames)
{
    using Statistics::GetNetworkTechnologyName;
    QStringList names;
    for (int flag : {0, 1, 2, 4, 8, 16, 32, 64})
        names << GetNetworkTechnologyName(static_cast<NETWORK_TECHNOLOGY>(flag));
    EXPECT_EQ(names, QStringList({"", "WiMAX", "LTE", "2G", "3G", "CDMA2000", "Wi-Fi", "Ethernet"}));
    for (int unknown : {3, 128, -1})
        EXPECT_THROW(GetNetworkTechnologyName(static_cast<NETWORK_TECHNOLOGY>(unknown)), int);
}

TEST_F(StatisticsReportTest, AnUpdateEventGivesItsReportWithTheValuesInKeyOrder)
{
    QVariantMap const item = {{"Id", "core"}, {"IsNew", true}, {"Version", "2.3.5.6607"}};
    QVariantMap const values = {
        {"b", 1},
        {"A", 2},
        {"a", "x&y<z"},
        {"Items", QVariantList{QVariantMap{{"Item", item}}, 7, QVariantMap{{"Item", QVariantMap()}}}},
        {"Empty", QVariantList{7}},
    };
    System::StringBuilder report;
    ServiceStatisticsManager::CreateUpdateStatisticsReport("LocalRegistryChange", values, DateTime(May14), report);
    EXPECT_EQ(report.ToString(), QString(R"(<UpdateStatisticsReport>
 <ReportTime>2013-05-14T10:30:00.0000000+02:00</ReportTime>
 <MachineId>%1</MachineId>
 <InstallationId>%2</InstallationId>
 <ProductVersion>2.3.5.6606</ProductVersion>
 <LocalRegistryChangeProperties>
  <A>2</A>
  <Empty/>
  <Items>
   <Item>
    <Id>core</Id>
    <IsNew>true</IsNew>
    <Version>2.3.5.6607</Version>
   </Item>
   <Item/>
  </Items>
  <a>x&amp;y&lt;z</a>
  <b>1</b>
 </LocalRegistryChangeProperties>
</UpdateStatisticsReport>
)").arg(ServiceSettings::GetMachineId(), ServiceSettings::GetInstallationId()));
    ExpectWellFormed(report);

    ServiceStatisticsManager::CreateUpdateStatisticsReport("UpdateCheck", QVariantMap(), DateTime(May14), report);
    EXPECT_TRUE(report.ToString().endsWith(" <UpdateCheckProperties/>\n</UpdateStatisticsReport>\n"));
}

TEST_F(StatisticsReportTest, AnUpdateEventLeavesAFileNamedByItsReportTime)
{
    qint64 const at = DateTime(true, 2014, 3, 5, 14, 7, 9).GetSeconds();
    static qint64 now;
    now = at;
    System::DateTime::SetNowSource([] { return now; });
    ServiceStatisticsManager::ProcessUpdateStatisticsEvent("UpdateCheck", {{"Result", 0}});
    System::DateTime::SetNowSource(nullptr);
    QStringList const files = QDir(ServiceStatisticsManager::GetUpdateStatDir()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.first().startsWith("2014-03-05_140709_")) << qPrintable(files.first());
    QByteArray const text = ServiceStatisticsManager::ScrambleReportBytes(
        ServiceStatisticsManager::DeserializeChecksummedFile(ServiceStatisticsManager::GetUpdateStatDir() + "/" +
                                                             files.first()));
    EXPECT_TRUE(text.contains("<ReportTime>2014-03-05T14:07:09.0000000+01:00</ReportTime>")) << text.constData();
}
