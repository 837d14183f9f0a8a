#pragma once

#include "Widgetry/Localization/Language.h"

#include <QString>
#include <cstdint>

namespace Zorv {

// The agent's preference keys. Every call reads the preferences store, but
// for the targeting values, which the service keeps; nothing is cached here.
class AgentSettings
{
public:
    // First, once per process: binds the agent's domain and raises "KeyVersion"
    // to the build's version when the stored one is lower.
    static void InitializeSettings();

    // Russian at every start; the stored choice is not read back.
    static Localization::LANGUAGE GetLanguage();
    static void SetLanguage(Localization::LANGUAGE language);

    static bool IsAssertEnabled();
    static bool IsLogEnabled();
    static bool IsEmulationEnabled();
    static bool IsShowTrayIcon();
    static void SetShowTrayIcon(bool show);
    static bool IsStatisticsEnabled();

    static QString GetMachineId();
    static QString GetInstallationId();
    // Created and stored on first use for the current user.
    static QString GetUserInstallationId();
    static uint32_t GetStatPathID();
    static uint32_t GetUpdatePathID();

    // What the service cached of the main device's identities under a
    // "cached_" key; empty without a link and for an agent not at the seat.
    // It waits for the service: never from the GUI thread.
    static QString GetCachedTargetingParameter(QString const& key);

    // The folder of the installation's data, ending in "/".
    static QString GetInstallLocation();
    static void DisableIntelSettings();
    // How long an application installer may run before it counts as failed.
    static int GetInstallerTimeLimitSeconds();
    // The desktop's network settings program, run without a shell.
    static QString GetNetworkSettingsProgram();

    static char const* const DOMAIN;
    static char const* const MACHINE_ID_DOMAIN;
    static char const* const BUILD_VERSION;
};

} // namespace Zorv
