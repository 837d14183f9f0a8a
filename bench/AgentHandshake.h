#pragma once

// An agent's end of the service's agent pipe, for the benchmarks that time
// handshakes: it records the calls the service pushes before each answer.
#include "Basis/Communication/PipeProtocol.h"
#include "Basis/Communication/RemoteInvoker.h"
#include "Basis/System/EventHandle.h"
#include "Basis/System/ProductVersion.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <thread>

namespace Zorv {
namespace Bench {

class AgentHandshake
{
public:
    static constexpr char const* PipeName = "Velanta_VelantaInternet_Service_Agent_Pipe";
    // The troubleshooter's handshake has the same arguments.
    static constexpr char const* TroubleshooterPipeName = "Velanta_VelantaInternet_Service_Troubleshooter_Pipe";

    // Tries to connect for up to connectSeconds (the service may still be starting).
    explicit AgentHandshake(int connectSeconds = 0, char const* pipeName = PipeName)
    {
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(connectSeconds);
        while (!(protocol_ = Communication::PipeProtocol::Connect(pipeName, Communication::FrameLimits::PeerEnd())) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!protocol_)
            return;
        protocol_->MessageReceived.Add(Communication::Protocol::MessageHandler(this, &AgentHandshake::Receive));
        protocol_->SetDisposedDelegate([this] {
            ended_ = true;
            answered_.Set();
        });
        protocol_->Start();
    }

    ~AgentHandshake()
    {
        if (protocol_)
            protocol_->Disconnect();
    }

    // The number of calls pushed before the answer, or -1 when none came in time.
    int Handshake(int waitMilliseconds = 60000)
    {
        if (!protocol_)
            return -1;
        {
            QMutexLocker guard(&namesLock_);
            names_.clear();
        }
        calls_ = 0;
        protocol_->SendMessage(Communication::RemoteInvoker::CreateMessage(
            Communication::RemoteInvoker::Request, 1, "InitializeConnection", QString(BuildTag), 0u, QString(), false));
        return answered_.WaitOne(waitMilliseconds) && !ended_ ? calls_.load() : -1;
    }

    // The names of the calls the last handshake pushed, in order.
    QStringList PushedNames() const
    {
        QMutexLocker guard(&namesLock_);
        return names_;
    }

    static constexpr char const* BuildTag = ProductVersion::BUILD_TAG;

private:
    void Receive(QString const&, Communication::ProtocolMessage& message, bool& handled)
    {
        handled = true;
        int kind = 0;
        int id = 0;
        QString name;
        message >> kind >> id >> name;
        if (kind == Communication::RemoteInvoker::Response)
        {
            answered_.Set();
            return;
        }
        {
            QMutexLocker guard(&namesLock_);
            names_.append(name);
        }
        ++calls_;
    }

    QSharedPointer<Communication::Protocol> protocol_;
    std::atomic<int> calls_{0};
    mutable QMutex namesLock_;
    QStringList names_;
    std::atomic<bool> ended_{false};
    System::EventHandle answered_ = System::EventHandle::CreateAutoResetEvent();
};

} // namespace Bench
} // namespace Zorv
