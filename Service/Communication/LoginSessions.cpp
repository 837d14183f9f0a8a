#include "Service/Communication/LoginSessions.h"

#include "Basis/System/Environment.h"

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

} // namespace Communication
} // namespace Zorv
