#pragma once

#include "Basis/Network/DeviceInfo.h"
#include "Basis/Network/NetworkStatistics.h"
#include "Basis/Network/NetworkTechnology.h"
#include "Basis/Statistics/AgentRawStatistics.h"
#include "Basis/System/DateTime.h"
#include "Basis/System/EventHandle.h"
#include "Basis/System/TimeSpan.h"

#include <QString>
#include <QVariantMap>

namespace Zorv {
namespace Statistics {

// The service's statistics. Placeholder until the statistics subsystem
// exists: it keeps its started flag and collects nothing.
class ServiceStatisticsManager
{
public:
    ServiceStatisticsManager() : started_(false) {}

    void Start();
    void Stop();
    bool IsStarted() const;
    bool IsEnabled() const { return false; }

    static void ProcessUpdateStatisticsEvent(QString const&, QVariantMap const&) {}
    void ProcessGlobalIpAddressChanged() {}
    void AddMainDeviceServiceMeterDiscarding(QString const&, Network::NetworkStatistics const&,
                                             System::DateTime const&, System::TimeSpan const&)
    {
    }
    void ProcessConnected(QString const&, QString const&, Network::NETWORK_TECHNOLOGY) {}
    void ProcessConnectionFailed(QString const&, QString const&, QString const&, Network::NETWORK_TECHNOLOGY) {}
    void ProcessScanningFailed(QString const&) {}
    void ProcessScanningSucceeded(QString const&) {}
    void UpdateDeviceInfo(Network::DeviceInfo const&) {}
    void UpdateMainDeviceConnectionInfoConnected(QString const&, Network::NetworkStatistics const&) {}
    void UpdateWifiDeviceConnectionInfoConnected(QString const&, Network::NetworkStatistics const&) {}
    void UpdateFixedDeviceConnectionInfoConnected(QString const&, Network::NetworkStatistics const&) {}
    void UpdateMainDeviceConnectionInfoNotConnected() {}
    void UpdateWifiDeviceConnectionInfoNotConnected() {}
    void UpdateFixedDeviceConnectionInfoNotConnected() {}
    void UpdateMainDeviceGateway(QString const&) {}
    void UpdateUserStatistics(QString const&, AgentRawStatistics const&) {}

private:
    mutable System::CriticalSection lock_;
    bool started_;
};

} // namespace Statistics
} // namespace Zorv
