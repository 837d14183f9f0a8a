#pragma once

#include "Basis/Network/DeviceConnectionMode.h"
#include "Basis/Network/DeviceModel.h"
#include "Basis/System/DateTime.h"
#include "Basis/Update/UpdateResult.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

// The service's keys, one row each: X(getter prefix, type, accessor name, key, default).
// Booleans are read with Is<name>, everything else with Get<name>.
// The balance manager's limits, in seconds: a network answers a USSD request
// within half a minute or drops the session, so 60 s is a reply that will not
// come; operators send an announced SMS within minutes (600 s); a modem
// re-registers on 2G within a minute of a mode change (120 s).
// ControlHoldInterval, in ms: how long after the service's start agents' asks
// of its unit wait, at least systemd's default start limit's interval over its
// burst (10 s / 5), so that they never take the unit past it.
#define ZORV_SERVICE_READ_ONLY_KEYS(X)                                                                     \
    X(Is, bool, AssertEnabled, "AssertEnabled", false)                                                     \
    X(Is, bool, LogEnabled, "LogEnabled", false)                                                           \
    X(Is, bool, SupplicantLogEnabled, "SupplicantLogEnabled", false)                                       \
    X(Is, bool, PollingLogEnabled, "PollingLogEnabled", false)                                             \
    X(Is, bool, DeviceStatusLogEnabled, "DeviceStatusLogEnabled", false)                                   \
    X(Is, bool, EmulationEnabled, "EmulationEnabled", false)                                               \
    X(Is, bool, StatisticsEnabled, "STCEnabled", true)                                                     \
    X(Get, uint32_t, StatPathID, "StatPathID", 4294967295u)                                                \
    X(Get, uint32_t, RawStatisticsFlushInterval, "RawStatisticsFlushInterval", 30000u)                     \
    X(Get, uint32_t, UpdatePathID, "UpdatePathID", 4294967295u)                                            \
    X(Get, QString, UpdateDownloadHosts, "UpdateDownloadHosts", QString())                                 \
    X(Get, uint32_t, UpdateCheckIntervalAfterSuccess, "UpdateCheckIntervalAfterSuccess", 86400u)           \
    X(Get, uint32_t, UpdateCheckIntervalAfterFailure, "UpdateCheckIntervalAfterFailure", 10800u)           \
    X(Get, uint32_t, UpdateCheckDelayMax, "UpdateCheckDelayMax", 21600u)                                   \
    X(Is, bool, BaseStationStatusEnabled, "BaseStationStatusEnabled", false)                               \
    X(Is, bool, NetworkStatusServerSupported, "NetworkStatusServerSupported", false)                       \
    X(Get, QString, DefaultNetworkStatusServerUrl, "DefaultNetworkStatusServerUrl", QString())             \
    X(Is, bool, ThresholdServerSupported, "ThresholdServerSupported", false)                               \
    X(Get, QString, ThresholdServerUrl, "ThresholdServerUrl", QString())                                   \
    X(Get, QString, TrustedServerCertificateFile, "TrustedServerCertificateFile", QString())               \
    X(Get, QString, UpdateServerUrl, "UpdateServerUrl", QString())                                         \
    X(Get, QString, StatisticsServerUrl, "StatisticsServerUrl", QString())                                 \
    X(Get, uint32_t, BalanceReplyTimeLimit, "BalanceReplyTimeLimit", 60u)                                  \
    X(Get, uint32_t, BalanceSmsWaitTimeLimit, "BalanceSmsWaitTimeLimit", 600u)                             \
    X(Get, uint32_t, ConnectionModeChangeTimeLimit, "ConnectionModeChangeTimeLimit", 120u)                \
    X(Get, uint32_t, ControlHoldInterval, "ControlHoldInterval", 2000u)

// The same rows for keys that also have a setter Set<name>(value).
#define ZORV_SERVICE_READ_WRITE_KEYS(X)                                                                    \
    X(Is, bool, AutoConnect, "AutoConnect", false)                                                         \
    X(Is, bool, SilentUpdate, "SilentUpdate", true)                                                        \
    X(Is, bool, LedTurnedOn, "LedTurnedOn", true)                                                          \
    X(Is, bool, PreferWifi, "PreferWifi", false)                                                           \
    X(Is, bool, ServiceMeterEnabled, "ServiceMeterEnabled", true)                                          \
    X(Is, bool, LastUpdateCheckFailed, "LastUpdateCheckFailed", false)                                     \
    X(Is, bool, DownloadFolderCleanAllowed, "DownloadFolderCleanAllowed", false)                           \
    X(Is, bool, LastCheckUpdateAvailable, "LastCheckUpdateAvailable", false)                               \
    X(Is, bool, StartWimaxOnStartup, "StartWimaxOnStartup", false)                                         \
    X(Get, uint32_t, NetworkStatusServerUpdateInterval, "NetworkStatusServerUpdateInterval", 300u)         \
    X(Get, Update::UPDATE_TYPE, LastCheckUpdateType, "LastCheckUpdateType", Update::UPDATE_TYPE(0))        \
    X(Get, Network::DEVICE_MODEL, LastCheckUpdateDeviceModel, "LastCheckUpdateDeviceModel",                \
      Network::DEVICE_MODEL_Unknown)                                                                       \
    X(Get, QString, NetworkStatusServerUrl, "NetworkStatusServerUrl", QString())                           \
    X(Get, QString, UpdateFileName, "UpdateFileName", QString())                                           \
    X(Get, QString, UpdateFileSet, "UpdateFileSet", QString())                                             \
    X(Get, QString, LastCheckUpdateOldVersion, "LastCheckUpdateOldVersion", QString())                     \
    X(Get, QString, LastCheckUpdateNewVersion, "LastCheckUpdateNewVersion", QString())                     \
    X(Get, System::DateTime, LastUpdateCheckTime, "LastUpdateCheckTime", System::DateTime::MinValue)       \
    X(Get, System::DateTime, LastUpdateUserRejectedTime, "LastUpdateUserRejectedTime",                     \
      System::DateTime::MinValue)                                                                          \
    X(Get, System::DateTime, LastFirmwareUpdateUserRejectedTime, "LastFirmwareUpdateUserRejectedTime",     \
      System::DateTime::MinValue)                                                                          \
    X(Get, System::DateTime, LastCheckUpdateAvailableTime, "LastCheckUpdateAvailableTime",                 \
      System::DateTime::MinValue)                                                                          \
    X(Get, System::DateTime, TrafficLastUpdateTime, "TrafficLastUpdateTime", System::DateTime::MinValue)   \
    ZORV_SERVICE_TRAFFIC_KEYS(X, , "")                                                                     \
    ZORV_SERVICE_TRAFFIC_KEYS(X, Wifi, "Wifi")                                                             \
    ZORV_SERVICE_TRAFFIC_KEYS(X, Fixed, "Fixed")

// A link's six byte counters, named link + "TotalBytes" + direction + period.
#define ZORV_SERVICE_TRAFFIC_KEYS(X, link, prefix)                                                        \
    X(Get, int64_t, link##TotalBytesReceivedToday, prefix "TotalBytesReceivedToday", 0)                    \
    X(Get, int64_t, link##TotalBytesSentToday, prefix "TotalBytesSentToday", 0)                            \
    X(Get, int64_t, link##TotalBytesReceivedThisMonth, prefix "TotalBytesReceivedThisMonth", 0)            \
    X(Get, int64_t, link##TotalBytesSentThisMonth, prefix "TotalBytesSentThisMonth", 0)                    \
    X(Get, int64_t, link##TotalBytesReceivedThisYear, prefix "TotalBytesReceivedThisYear", 0)              \
    X(Get, int64_t, link##TotalBytesSentThisYear, prefix "TotalBytesSentThisYear", 0)

// Keys holding "%0", replaced by the caller's text: X(type, accessor name, key, default);
// Get<name>(text) and Set<name>(value, text).
#define ZORV_SERVICE_PER_MODEL_KEYS(X)                                                                     \
    X(uint32_t, ServiceMeterWMin, "WMin_%0", 83u)                                                          \
    X(uint32_t, ServiceMeterWMax, "WMax_%0", 916u)                                                         \
    X(uint32_t, ServiceMeterVersion, "ServiceMeterVersion_%0", 0u)                                         \
    X(QString, SignalQualitySpeedTable, "SignalQualitySpeedTable_%0",                                      \
      QString(::Zorv::ServiceSettings::DEFAULT_SIGNAL_QUALITY_SPEED_TABLE))                                \
    X(QString, SpeedLevelTable, "SpeedLevelTable_%0", QString("0,64000,128000,512000,5000000"))            \
    X(System::DateTime, DeviceLastPlugTime, "DeviceLastPlugTime_%0", System::DateTime::MinValue)

namespace Zorv {

namespace System {
class SettingsFile;
}

// The service's persistent settings: every key in the global scope of the
// domain "com.zorv.VelantaInternet" ("MachineId" in "com.zorv"). Nothing is
// cached; every getter reads the store.
class ServiceSettings
{
public:
    static char const* const DOMAIN;
    static char const* const MACHINE_ID_DOMAIN;
    static char const* const IDENTITIES_DOMAIN;
    static char const* const CATALOGUE_CACHE_DOMAIN;
    static char const* const DEFAULT_SIGNAL_QUALITY_SPEED_TABLE;

    ServiceSettings() = delete;

    // Selects the domain, moves identities an earlier version kept in it to
    // their own domain, drops the catalogue cache it kept as settings, narrows
    // the files of secrets, and records the first start. True when it dropped
    // that cache: the service runs it before its log is on, and says so after.
    static bool InitializeSettings();
    static void LogDroppedCatalogueCache();
    // Whole local days since the first start, never negative.
    static int GetDaysFromFirstStart();
    // The folder that holds the content directories, ending in "/".
    static QString GetInstallLocation();
    static QString GetMachineId();
    static QString GetInstallationId();

#define ZORV_DECLARE_GETTER(prefix, type, name, key, defaultValue) static type prefix##name();
#define ZORV_DECLARE_GETTER_SETTER(prefix, type, name, key, defaultValue)                                 \
    static type prefix##name();                                                                            \
    static void Set##name(type const& value);
#define ZORV_DECLARE_PER_MODEL(type, name, key, defaultValue)                                             \
    static type Get##name(QString const& text);                                                            \
    static void Set##name(type const& value, QString const& text);
    ZORV_SERVICE_READ_ONLY_KEYS(ZORV_DECLARE_GETTER)
    ZORV_SERVICE_READ_WRITE_KEYS(ZORV_DECLARE_GETTER_SETTER)
    ZORV_SERVICE_PER_MODEL_KEYS(ZORV_DECLARE_PER_MODEL)
#undef ZORV_DECLARE_GETTER
#undef ZORV_DECLARE_GETTER_SETTER
#undef ZORV_DECLARE_PER_MODEL

    // A link's six byte counters in the order of ZORV_SERVICE_TRAFFIC_KEYS.
    using LinkTotals = std::array<int64_t, 6>;
    // "TrafficLastUpdateTime" and the eighteen totals of the main, Wi-Fi and
    // fixed links in one write of the settings file.
    static void SetTrafficTotals(System::DateTime const& lastUpdateTime, LinkTotals const& main,
                                 LinkTotals const& wifi, LinkTotals const& fixed);

    // The most characters, key and text together, of a setting that a peer's
    // data reaches, so that no peer can crowd a settings file; 0 for a setting
    // only the program's own values reach. A longer one is refused (logged
    // once) and the setting keeps its value.
    static int GetTextBound(QString const& key);
    // False (logged once) for a stored text past its key's bound.
    static bool IsWithinBound(QString const& key, QString const& stored);

    // Seconds between runs of the update triggers; a stored 0 reads as 1.
    static uint32_t GetUpdateTriggersInterval();

    // Thresholds are stored scrambled ("SQVT_%0", "SLVT_%0") and read capped:
    // quality at most 15, strength at most -90.
    static int32_t GetSignalQualityThreshold(QString const& text);
    static void SetSignalQualityThreshold(int32_t threshold, QString const& text);
    static int32_t GetSignalStrengthThreshold(QString const& text);
    static void SetSignalStrengthThreshold(int32_t threshold, QString const& text);

    // The subscriber's identities, in the domain IDENTITIES_DOMAIN that only
    // the service reads (0600). Section "PhoneNumbers": the number under the
    // IMSI, its time under "<IMSI>_LastUpdateTime".
    static QString GetPhoneNumber(QString const& imsi);
    static void SetPhoneNumber(QString const& imsi, QString const& number);
    static System::DateTime GetPhoneNumberLastUpdateTime(QString const& imsi);
    static void SetPhoneNumberLastUpdateTime(QString const& imsi, System::DateTime const& time);
    // Section "SavedConnectionModePreferences": a preference to give back to the device of the id.
    static Network::DEVICE_CONNECTION_MODE_PREFERENCE GetSavedConnectionModePreference(QString const& deviceId);
    static void SetSavedConnectionModePreference(QString const& deviceId,
                                                 Network::DEVICE_CONNECTION_MODE_PREFERENCE preference);
    // Section "TargetingCache": "cached_imsi", "cached_imei", "cached_iccid", "cached_mac", "cached_short_device_id".
    static QString GetCachedTargetingParameter(QString const& name);
    static void SetCachedTargetingParameter(QString const& name, QString const& value);

    // Device families this edition does not serve.
    static bool IsIntelSupported() { return false; }
    static bool IsBeceemSupported() { return false; }
    static bool IsSamsungSupported() { return false; }
    static bool IsWifiAllowWlan() { return false; }
    static bool IsWifiAllowMuroc() { return false; }

private:
    static void MoveIdentitiesOutOfSharedDomain();
    // The catalogue cache of an earlier version, kept as two settings in the
    // shared domain or in CATALOGUE_CACHE_DOMAIN, is dropped: the next check
    // fetches the catalogue once (Update::Private::CatalogueCache keeps it now).
    // True when there was one.
    static bool DropCatalogueCacheSettings();
    // Moves the shared domain's values of the keys to the target file, where a
    // value written since wins; the number moved.
    static int MoveOutOfSharedDomain(System::SettingsFile const& target,
                                     std::function<bool(QString const&)> const& isMoved);

    // Every domain that holds secrets is written 0600 from the start on, and a
    // file of one left open to others is narrowed now, not at its first reader.
    static void KeepSecretDomainsOwnerOnly();
};

} // namespace Zorv
