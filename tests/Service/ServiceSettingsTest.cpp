/*
 * Checks the service's settings against stored files: values go in through a setter or straight
 * through Settings, come back through the typed getters, and the text of the file shows the name,
 * type and domain they were kept under. A table with one case for a key drives the tests of
 * defaults, round trips and a damaged file, while the rest take up thresholds, ids, the first
 * start time, server addresses and data left by an earlier version. The stored files, the clock
 * source and the umask are shared by the whole process, so the clock and the umask are put back
 * after use. ServiceSettings::InitializeSettings also does the clean-up at the start, which is why
 * several tests lay down old data first and then call it again.
 */
#include "Service/ServiceSettings.h"

#include "Basis/System/RegistryUtils.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/Settings.h"
#include "Service/ServerConfiguration.h"
#include "tests/support/CaseName.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace ServiceSettingsTesting {

using namespace Zorv;
using namespace Zorv::Testing;
using System::DateTime;
using System::Settings;

// Reads the file afresh on each call, so it shows what has been written out and not what a getter
// answers. A file that can't be opened gives an empty string, so a check that some text is absent
// passes for a missing file too.
QString ServiceFileText(char const* domain = ServiceSettings::DOMAIN)
{
    QFile file(System::RegistryUtils::GetGlobalFilePath(domain));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// One key: its stored name and type tag, its typed getter (as a variant),
// a writer of a sample value (through the setter where there is one), the
// two values expected and the domain that stores it.
struct KeyCase
{
    // Must be the exact name in the file, with any model or subscriber suffix, since the
    // round-trip test searches the text for it.
    char const* key;
    char const* type;
    std::function<QVariant()> get;
    std::function<void()> writeSample;
    QVariant defaultValue;
    QVariant sample;
    // The macros below leave this out and so get the shared domain; only the cases of subscriber
    // identities name the other one.
    char const* domain = ServiceSettings::DOMAIN;
};

// Turns a date into its count of seconds, so that dates go through the same QVariant comparison as
// the other keys and can be set against a plain number such as Never.
QVariant Seconds(DateTime const& time)
{
    return QVariant(time.GetSeconds());
}

DateTime const SampleTime(1700000000);
// The value a date getter is expected to give while nothing is stored under its key.
qint64 const Never = DateTime::MinValueSeconds;

// The name is pasted into Is... and Set..., while the key is given apart because the two can
// differ, as with StatisticsEnabled, stored as STCEnabled. The sample is the opposite of the
// default, so a getter that ignored the stored value would fail.
#define ZORV_BOOLEAN_RW(name, key, def)                                                                \
    KeyCase{key, "bool", [] { return QVariant(ServiceSettings::Is##name()); },                         \
            [] { ServiceSettings::Set##name(!(def)); }, QVariant(def), QVariant(!(def))}
// For a flag without a setter in this table: the sample is written by its stored name through
// Settings. A key misspelt here would leave the getter at its default and fail the case.
#define ZORV_BOOLEAN_R(name, key, def)                                                                 \
    KeyCase{key, "bool", [] { return QVariant(ServiceSettings::Is##name()); },                         \
            [] { Settings::SetGlobalBoolean(key, !(def)); }, QVariant(def), QVariant(!(def))}
// The default is cast to uint32_t so that 30000 and 4294967295u both become unsigned variants,
// like the sample 7u. The sample must differ from each default in the table, or reading it back
// would prove nothing.
#define ZORV_DWORD_R(name, key, def)                                                                   \
    KeyCase{key, "dword", [] { return QVariant(ServiceSettings::Get##name()); },                       \
            [] { Settings::SetGlobalDword(key, 7); }, QVariant(uint32_t(def)), QVariant(7u)}
// The sample holds an equals sign, a line break and a letter outside ASCII. The file keeps one
// key=type:value entry to a line, so such a text comes back whole only if the store guards its own
// separators and keeps the encoding.
#define ZORV_STRING_RW(name, key)                                                                      \
    KeyCase{key, "string", [] { return QVariant(ServiceSettings::Get##name()); },                      \
            [] { ServiceSettings::Set##name("t=1\nü"); }, QVariant(QString()), QVariant(QString("t=1\nü"))}
#define ZORV_STRING_R(name, key)                                                                       \
    KeyCase{key, "string", [] { return QVariant(ServiceSettings::Get##name()); },                      \
            [] { Settings::SetGlobalString(key, "https://127.0.0.1:1/"); }, QVariant(QString()),       \
            QVariant(QString("https://127.0.0.1:1/"))}
// SampleTime is at namespace scope, so the lambdas can use it with no capture; a local variable
// would not compile here.
#define ZORV_TIME_RW(name, key)                                                                        \
    KeyCase{key, "qword", [] { return Seconds(ServiceSettings::Get##name()); },                        \
            [] { ServiceSettings::Set##name(SampleTime); }, QVariant(Never), Seconds(SampleTime)}
// The stored key is the name itself, taken with #name. The sample 5000000001 is above the 32-bit
// limit of 4294967295, so a counter cut to 32 bits on its way would come back as 705032705 and
// fail.
#define ZORV_COUNTER(name)                                                                             \
    KeyCase{#name, "qword", [] { return QVariant(qint64(ServiceSettings::Get##name())); },             \
            [] { ServiceSettings::Set##name(5000000001); }, QVariant(qint64(0)), QVariant(qint64(5000000001))}
// Makes six counters, received and sent for a day, a month and a year. An empty argument gives
// TotalBytesReceivedToday, and Wifi gives WifiTotalBytesReceivedToday. The pasting is done before
// ZORV_COUNTER is expanded, so its #name sees the finished name.
#define ZORV_TRAFFIC(link)                                                                             \
    ZORV_COUNTER(link##TotalBytesReceivedToday), ZORV_COUNTER(link##TotalBytesSentToday),             \
        ZORV_COUNTER(link##TotalBytesReceivedThisMonth), ZORV_COUNTER(link##TotalBytesSentThisMonth), \
        ZORV_COUNTER(link##TotalBytesReceivedThisYear), ZORV_COUNTER(link##TotalBytesSentThisYear)

// The key names in the table spell out this model and the subscriber number below it as literals,
// so a change to either value must be made in those strings as well.
QString const Model = "intel_5150";
QString const Imsi = "250011234567890";

// Builds the table anew for each caller. A new setting needs a case here to be covered by the
// tests of defaults, round trips and the damaged file; its default is written out by hand, so a
// changed default in the service shows up as a failure.
std::vector<KeyCase> AllKeys()
{
    return {
        ZORV_BOOLEAN_R(AssertEnabled, "AssertEnabled", false),
        ZORV_BOOLEAN_R(LogEnabled, "LogEnabled", false),
        ZORV_BOOLEAN_R(SupplicantLogEnabled, "SupplicantLogEnabled", false),
        ZORV_BOOLEAN_R(PollingLogEnabled, "PollingLogEnabled", false),
        ZORV_BOOLEAN_R(DeviceStatusLogEnabled, "DeviceStatusLogEnabled", false),
        ZORV_BOOLEAN_R(EmulationEnabled, "EmulationEnabled", false),
        ZORV_BOOLEAN_R(StatisticsEnabled, "STCEnabled", true),
        ZORV_BOOLEAN_RW(AutoConnect, "AutoConnect", false),
        ZORV_BOOLEAN_RW(SilentUpdate, "SilentUpdate", true),
        ZORV_BOOLEAN_RW(LedTurnedOn, "LedTurnedOn", true),
        ZORV_BOOLEAN_RW(PreferWifi, "PreferWifi", false),
        ZORV_BOOLEAN_RW(ServiceMeterEnabled, "ServiceMeterEnabled", true),
        ZORV_BOOLEAN_RW(LastUpdateCheckFailed, "LastUpdateCheckFailed", false),
        ZORV_BOOLEAN_RW(DownloadFolderCleanAllowed, "DownloadFolderCleanAllowed", false),
        ZORV_BOOLEAN_RW(LastCheckUpdateAvailable, "LastCheckUpdateAvailable", false),
        ZORV_BOOLEAN_RW(StartWimaxOnStartup, "StartWimaxOnStartup", false),
        ZORV_DWORD_R(StatPathID, "StatPathID", 4294967295u),
        ZORV_DWORD_R(RawStatisticsFlushInterval, "RawStatisticsFlushInterval", 30000),
        ZORV_DWORD_R(UpdatePathID, "UpdatePathID", 4294967295u),
        KeyCase{"UpdateDownloadHosts", "string", [] { return QVariant(ServiceSettings::GetUpdateDownloadHosts()); },
                [] { Settings::SetGlobalString("UpdateDownloadHosts", "cdn.example"); }, QVariant(QString()),
                QVariant(QString("cdn.example"))},
        ZORV_DWORD_R(UpdateCheckIntervalAfterSuccess, "UpdateCheckIntervalAfterSuccess", 86400),
        ZORV_DWORD_R(UpdateCheckIntervalAfterFailure, "UpdateCheckIntervalAfterFailure", 10800),
        ZORV_DWORD_R(UpdateTriggersInterval, "UpdateTriggersInterval", 60),
        ZORV_DWORD_R(UpdateCheckDelayMax, "UpdateCheckDelayMax", 21600),
        ZORV_BOOLEAN_R(BaseStationStatusEnabled, "BaseStationStatusEnabled", false),
        ZORV_BOOLEAN_R(NetworkStatusServerSupported, "NetworkStatusServerSupported", false),
        ZORV_STRING_R(DefaultNetworkStatusServerUrl, "DefaultNetworkStatusServerUrl"),
        ZORV_BOOLEAN_R(ThresholdServerSupported, "ThresholdServerSupported", false),
        ZORV_STRING_R(ThresholdServerUrl, "ThresholdServerUrl"),
        ZORV_STRING_R(TrustedServerCertificateFile, "TrustedServerCertificateFile"),
        ZORV_STRING_R(UpdateServerUrl, "UpdateServerUrl"),
        ZORV_STRING_R(StatisticsServerUrl, "StatisticsServerUrl"),
        KeyCase{"NetworkStatusServerUpdateInterval", "dword",
                [] { return QVariant(ServiceSettings::GetNetworkStatusServerUpdateInterval()); },
                [] { ServiceSettings::SetNetworkStatusServerUpdateInterval(45); }, QVariant(300u), QVariant(45u)},
        KeyCase{"LastCheckUpdateType", "dword", [] { return QVariant(int(ServiceSettings::GetLastCheckUpdateType())); },
                [] { ServiceSettings::SetLastCheckUpdateType(Update::UPDATE_TYPE(2)); }, QVariant(0), QVariant(2)},
        KeyCase{"LastCheckUpdateDeviceModel", "dword",
                [] { return QVariant(int(ServiceSettings::GetLastCheckUpdateDeviceModel())); },
                [] { ServiceSettings::SetLastCheckUpdateDeviceModel(Network::DEVICE_MODEL_Huawei); }, QVariant(0),
                QVariant(int(Network::DEVICE_MODEL_Huawei))},
        ZORV_STRING_RW(NetworkStatusServerUrl, "NetworkStatusServerUrl"),
        ZORV_STRING_RW(UpdateFileName, "UpdateFileName"),
        ZORV_STRING_RW(UpdateFileSet, "UpdateFileSet"),
        ZORV_STRING_RW(LastCheckUpdateOldVersion, "LastCheckUpdateOldVersion"),
        ZORV_STRING_RW(LastCheckUpdateNewVersion, "LastCheckUpdateNewVersion"),
        ZORV_TIME_RW(LastUpdateCheckTime, "LastUpdateCheckTime"),
        ZORV_TIME_RW(LastUpdateUserRejectedTime, "LastUpdateUserRejectedTime"),
        ZORV_TIME_RW(LastFirmwareUpdateUserRejectedTime, "LastFirmwareUpdateUserRejectedTime"),
        ZORV_TIME_RW(LastCheckUpdateAvailableTime, "LastCheckUpdateAvailableTime"),
        ZORV_TIME_RW(TrafficLastUpdateTime, "TrafficLastUpdateTime"),
        ZORV_TRAFFIC(),
        ZORV_TRAFFIC(Wifi),
        ZORV_TRAFFIC(Fixed),
        KeyCase{"WMin_intel_5150", "dword", [] { return QVariant(ServiceSettings::GetServiceMeterWMin(Model)); },
                [] { ServiceSettings::SetServiceMeterWMin(90, Model); }, QVariant(83u), QVariant(90u)},
        KeyCase{"WMax_intel_5150", "dword", [] { return QVariant(ServiceSettings::GetServiceMeterWMax(Model)); },
                [] { ServiceSettings::SetServiceMeterWMax(900, Model); }, QVariant(916u), QVariant(900u)},
        KeyCase{"ServiceMeterVersion_intel_5150", "dword",
                [] { return QVariant(ServiceSettings::GetServiceMeterVersion(Model)); },
                [] { ServiceSettings::SetServiceMeterVersion(3, Model); }, QVariant(0u), QVariant(3u)},
        KeyCase{"SignalQualitySpeedTable_intel_5150", "string",
                [] { return QVariant(ServiceSettings::GetSignalQualitySpeedTable(Model)); },
                [] { ServiceSettings::SetSignalQualitySpeedTable("1,1,5", Model); },
                QVariant(QString(ServiceSettings::DEFAULT_SIGNAL_QUALITY_SPEED_TABLE)), QVariant(QString("1,1,5"))},
        KeyCase{"SpeedLevelTable_intel_5150", "string",
                [] { return QVariant(ServiceSettings::GetSpeedLevelTable(Model)); },
                [] { ServiceSettings::SetSpeedLevelTable("0,1", Model); },
                QVariant(QString("0,64000,128000,512000,5000000")), QVariant(QString("0,1"))},
        KeyCase{"DeviceLastPlugTime_intel_5150", "qword",
                [] { return Seconds(ServiceSettings::GetDeviceLastPlugTime(Model)); },
                [] { ServiceSettings::SetDeviceLastPlugTime(SampleTime, Model); }, QVariant(Never), Seconds(SampleTime)},
        KeyCase{"PhoneNumbers_250011234567890", "string", [] { return QVariant(ServiceSettings::GetPhoneNumber(Imsi)); },
                [] { ServiceSettings::SetPhoneNumber(Imsi, "+79001234567"); }, QVariant(QString()),
                QVariant(QString("+79001234567")), ServiceSettings::IDENTITIES_DOMAIN},
        KeyCase{"PhoneNumbers_250011234567890_LastUpdateTime", "qword",
                [] { return Seconds(ServiceSettings::GetPhoneNumberLastUpdateTime(Imsi)); },
                [] { ServiceSettings::SetPhoneNumberLastUpdateTime(Imsi, SampleTime); }, QVariant(Never),
                Seconds(SampleTime), ServiceSettings::IDENTITIES_DOMAIN},
        KeyCase{"TargetingCache_cached_imsi", "string",
                [] { return QVariant(ServiceSettings::GetCachedTargetingParameter("cached_imsi")); },
                [] { ServiceSettings::SetCachedTargetingParameter("cached_imsi", Imsi); }, QVariant(QString()),
                QVariant(Imsi), ServiceSettings::IDENTITIES_DOMAIN},
    };
}

// Tests on this fixture begin with the settings initialised, and those that need a special
// starting state write it themselves and initialise again. The tests of defaults count on a store
// that holds none of the sample values when they begin.
class ServiceSettingsTest : public testing::Test
{
protected:
    void SetUp() override { ServiceSettings::InitializeSettings(); }
    // Takes out any clock source a test put in; otherwise a fixed time would reach later tests in
    // the same process.
    void TearDown() override { DateTime::SetNowSource(nullptr); }
};

TEST_F(ServiceSettingsTest, EveryKeyReadsItsDefaultThenItsStoredValueUnderItsOwnNameAndType)
{
    std::vector<KeyCase> const keys = AllKeys();
    // Reads the whole table before the first write, so no default can be coloured by a sample
    // stored for another key.
    for (KeyCase const& key : keys)
        EXPECT_EQ(key.get(), key.defaultValue) << key.key;
    for (KeyCase const& key : keys)
    {
        key.writeSample();
        EXPECT_EQ(key.get(), key.sample) << key.key;
        // The match is tied to the start of the file or of a line, because some keys end with
        // another key's name: LogEnabled would otherwise be found inside SupplicantLogEnabled. The
        // key is escaped so that it is matched as plain text.
        QRegularExpression const line(QString("(^|\\n)") + QRegularExpression::escape(key.key) + "=" + key.type + ":");
        EXPECT_TRUE(ServiceFileText(key.domain).contains(line)) << key.key << " as " << key.type;
    }
}

// The agents of every user read the shared domain: the subscriber's
// identities are in a file of the service's alone, whatever the umask, and
// what an earlier version left in the shared file moves there at the start.
TEST_F(ServiceSettingsTest, IdentitiesLiveInAFileOnlyTheServiceReads)
{
    QString const earlierNumber = "+79009990000";
    // Puts the identities into the shared domain, where the second initialisation has to find
    // them. The first argument is the group and the second the name within it, which the
    // identities domain shows joined, as in TargetingCache_cached_imsi.
    Settings::SetGlobalString("TargetingCache", "cached_imsi", Imsi);
    Settings::SetGlobalString("TargetingCache", "cached_iccid", "89490200001234567890");
    Settings::SetGlobalString("PhoneNumbers", Imsi, earlierNumber);
    Settings::SetGlobalBoolean("AutoConnect", true);
    // A number the service stored since wins over the earlier version's copy.
    ServiceSettings::SetPhoneNumber(Imsi, "+79001234567");
    // A umask of 0 takes no permission bits away, so the 0600 expected below can't be owed to the
    // caller's mask. It covers both the move at the start and an ordinary write after it, and is
    // put back at once because it holds for the whole process.
    mode_t const savedMask = ::umask(0);
    ServiceSettings::InitializeSettings();
    ServiceSettings::SetCachedTargetingParameter("cached_imei", "356938035643809");
    ::umask(savedMask);

    QString const shared = ServiceFileText();
    // The bare number is searched for as well, so a copy left under some other key would also be
    // caught.
    EXPECT_FALSE(shared.contains("TargetingCache") || shared.contains("PhoneNumbers") || shared.contains(Imsi))
        << shared.toStdString();
    // Shows that the move took only the identities and that the text checked above really came
    // from a file, not from a failed read.
    EXPECT_TRUE(shared.contains("AutoConnect=bool:true"));
    EXPECT_EQ(ServiceSettings::GetCachedTargetingParameter("cached_imsi"), Imsi);
    EXPECT_EQ(ServiceSettings::GetCachedTargetingParameter("cached_iccid"), "89490200001234567890");
    EXPECT_EQ(ServiceSettings::GetCachedTargetingParameter("cached_imei"), "356938035643809");
    // Both files held a number for this subscriber. The answer must be the one set through
    // ServiceSettings, not +79009990000 from the shared file.
    EXPECT_EQ(ServiceSettings::GetPhoneNumber(Imsi), "+79001234567");

    QString const identities = System::RegistryUtils::GetGlobalFilePath(ServiceSettings::IDENTITIES_DOMAIN);
    EXPECT_EQ(ModeOf(identities), 0600u);
    EXPECT_EQ(ModeOf(System::RegistryUtils::GetGlobalFilePath(ServiceSettings::DOMAIN)), 0644u);
    // Opens the root folder to other users, so that the child can get as far as the files. Without
    // it a refusal could come from the folder and would say nothing about the mode of the
    // identities file.
    ASSERT_EQ(::chmod(QFile::encodeName(System::RuntimePaths::GetRoot()).constData(), 0755), 0);
    // The child's exit code tells the outcomes apart: 2 when it could not change user, 3 when it
    // could not read even the shared file, 1 when it could read the identities, and 0 for the
    // wanted result. Reading the shared file first proves that the path is open, so the refusal
    // that follows belongs to the identities file itself.
    ForkedChild nobody([&](ChildChannel&) {
        if (!DropToNobody())
            return 2;
        QFile sharedFile(System::RegistryUtils::GetGlobalFilePath(ServiceSettings::DOMAIN));
        if (!sharedFile.open(QIODevice::ReadOnly))
            return 3;
        return QFile(identities).open(QIODevice::ReadOnly) ? 1 : 0;
    });
    EXPECT_EQ(nobody.Wait(60000), 0) << "another user reads the identities";
}

TEST_F(ServiceSettingsTest, DamagedPreferencesFileReadsAsDefaults)
{
    // The first line is well formed and would turn AutoConnect on by itself. The test expects
    // false for it all the same: one bad line makes the whole file count for nothing, instead of
    // leaving a mix of stored values and defaults.
    ASSERT_TRUE(WriteTestFile(System::RegistryUtils::GetGlobalFilePath(ServiceSettings::DOMAIN),
                              QByteArray("AutoConnect=bool:true\nnonsense without separator\n")));
    for (KeyCase const& key : AllKeys())
        EXPECT_EQ(key.get(), key.defaultValue) << key.key;
}

TEST_F(ServiceSettingsTest, UpdateTriggersIntervalOfZeroReadsAsOneSecond)
{
    // Zero is a stored value and not a missing one, so the default of 60 does not apply; the
    // getter raises it to 1.
    Settings::SetGlobalDword("UpdateTriggersInterval", 0);
    EXPECT_EQ(ServiceSettings::GetUpdateTriggersInterval(), 1u);
}

TEST_F(ServiceSettingsTest, FixedAnswersAndServerConfiguration)
{
    EXPECT_FALSE(ServiceSettings::IsIntelSupported() || ServiceSettings::IsBeceemSupported() ||
                 ServiceSettings::IsSamsungSupported() || ServiceSettings::IsWifiAllowWlan() ||
                 ServiceSettings::IsWifiAllowMuroc());
    // Nothing is stored yet, and the ServiceSettings getters for these two keys give an empty
    // string then. ServerConfiguration must therefore supply an address of its own, while the
    // network status and threshold servers have none and stay off.
    EXPECT_TRUE(ServerConfiguration::GetUpdateServerUrl().startsWith("https://"));
    EXPECT_TRUE(ServerConfiguration::GetUpdateServerUrl().endsWith("/"));
    EXPECT_TRUE(ServerConfiguration::GetStatisticsServerUrl().startsWith("https://"));
    EXPECT_TRUE(ServerConfiguration::GetStatisticsServerUrl().endsWith("/"));
    EXPECT_FALSE(ServerConfiguration::IsNetworkStatusServerSupported() || ServerConfiguration::IsThresholdServerSupported());
    EXPECT_TRUE(ServerConfiguration::GetDefaultNetworkStatusServerUrl().isEmpty());
    EXPECT_TRUE(ServerConfiguration::GetThresholdServerUrl().isEmpty());

    // Tests and scripts/launch point the servers at 127.0.0.1.
    Settings::SetGlobalString("StatisticsServerUrl", "https://127.0.0.1:9/");
    // A stored address takes the place of the built-in one as it stands. The threshold server has
    // its switch and its address under separate keys, so both are written.
    Settings::SetGlobalString("UpdateServerUrl", "https://127.0.0.1:8/");
    Settings::SetGlobalBoolean("ThresholdServerSupported", true);
    Settings::SetGlobalString("ThresholdServerUrl", "https://127.0.0.1:7/");
    EXPECT_EQ(ServerConfiguration::GetStatisticsServerUrl(), "https://127.0.0.1:9/");
    EXPECT_EQ(ServerConfiguration::GetUpdateServerUrl(), "https://127.0.0.1:8/");
    EXPECT_TRUE(ServerConfiguration::IsThresholdServerSupported());
    EXPECT_EQ(ServerConfiguration::GetThresholdServerUrl(), "https://127.0.0.1:7/");
}

TEST_F(ServiceSettingsTest, ThresholdsRoundTripCappedUnderTheVendorAndModelKey)
{
    // Quality is capped at 15, so 20 comes back as 15. Strength is capped at -90: -85 is above
    // that and is brought down, while -100 is already below and stays.
    ServiceSettings::SetSignalQualityThreshold(20, "IntelKP");
    EXPECT_EQ(ServiceSettings::GetSignalQualityThreshold("IntelKP"), 15);
    ServiceSettings::SetSignalStrengthThreshold(-85, "IntelKP");
    EXPECT_EQ(ServiceSettings::GetSignalStrengthThreshold("IntelKP"), -90);
    ServiceSettings::SetSignalStrengthThreshold(-100, "IntelKP");
    EXPECT_EQ(ServiceSettings::GetSignalStrengthThreshold("IntelKP"), -100);
    // Values at or under the cap must come back unchanged, 15 being the cap itself. The negative
    // ones and zero show that the sign survives storage in an unsigned dword.
    for (int threshold : {-124, -11, 0, 15})
    {
        ServiceSettings::SetSignalQualityThreshold(threshold, "IntelKP");
        EXPECT_EQ(ServiceSettings::GetSignalQualityThreshold("IntelKP"), threshold);
    }
    QString const text = ServiceFileText();
    EXPECT_TRUE(text.contains("SQVT_IntelKP=dword:"));
    EXPECT_TRUE(text.contains("SLVT_IntelKP=dword:"));
    // 4294967196 is 2 to the power 32 less 100, the plain dword form of -100, which was the last
    // strength set above.
    EXPECT_FALSE(text.contains("SLVT_IntelKP=dword:4294967196")) << "stored scrambled, not as -100";
}

TEST_F(ServiceSettingsTest, AnyStoredThresholdWordReadsCapped)
{
    for (uint32_t word : {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0x5A17C3E9u, 0x2C6B9F14u, 123456789u})
    {
        // Writes the word past the setters, so the cap has to be applied on reading too. The words
        // include both ends of the signed 32-bit range, and whatever number a word turns into, the
        // result must not exceed the cap.
        Settings::SetGlobalDword("SQVT_X", word);
        Settings::SetGlobalDword("SLVT_X", word);
        EXPECT_LE(ServiceSettings::GetSignalQualityThreshold("X"), 15) << word;
        EXPECT_LE(ServiceSettings::GetSignalStrengthThreshold("X"), -90) << word;
    }
}

TEST_F(ServiceSettingsTest, IdentitiesAreMadeOnceAndSeenByAnotherProcess)
{
    // The first reading makes an id and stores it, so both are read here before the fork; the
    // child then has to find them and not make its own.
    QString const machineId = ServiceSettings::GetMachineId();
    QString const installationId = ServiceSettings::GetInstallationId();
    QRegularExpression const lowerGuid("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
    EXPECT_TRUE(lowerGuid.match(machineId).hasMatch()) << machineId.toStdString();
    EXPECT_TRUE(lowerGuid.match(installationId).hasMatch()) << installationId.toStdString();
    EXPECT_NE(machineId, installationId);
    // The two ids live in different places: the machine id in a domain named outright, the
    // installation id in the one that Settings is working with.
    EXPECT_EQ(System::RegistryUtils::ReadGlobalStringVariable("com.zorv", "MachineId", QString()), machineId);
    EXPECT_EQ(Settings::GetGlobalString("InstallationId", QString()), installationId);

    ForkedChild other([&](ChildChannel&) {
        ServiceSettings::InitializeSettings();
        return ServiceSettings::GetMachineId() == machineId && ServiceSettings::GetInstallationId() == installationId
                   ? 0
                   : 1;
    });
    EXPECT_EQ(other.Wait(60000), 0);
}

TEST_F(ServiceSettingsTest, MachineIdAlreadyStoredByTheAgentIsKept)
{
    // The text is deliberately not in GUID form: getting it back shows that an id already present
    // is taken as it is, neither replaced nor checked for shape.
    System::RegistryUtils::WriteGlobalStringVariable("com.zorv", "MachineId", "agent-made-id");
    EXPECT_EQ(ServiceSettings::GetMachineId(), "agent-made-id");
}

qint64 const FixedNow = 1750000000;

struct FirstStartCase
{
    std::string name;
    // Counted from FixedNow: negative for a first start in the past, positive for one in the
    // future.
    qint64 storedOffsetSeconds;
    int days;
    // Whether initialisation is expected to replace the stored time with the current one.
    bool rewritten;
};

// Has no SetUp that initialises ServiceSettings, since that step may itself write the first start
// time; the test must store its own value before it runs.
class FirstStartTimeTest : public testing::TestWithParam<FirstStartCase>
{
protected:
    void TearDown() override { DateTime::SetNowSource(nullptr); }
};

TEST_P(FirstStartTimeTest, DaysAndRewriting)
{
    FirstStartCase const c = GetParam();
    DateTime::SetNowSource([] { return FixedNow; });
    // Only selects the domain, so that the value can be stored before the service's own
    // initialisation sees it.
    Settings::InitializeSettings(ServiceSettings::DOMAIN);
    uint64_t const stored = static_cast<uint64_t>(FixedNow + c.storedOffsetSeconds);
    Settings::SetGlobalQword("FirstStartTime", stored);

    // Asked before the initialisation, so a time in the future must give 0 days from the getter
    // itself and not because the stored value was put right first.
    EXPECT_EQ(ServiceSettings::GetDaysFromFirstStart(), c.days);
    ServiceSettings::InitializeSettings();
    EXPECT_EQ(Settings::GetGlobalQword("FirstStartTime", 0), c.rewritten ? uint64_t(FixedNow) : stored);
}

// Whole days are counted: thirty hours are 108000 seconds, or 1.25 days, and give 1, while two
// hours give 0. Only the time five hours ahead is rewritten, to FixedNow; the past ones must stay,
// or the age would start again at each launch.
INSTANTIATE_TEST_SUITE_P(Ages, FirstStartTimeTest,
                         testing::Values(FirstStartCase{"ThirtyHoursAgo", -30 * 3600, 1, false},
                                         FirstStartCase{"TwoHoursAgo", -2 * 3600, 0, false},
                                         FirstStartCase{"InTheFuture", 5 * 3600, 0, true}),
                         CaseName());

TEST_F(ServiceSettingsTest, FirstStartIsRecordedOnAnEmptyStore)
{
    DateTime::SetNowSource([] { return FixedNow; });
    // The fixture has already initialised the settings under the ordinary clock, so any time
    // recorded then is removed and the step is run again with the fixed one.
    System::RegistryUtils::DeleteGlobalVariable(ServiceSettings::DOMAIN, "FirstStartTime");
    ServiceSettings::InitializeSettings();
    EXPECT_EQ(Settings::GetGlobalQword("FirstStartTime", 0), uint64_t(FixedNow));
    EXPECT_EQ(ServiceSettings::GetDaysFromFirstStart(), 0);
}

TEST_F(ServiceSettingsTest, InstallLocationIsTheGlobalDataFolder)
{
    EXPECT_EQ(ServiceSettings::GetInstallLocation(), System::RuntimePaths::GetGlobalDataDirectory() + "/");
}

// The catalogue cache an earlier version kept as settings, its two keys in
// the shared file or a file of their own, is dropped at the start, which says
// so to the caller, whose log is not on yet; the other settings stay.
TEST_F(ServiceSettingsTest, TheCatalogueCacheKeptAsSettingsIsDroppedAtTheStart)
{
    Settings::SetGlobalString("CachedUpdateIndexMd5", "earlier");
    Settings::SetGlobalString("CachedUpdateIndex", "<UpdateRegistry/>");
    ServiceSettings::SetAutoConnect(true);
    // Lays down the other place as well, a file of its own with its lock file beside it. Both must
    // be gone afterwards, since dropping the keys from the shared file would not touch them.
    QString const own = System::RegistryUtils::GetGlobalFilePath(ServiceSettings::CATALOGUE_CACHE_DOMAIN);
    ASSERT_TRUE(Testing::WriteTestFile(own, "CachedUpdateIndexMd5=@String(abc)\n"));
    ASSERT_TRUE(Testing::WriteTestFile(own + ".lock", ""));
    EXPECT_TRUE(ServiceSettings::InitializeSettings());
    // One search covers both keys, because CachedUpdateIndex is also the beginning of
    // CachedUpdateIndexMd5.
    EXPECT_FALSE(ServiceFileText().contains("CachedUpdateIndex")) << ServiceFileText().toStdString();
    EXPECT_FALSE(QFile::exists(own));
    EXPECT_FALSE(QFile::exists(own + ".lock"));
    EXPECT_TRUE(ServiceSettings::IsAutoConnect());
    // The result is true only for the call that dropped something; with nothing left, the next
    // start reports false.
    EXPECT_FALSE(ServiceSettings::InitializeSettings());
}

// Each setting that a peer's data reaches keeps its value when a text past
// its bound comes, in its key or its value; the file keeps the others.
TEST_F(ServiceSettingsTest, ATextPastItsBoundIsRefusedAndTheSettingKeepsItsValue)
{
    // Serves the last check, where the text too long is part of the key and the value is an
    // ordinary number.
    QString const longImsi(300, '9');
    struct BoundCase
    {
        char const* key;
        std::function<void(QString const&)> set;
        std::function<QString()> get;
    };
    std::vector<BoundCase> const cases{
        {"NetworkStatusServerUrl", [](QString const& v) { ServiceSettings::SetNetworkStatusServerUrl(v); },
         [] { return ServiceSettings::GetNetworkStatusServerUrl(); }},
        {"UpdateFileSet", [](QString const& v) { ServiceSettings::SetUpdateFileSet(v); },
         [] { return ServiceSettings::GetUpdateFileSet(); }},
        {"UpdateFileName", [](QString const& v) { ServiceSettings::SetUpdateFileName(v); },
         [] { return ServiceSettings::GetUpdateFileName(); }},
        {"LastCheckUpdateNewVersion", [](QString const& v) { ServiceSettings::SetLastCheckUpdateNewVersion(v); },
         [] { return ServiceSettings::GetLastCheckUpdateNewVersion(); }},
        {"SpeedLevelTable_intel_5150", [](QString const& v) { ServiceSettings::SetSpeedLevelTable(v, Model); },
         [] { return ServiceSettings::GetSpeedLevelTable(Model); }},
        {"PhoneNumbers_250011234567890", [](QString const& v) { ServiceSettings::SetPhoneNumber(Imsi, v); },
         [] { return ServiceSettings::GetPhoneNumber(Imsi); }},
        {"TargetingCache_cached_imei", [](QString const& v) { ServiceSettings::SetCachedTargetingParameter("cached_imei", v); },
         [] { return ServiceSettings::GetCachedTargetingParameter("cached_imei"); }},
    };
    for (BoundCase const& c : cases)
    {
        // The bound is looked up by the stored key, so the names in the table must match those the
        // setters use. It must be above zero, or the text built from it would be empty and test
        // nothing.
        int const bound = ServiceSettings::GetTextBound(c.key);
        ASSERT_GT(bound, 0) << c.key;
        c.set("honest");
        // A text of exactly bound characters is already refused, so the longest one accepted is
        // shorter than that. The short text stored just before shows that the setter works and
        // gives the value that has to survive.
        c.set(QString(bound, 'x'));
        EXPECT_EQ(c.get(), "honest") << c.key;
    }
    ServiceSettings::SetPhoneNumber(longImsi, "+79001234567");
    // Refusing the key means that nothing is stored: the getter gives its empty default, and the
    // file check makes sure that no entry was written under the long name.
    EXPECT_TRUE(ServiceSettings::GetPhoneNumber(longImsi).isEmpty());
    EXPECT_FALSE(ServiceFileText(ServiceSettings::IDENTITIES_DOMAIN).contains(longImsi));
}

} // namespace ServiceSettingsTesting
