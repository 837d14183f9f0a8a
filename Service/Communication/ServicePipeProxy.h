#pragma once

#include "Basis/Communication/ConnectionAdmissions.h"
#include "Basis/Communication/PeerCredentials.h"
#include "Basis/Communication/RemoteInvoker.h"
#include "Service/Communication/PersonalData.h"

#include <QByteArray>
#include <QMutex>
#include <QSharedPointer>
#include <QWaitCondition>
#include <atomic>
#include <cstdint>
#include <memory>

namespace Zorv {
namespace Communication {

class RepeatedLogLines;

// What the agent and the troubleshooter connections share: the peer as the
// kernel and logind see it, the handshake's build tag check, the refusal of
// every call before it, and the peer rule for personal data in what is sent.
class ServicePipeProxy : public RemoteInvoker
{
public:
    static char const* const BUILD_TAG;

    ~ServicePipeProxy() override;

    // The withheld-data lines start afresh, their counts dropped unwritten:
    // for a service that starts again in the same process.
    static void ForgetWithheldLines();

    // One-way call; it hides the base's so that every call the service sends
    // passes here. A peer that fails the peer rule gets personal fields empty.
    template <typename... A>
    void InvokeAsync(QString const& name, A const&... args)
    {
        if (!Withholds(name))
        {
            RemoteInvoker::InvokeAsync(name, args...);
            return;
        }
        RemoteInvoker::InvokeAsync(name, PersonalData::Withheld(name, args)...);
    }

    // A request's answer, under the same rule as what is sent.
    template <typename T>
    T Answered(QString const& name, T const& value) const
    {
        return Withholds(name) ? T(PersonalData::Withheld(name, value)) : value;
    }

    // Root, or a peer whose session is active on a seat now; under a private
    // run-time root also the service's own uid. Decided from the uid taken at
    // accept and the session of the process that connected, never a pid read later.
    bool IsPeerInControl() const;

    // What a peer's uid tells at accept: root, under a private run-time root
    // the service's own uid, or the user of a seat's foreground session. Its
    // connections have the room kept over the pipes' limit; its handshake
    // settles whether it passes the peer rule.
    static bool MayPassPeerRule(PeerCredentials const& peer);
    // Where the connections of both pipes are counted together; one for as
    // long as a listener or a connection holds it.
    static std::shared_ptr<ConnectionAdmissions> PipesAdmissions();

    // The number logind gives the peer's session; INVALID_SESSION_ID for none
    // and for sessions it does not number ("c1").
    uint32_t GetSessionId() const { return sessionId_; }
    // The peer's logind session name, empty for none: sessions compare by it.
    QByteArray GetLoginSession() const { return loginSession_; }
    QString GetUserSid() const { return userSid_; }
    // This connection's number, never given to another (0 is none's).
    uint64_t GetConnectionNumber() const { return connectionNumber_; }
    void LogDisconnected() const;

    // Takes the connection and its peer; the caller starts it.
    void Attach(QSharedPointer<Protocol> const& protocol, System::Delegate<void()> const& disposed);
    // Whether the handshake has succeeded.
    bool IsAdmitted() const { return admitted_; }
    // Ends the connection and waits until its receive routine has returned,
    // whoever else holds the proxy; on that routine's own thread it only ends it.
    void Close();
    // From the end of the receive routine: no call of the peer runs any more.
    void MarkEnded();

protected:
    // peerName names the peer in log lines ("Agent").
    explicit ServicePipeProxy(char const* peerName);

    // Ends the connection, disposal included; the most derived destructor
    // calls it so that the disposal finds the whole proxy.
    void EndConnection();
    // The peer's uid and session replace what it claims; false (logged, closed) for another build,
    // false (logged) for a repeated handshake.
    bool Admit(QString const& buildTag);
    // Refuses, closing the connection, what comes before the handshake.
    bool AdmitCall(QString const& name) override;
    bool IsSessionActiveOnSeat() const;

    PeerCredentials peer_;
    uint32_t sessionId_;

private:
    // Long enough that an idle foreign agent adds a line a minute, not one per push.
    static constexpr uint32_t WithheldLineIntervalMilliseconds = 60 * 1000;

    // Whether the call's personal fields go empty to this peer; a WARN, limited
    // per uid (an idle foreign agent gets a push a second), when they do.
    bool Withholds(QString const& name) const;
    static RepeatedLogLines& WithheldLines();

    char const* peerName_;
    uint64_t const connectionNumber_;
    QSharedPointer<Protocol> connection_;
    QByteArray loginSession_;
    QString userSid_;
    std::atomic<bool> admitted_;
    // The thread that delivers the peer's calls, once one has come.
    std::atomic<QThread*> receivingThread_;
    QMutex endLock_;
    QWaitCondition endCondition_;
    bool ended_;
};

} // namespace Communication
} // namespace Zorv
