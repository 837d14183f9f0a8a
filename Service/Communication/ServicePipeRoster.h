#pragma once

#include "Basis/Communication/PipeProtocol.h"
#include "Basis/System/Environment.h"
#include "Basis/System/EventHandle.h"

#include <QList>
#include <QSharedPointer>
#include <cstdint>

namespace Zorv {
namespace Communication {

// The listener of one service pipe with its list of live proxies (of type T,
// in order of acceptance) and the session whose peer has the console.
template <typename T>
class ServicePipeRoster
{
public:
    using Instances = QList<QSharedPointer<T>>;

    // Guards the list and the active session; never held while a call is sent.
    inline static System::CriticalSection SyncRoot;

    static void StartListening() { PipeProtocol::StartListening(T::PIPE_NAME, &ProtocolConnectedRoutine); }

    static void StopListening()
    {
        // Released outside the lock: their disposal takes it.
        Instances released;
        {
            System::CriticalSectionLock guard(SyncRoot);
            PipeProtocol::StopListening(T::PIPE_NAME);
            released.swap(instances_);
        }
    }

    // Callers hold SyncRoot.
    static Instances GetInstances() { return instances_; }

    static Instances CopyInstances()
    {
        System::CriticalSectionLock guard(SyncRoot);
        return instances_;
    }

    static uint32_t GetActiveSessionId()
    {
        System::CriticalSectionLock guard(SyncRoot);
        return activeSessionId_;
    }

    static void ProtocolConnectedRoutine(QSharedPointer<Protocol> protocol)
    {
        System::CriticalSectionLock guard(SyncRoot);
        QSharedPointer<T> const proxy(new T);
        proxy->Attach(protocol, System::Delegate<void()>(proxy.data(), &T::ProtocolDisposedRoutine));
        protocol->Start();
        instances_.append(proxy);
    }

protected:
    static void SetActiveSessionId(uint32_t sessionId)
    {
        System::CriticalSectionLock guard(SyncRoot);
        activeSessionId_ = sessionId;
    }

    static bool IsActiveSessionId(uint32_t sessionId) { return GetActiveSessionId() == sessionId; }

    // The end of a proxy's connection. The session stays active while another
    // listed proxy carries it (a restarted peer's new connection).
    static void Unlist(T const* proxy)
    {
        QSharedPointer<T> kept;
        {
            System::CriticalSectionLock guard(SyncRoot);
            for (int i = 0; i < instances_.size(); ++i)
            {
                if (instances_[i].data() == proxy)
                {
                    kept = instances_.takeAt(i);
                    break;
                }
            }
            proxy->LogDisconnected();
            bool sessionListed = false;
            for (QSharedPointer<T> const& other : instances_)
                sessionListed = sessionListed || other->GetSessionId() == proxy->GetSessionId();
            if (activeSessionId_ == proxy->GetSessionId() && !sessionListed)
                activeSessionId_ = System::Environment::INVALID_SESSION_ID;
        }
    }

private:
    inline static Instances instances_;
    inline static uint32_t activeSessionId_ = System::Environment::INVALID_SESSION_ID;
};

} // namespace Communication
} // namespace Zorv
