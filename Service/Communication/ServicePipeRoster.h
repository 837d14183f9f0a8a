#pragma once

#include "Basis/Communication/PipeProtocol.h"
#include "Basis/System/EventHandle.h"
#include "Service/Communication/LoginSessions.h"

#include <QByteArray>
#include <QList>
#include <QSharedPointer>
#include <cstdint>

namespace Zorv {
namespace Communication {

// The listener of one service pipe with its list of live proxies (of type T,
// in order of acceptance) and the session whose peer has the console.
// Sessions compare by their logind names: a peer without a session, or with
// one logind does not number, never stands for another peer's session.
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

    // INVALID_SESSION_ID when none is active or logind does not number it.
    static uint32_t GetActiveSessionId()
    {
        System::CriticalSectionLock guard(SyncRoot);
        return LoginSessions::SessionNumber(activeSession_);
    }

    static bool IsActiveSession(QByteArray const& session)
    {
        System::CriticalSectionLock guard(SyncRoot);
        return !session.isEmpty() && session == activeSession_;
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
    // Empty for none.
    static void SetActiveSession(QByteArray const& session)
    {
        System::CriticalSectionLock guard(SyncRoot);
        activeSession_ = session;
    }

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
            QByteArray const session = proxy->GetLoginSession();
            bool sessionListed = false;
            for (QSharedPointer<T> const& other : instances_)
                sessionListed = sessionListed || other->GetLoginSession() == session;
            if (!session.isEmpty() && activeSession_ == session && !sessionListed)
                activeSession_.clear();
        }
    }

private:
    inline static Instances instances_;
    inline static QByteArray activeSession_;
};

} // namespace Communication
} // namespace Zorv
