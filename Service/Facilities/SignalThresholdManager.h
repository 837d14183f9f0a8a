#pragma once

#include "Basis/Network/DeviceModel.h"
#include "Basis/Network/SignalThresholds.h"
#include "Service/Facilities/Private/RequestThreads.h"

#include <QString>

namespace Zorv {
namespace Facilities {

// The models' signal thresholds: answered from the service settings and
// refreshed from the threshold server after a connection.
class SignalThresholdManager
{
public:
    SignalThresholdManager() = default;
    // Waits for a running refresh, which the HTTP client's time-outs bound.
    ~SignalThresholdManager() { StopDownloads(); }
    SignalThresholdManager(SignalThresholdManager const&) = delete;
    SignalThresholdManager& operator=(SignalThresholdManager const&) = delete;

    // The thresholds stored for the model's threshold vendor and model names.
    Network::SignalThresholds GetSignalThresholds(Network::DEVICE_MODEL model) const;
    // Starts a refresh on a detached thread and returns.
    void Update();
    // The refresh itself, for the current main device when it has threshold limitation.
    void DownloadSignalThresholds();
    // The refresh of one model's thresholds.
    void DownloadSignalThresholds(Network::DEVICE_MODEL model);
    // Waits until no refresh runs.
    void WaitForDownloads() { downloads_.WaitForAll(); }
    // Starts no more refreshes and waits for the running ones: the service stops.
    void StopDownloads() { downloads_.Close(); }

    // Stores the thresholds of an "OK" reply under the key.
    static void ProcessReply(QString const& reply, QString const& key);

private:
    Private::RequestThreads downloads_;
};

} // namespace Facilities
} // namespace Zorv
