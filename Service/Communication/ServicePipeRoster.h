#pragma once

#include "Basis/Communication/PipeProtocol.h"
#include "Basis/System/EventHandle.h"
#include "Service/Communication/LoginSessions.h"
#include "Service/Communication/ServicePipeProxy.h"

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

    // Peers send calls with short arguments and must make the handshake;
    // what waits for them and the connections they hold count toward their
    // uid's share on every pipe, and the pipes' limit holds for both together.
    static void StartListening()
    {
        ListenerRules rules;
        rules.frames = FrameLimits::ServiceEnd();
        rules.admittedByHandshake = true;
        rules.queuedBytes = QueuedBytesBudget::Shared();
        rules.admissions = ServicePipeProxy::PipesAdmissions();
        rules.mayPassPeerRule = &ServicePipeProxy::MayPassPeerRule;
        PipeProtocol::StartListening(T::PIPE_NAME, &ProtocolConnectedRoutine, rules);
    }

    static bool IsListening()
    {
        return PipeProtocol::IsListening(T::PIPE_NAME);
    }

    static void StopListening()
    {
        // Not under the lock: the accept thread may be handing over a
        // connection, which takes it. No proxy is listed after this, and no
        // peer finds the pipe of a stopped service.
        PipeProtocol::StopListening(T::PIPE_NAME, PipeProtocol::SocketFile::Removed);
        // Released outside the lock: their disposal takes it.
        Instances released;
        {
            System::CriticalSectionLock guard(SyncRoot);
            released.swap(instances_);
        }
        // A call in progress reaches the managers, which go after this: it
        // ends first, even when another thread still holds its proxy.
        for (QSharedPointer<T> const& proxy : released)
            proxy->Close();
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
    // Empty for none.
    static void SetActiveSession(QByteArray const& session)
    {
        System::CriticalSectionLock guard(SyncRoot);
        activeSession_ = session;
    }

    // The end of a proxy's connection. The session stays active while another
    // listed proxy carries it (a restarted peer's new connection).
    static void Unlist(T* proxy)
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
        // Last: a stop waiting for this holds the proxy until then.
        proxy->MarkEnded();
    }

private:
    inline static Instances instances_;
    inline static QByteArray activeSession_;
};

} // namespace Communication
} // namespace Zorv
