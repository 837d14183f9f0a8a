#include "AgentCore/AgentSettings.h"

#include "AgentCore/Communication/ServiceProxy.h"
#include "Basis/System/Guid.h"
#include "Basis/System/ProductVersion.h"
#include "Basis/System/RegistryUtils.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/Settings.h"
#include "Basis/System/Version.h"

#include <algorithm>

namespace Zorv {

using System::CriticalSectionLock;
using System::Settings;

char const* const AgentSettings::DOMAIN = "com.zorv.VelantaInternet";
char const* const AgentSettings::MACHINE_ID_DOMAIN = "com.zorv";
char const* const AgentSettings::BUILD_VERSION = ProductVersion::FULL;

namespace {

char const* const KeyVersionKey = "KeyVersion";
char const* const LanguageKey = "Language";
char const* const AssertEnabledKey = "AssertEnabled";
char const* const LogEnabledKey = "LogEnabled";
char const* const EmulationEnabledKey = "EmulationEnabled";
char const* const ShowTrayIconKey = "ShowTrayIcon";
char const* const StatisticsEnabledKey = "STCEnabled";
char const* const MachineIdKey = "MachineId";
char const* const InstallationIdKey = "InstallationId";
char const* const UserInstallationIdKey = "UserInstallationId";
char const* const StatPathIdKey = "StatPathID";
char const* const UpdatePathIdKey = "UpdatePathID";
uint32_t const NoPathId = 4294967295u;
// The service answers from its settings at once; this only bounds a stuck link.
int const ServiceAnswerMilliseconds = 10000;

} // namespace

void AgentSettings::InitializeSettings()
{
    CriticalSectionLock guard(Settings::SyncRoot);
    Settings::InitializeSettings(DOMAIN);
    QString const storedText = Settings::GetUserString(KeyVersionKey, QString());
    System::Version const stored = storedText.isEmpty() ? System::Version() : System::Version(storedText);
    if (stored < System::Version(BUILD_VERSION))
        Settings::SetUserString(KeyVersionKey, BUILD_VERSION);
}

Localization::LANGUAGE AgentSettings::GetLanguage()
{
    return Localization::LANGUAGE_Russian;
}

void AgentSettings::SetLanguage(Localization::LANGUAGE language)
{
    Settings::SetUserDword(LanguageKey, static_cast<uint32_t>(language));
}

bool AgentSettings::IsAssertEnabled()
{
    return Settings::GetGlobalBoolean(AssertEnabledKey, false);
}

bool AgentSettings::IsLogEnabled()
{
    return Settings::GetGlobalBoolean(LogEnabledKey, false);
}

bool AgentSettings::IsEmulationEnabled()
{
    return Settings::GetGlobalBoolean(EmulationEnabledKey, false);
}

bool AgentSettings::IsShowTrayIcon()
{
    return Settings::GetUserBoolean(ShowTrayIconKey, true);
}

void AgentSettings::SetShowTrayIcon(bool show)
{
    Settings::SetUserBoolean(ShowTrayIconKey, show);
}

bool AgentSettings::IsStatisticsEnabled()
{
    return Settings::GetGlobalBoolean(StatisticsEnabledKey, true);
}

QString AgentSettings::GetMachineId()
{
    CriticalSectionLock guard(Settings::SyncRoot);
    return System::RegistryUtils::ReadGlobalStringVariable(MACHINE_ID_DOMAIN, MachineIdKey, QString());
}

QString AgentSettings::GetInstallationId()
{
    return Settings::GetGlobalString(InstallationIdKey, QString());
}

QString AgentSettings::GetUserInstallationId()
{
    CriticalSectionLock guard(Settings::SyncRoot);
    QString id = Settings::GetUserString(UserInstallationIdKey, QString());
    if (id.isEmpty())
    {
        id = System::Guid::Generate().ToString();
        Settings::SetUserString(UserInstallationIdKey, id);
    }
    return id;
}

uint32_t AgentSettings::GetStatPathID()
{
    return Settings::GetGlobalDword(StatPathIdKey, NoPathId);
}

uint32_t AgentSettings::GetUpdatePathID()
{
    return Settings::GetGlobalDword(UpdatePathIdKey, NoPathId);
}

QString AgentSettings::GetInstallLocation()
{
    CriticalSectionLock guard(Settings::SyncRoot);
    return System::RuntimePaths::GetGlobalDataDirectory() + "/";
}

int AgentSettings::GetInstallerTimeLimitSeconds()
{
    return static_cast<int>(std::min<uint32_t>(Settings::GetGlobalDword("InstallerTimeLimitSeconds", 30 * 60), 24 * 3600));
}

QString AgentSettings::GetNetworkSettingsProgram()
{
    return Settings::GetGlobalString("NetworkSettingsProgram", "nm-connection-editor");
}

QString AgentSettings::GetCachedTargetingParameter(QString const& key)
{
    return Communication::ServiceProxy::Ask<QString>(ServiceAnswerMilliseconds, "GetCachedTargetingParameter", key);
}

void AgentSettings::DisableIntelSettings()
{
}

} // namespace Zorv
