#pragma once

#include <QString>

namespace Zorv {

// The operator's server endpoints and server features, fixed at build time.
class ServerConfiguration
{
public:
    ServerConfiguration() = delete;

    // Base addresses ending in "/"; the callers append their paths. The
    // settings "UpdateServerUrl" and "StatisticsServerUrl" override the build's.
    static QString GetUpdateServerUrl();
    static QString GetStatisticsServerUrl();

    // Settings, off and empty unless an installation or a test switches the
    // network-status and threshold servers on.
    static bool IsNetworkStatusServerSupported();
    static QString GetDefaultNetworkStatusServerUrl();
    static bool IsThresholdServerSupported();
    static QString GetThresholdServerUrl();
};

} // namespace Zorv
