#include "Service/Communication/LoginSessions.h"

#include "Basis/System/Environment.h"

#include <unistd.h>

namespace Zorv {
namespace Communication {

namespace {

std::shared_ptr<LoginSessions>& Current()
{
    static std::shared_ptr<LoginSessions> sessions = std::make_shared<LoginSessions>();
    return sessions;
}

} // namespace

QByteArray LoginSessions::GetSessionName(pid_t pid) const
{
    return pid > 0 ? System::Environment::GetSessionName(pid) : QByteArray();
}

bool LoginSessions::IsActiveOnSeat(QByteArray const& session) const
{
    return System::Environment::IsSessionActiveOnSeat(session);
}

bool LoginSessions::IsUserActiveOnSeat(uid_t uid) const
{
    return System::Environment::IsUserActiveOnSeat(uid);
}

// Read between two checks of the process, so that a pid reused meanwhile reads as no session.
QByteArray LoginSessions::GetPeerSession(PeerCredentials const& peer) const
{
    if (!peer.IsProcessUnchanged())
        return QByteArray();
    QByteArray const name = GetSessionName(peer.pid);
    return peer.IsProcessUnchanged() ? name : QByteArray();
}

uint32_t LoginSessions::SessionNumber(QByteArray const& session)
{
    bool ok = false;
    uint32_t const id = session.toUInt(&ok);
    return ok ? id : System::Environment::INVALID_SESSION_ID;
}

LoginSessions const& LoginSessions::Get()
{
    return *Current();
}

void LoginSessions::Replace(std::shared_ptr<LoginSessions> sessions)
{
    Current() = sessions ? std::move(sessions) : std::make_shared<LoginSessions>();
}

QByteArray const RuntimeRootLoginSessions::STAND_IN_SESSION = QByteArrayLiteral("0");

QByteArray RuntimeRootLoginSessions::GetPeerSession(PeerCredentials const& peer) const
{
    QByteArray const name = LoginSessions::GetPeerSession(peer);
    if (!name.isEmpty() || peer.uid != ::getuid())
        return name;
    return peer.IsProcessUnchanged() ? STAND_IN_SESSION : QByteArray();
}

bool RuntimeRootLoginSessions::IsActiveOnSeat(QByteArray const& session) const
{
    return session == STAND_IN_SESSION || LoginSessions::IsActiveOnSeat(session);
}

} // namespace Communication
} // namespace Zorv
