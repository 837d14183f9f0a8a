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

    // Peers send calls with short arguments and must make the handshake.
    static void StartListening()
    {
        ListenerRules rules;
        rules.frames = FrameLimits::ServiceEnd();
        rules.admittedByHandshake = true;
        PipeProtocol::StartListening(T::PIPE_NAME, &ProtocolConnectedRoutine, rules);
    }

    static void StopListening()
    {
        // Not under the lock: the accept thread may be handing over a
        // connection, which takes it. No proxy is listed after this.
        PipeProtocol::StopListening(T::PIPE_NAME);
        // Released outside the lock: their disposal takes it.
        Instances released;
        {
            System::CriticalSectionLock guard(SyncRoot);
            released.swap(instances_);
        }
    }

    // The proxies whose handshake has succeeded: only they receive anything.
    static Instances CopyInstances()
    {
        Instances admitted;
        System::CriticalSectionLock guard(SyncRoot);
        for (QSharedPointer<T> const& proxy : instances_)
        {
            if (proxy->IsAdmitted())
                admitted.append(proxy);
        }
        return admitted;
    }

    static uint32_t GetActiveSessionId()
    {
        System::CriticalSectionLock guard(SyncRoot);
        return activeSessionId_;
    }

    // Runs on the accept thread: nothing here waits for anyone. The peer's
    // session is looked up at its handshake, on the connection's thread.
    static void ProtocolConnectedRoutine(QSharedPointer<Protocol> protocol)
    {
        QSharedPointer<T> const proxy(new T);
        proxy->Attach(protocol, System::Delegate<void()>(proxy.data(), &T::ProtocolDisposedRoutine));
        {
            System::CriticalSectionLock guard(SyncRoot);
            instances_.append(proxy);
        }
        protocol->Start();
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
