#pragma once

#include <QString>

namespace Zorv {

// The operator's server endpoints and server features, fixed at build time.
class ServerConfiguration
{
public:
    ServerConfiguration() = delete;

    // Base addresses ending in "/"; the callers append their paths.
    static QString GetUpdateServerUrl();
    static QString GetStatisticsServerUrl();

    // This edition has no network-status and no threshold server.
    static bool IsNetworkStatusServerSupported() { return false; }
    static QString GetDefaultNetworkStatusServerUrl() { return QString(); }
    static bool IsThresholdServerSupported() { return false; }
    static QString GetThresholdServerUrl() { return QString(); }
};

} // namespace Zorv
