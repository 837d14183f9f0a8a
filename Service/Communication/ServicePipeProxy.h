#pragma once

#include "Basis/Communication/PeerCredentials.h"
#include "Basis/Communication/RemoteInvoker.h"

#include <QByteArray>
#include <QSharedPointer>
#include <atomic>
#include <cstdint>

namespace Zorv {
namespace Communication {

// What the agent and the troubleshooter connections share: the peer as the
// kernel and logind see it, the handshake's build tag check, and the refusal
// of every call before it.
class ServicePipeProxy : public RemoteInvoker
{
public:
    static char const* const BUILD_TAG;

    ~ServicePipeProxy() override;

    uint32_t GetSessionId() const { return sessionId_; }
    QString GetUserSid() const { return userSid_; }
    void LogDisconnected() const;

    // Takes the connection and its peer; the caller starts it.
    void Attach(QSharedPointer<Protocol> const& protocol, System::Delegate<void()> const& disposed);
    // Whether the handshake has succeeded.
    bool IsAdmitted() const { return admitted_; }

protected:
    // peerName names the peer in log lines ("Agent").
    explicit ServicePipeProxy(char const* peerName);

    // Ends the connection, disposal included; the most derived destructor
    // calls it so that the disposal finds the whole proxy.
    void EndConnection();
    // The peer's uid and session replace what it claims; false (logged, closed) for another build.
    bool Admit(QString const& buildTag);
    // Refuses, closing the connection, what comes before the handshake.
    bool AdmitCall(QString const& name) override;
    bool IsSessionActiveOnSeat() const;

    PeerCredentials peer_;
    uint32_t sessionId_;

private:
    char const* peerName_;
    QSharedPointer<Protocol> connection_;
    QByteArray loginSession_;
    QString userSid_;
    std::atomic<bool> admitted_;
};

} // namespace Communication
} // namespace Zorv
