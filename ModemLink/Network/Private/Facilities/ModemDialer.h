#pragma once

#include "Basis/System/EventHandle.h"
#include "ModemLink/Network/Private/Facilities/Connector.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

class PppdProcess;

// The data connector of modems that dial up on their data port: one pppd run
// per connection, its options and secrets in a private 0600 file, never on its
// command line. The link is up when pppd reports READY=1 to our own socket and
// down when pppd ends, whatever the phase; a watcher thread per run raises the
// events.
class ModemDialer : public Connector
{
public:
    // Initialised when the data port exists and the pppd program (global
    // setting "PppdProgram") is executable.
    explicit ModemDialer(QString const& dataPort);
    // Never initialised.
    ModemDialer();
    ~ModemDialer() override;

    bool IsInitialized() override;
    bool IsConnected() override;
    bool Connect() override;
    bool Disconnect() override;
    void CheckExternalConnection() override;
    QString GetAdapterId() override;
    bool TryGetConnectionStatistics(unsigned int& bytesReceived, unsigned int& bytesSent) override;
    void SetPdpContextParameters(QString const& pdpType, QString const& apn) override;
    void SetDialParams(QString const& number, QString const& userName, QString const& password) override;

    // Stops the link and waits for the run to end; the dialer is then uninitialised for good.
    void CloseDevice();

    static QString GetPppdProgram();
    // How long pppd may take to end after SIGTERM; tests shorten it.
    static void SetStopGracePeriod(std::chrono::milliseconds grace);

private:
    enum class Phase
    {
        Idle,
        Connecting,
        Up,
        Stopping
    };

    // Shared by a watcher thread and the dialer, as either may outlive the other.
    struct WatcherFlags
    {
        std::atomic<bool> finished{false};
        // Set when a subscriber ended the dialer from the watcher's own thread.
        std::atomic<bool> orphaned{false};
    };
    struct Watcher
    {
        std::thread thread;
        std::shared_ptr<WatcherFlags> flags;
    };

    static QString ShortName();
    std::shared_ptr<PppdProcess> StartPppd(QString const& dataPort, QString const& number, QString const& userName,
                                           QString const& password);
    void Watch(std::shared_ptr<PppdProcess> process, std::shared_ptr<WatcherFlags> flags);
    // Joins the watchers that have ended; the caller holds the lock.
    void ReapWatchers();

    System::CriticalSection lock_;
    // Guarded by lock_.
    QString dataPort_;
    QString adapterId_;
    QString number_;
    QString userName_;
    QString password_;
    Phase phase_;
    std::shared_ptr<PppdProcess> process_;
    std::vector<Watcher> watchers_;
};

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
