#pragma once

#include "Basis/Network/BaseStationStatus.h"
#include "Basis/Network/DeviceInfo.h"
#include "Basis/Network/NetworkStatistics.h"
#include "Basis/System/DateTime.h"
#include "Basis/System/Event.h"
#include "Basis/System/EventHandle.h"
#include "Service/Facilities/Private/BaseStationStatusRequestHandler.h"
#include "Service/Facilities/Private/RequestThreads.h"

#include <QList>
#include <QString>

namespace Zorv {
namespace Facilities {

// Reports the serving base station to the network-status server while the
// main link is connected, keeps the load status it answers per base station
// for an update interval, and hands the rest of the answer to the service
// meter and the tariff manager. Requests run on detached threads.
class BaseStationStatusManager
{
public:
    struct LoadInfo
    {
        System::DateTime timeStamp;
        Network::BaseStationStatus status;
    };

    // A connection meets a handful of cells; older entries are asked for again.
    static int const MAX_CACHED_STATIONS = 5;
    // Forced requests begin at least this many seconds apart.
    static int const FORCED_REQUEST_SPACING = 5;
    // Redirects one request follows; the next one fails it.
    static int const MAX_REDIRECTS = 2;

    // The enabled flag is the setting "BaseStationStatusEnabled", read once.
    BaseStationStatusManager();
    // Waits for the running requests, which the HTTP client's time-outs bound.
    ~BaseStationStatusManager();
    BaseStationStatusManager(BaseStationStatusManager const&) = delete;
    BaseStationStatusManager& operator=(BaseStationStatusManager const&) = delete;

    System::Event<void(Network::BaseStationStatus)> StatusUpdated;

    void Update(Network::DeviceInfo const& device, Network::NetworkStatistics const& statistics);
    void SetForceUpdateTriesCount(int count);
    // The cached record of the base station, or a default one.
    Network::BaseStationStatus GetStatus(QString const& baseStationId) const;
    void Reset();
    // Waits until no request runs.
    void WaitForRequests() { requests_.WaitForAll(); }
    // Starts no more requests and waits for the running ones: the service stops.
    void StopRequests() { requests_.Close(); }

    static bool IsBaseStationSupported(Network::NetworkStatistics const& statistics);
    static QString MakeNetworkStatusRequestUrl(QString const& serverUrl, Network::DeviceInfo const& device,
                                               Network::NetworkStatistics const& statistics);

private:
    void StatusRequestRoutine(QString serverUrl, Network::DeviceInfo device, Network::NetworkStatistics statistics);
    // One attempt after another until the request ends; redirects change the URL.
    void RunRequest(QString serverUrl, Network::DeviceInfo const& device,
                    Network::NetworkStatistics const& statistics);
    void ProcessReply(QString const& body, QString const& serverUrl, Network::DeviceInfo const& device,
                      Network::NetworkStatistics const& statistics);
    void OnStatusUpdated(Network::BaseStationStatus const& status);
    void ProcessRequestSuccess(Network::BaseStationStatus const& status, System::DateTime time, int interval,
                               QString const& serverUrl);
    // The server asks for authorization: the handler retries after the interval.
    void ProcessRequestAuthorization(QString const& serverUrl, int interval);
    void ProcessRequestError(Network::BaseStationStatus const& status, System::DateTime time, int statusCode);
    void UpdateStatus(Network::BaseStationStatus const& status, System::DateTime const& time);
    void UpdateTimeStamp(Network::BaseStationStatus const& status, System::DateTime const& time);
    // Appends and drops the oldest entries beyond the bound.
    void AppendEntry(LoadInfo const& entry);
    int FindEntry(QString const& baseStationId) const;

    mutable System::CriticalSection lock_;
    QList<LoadInfo> cache_;
    Private::BaseStationStatusRequestHandler handler_;
    bool enabled_;
    int forcedTries_;
    System::DateTime lastForcedRequest_;
    Private::RequestThreads requests_;
};

} // namespace Facilities
} // namespace Zorv
