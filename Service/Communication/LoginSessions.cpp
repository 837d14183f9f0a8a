#include "Service/Communication/LoginSessions.h"

#include "Basis/System/Environment.h"

#include <QFile>
#include <unistd.h>

namespace Zorv {
namespace Communication {

namespace {

std::shared_ptr<LoginSessions>& Current()
{
    static std::shared_ptr<LoginSessions> sessions = std::make_shared<LoginSessions>();
    return sessions;
}

// Not the owner of /proc/PID: a process that changed its uid is no longer
// dumpable and may show as root's there. Its status holds the real, effective,
// saved and file-system uids.
QByteArray EffectiveUidOf(pid_t pid)
{
    QFile status("/proc/" + QString::number(pid) + "/status");
    if (!status.open(QIODevice::ReadOnly))
        return QByteArray();
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
    {
        if (line.startsWith("Uid:"))
        {
            QList<QByteArray> const uids = line.mid(4).simplified().split(' ');
            return uids.size() > 1 ? uids.at(1) : QByteArray();
        }
    }
    return QByteArray();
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

QByteArray const RuntimeRootLoginSessions::STAND_IN_SESSION = QByteArrayLiteral("0");

QByteArray RuntimeRootLoginSessions::GetSessionName(pid_t pid) const
{
    QByteArray const name = LoginSessions::GetSessionName(pid);
    if (!name.isEmpty() || pid <= 0)
        return name;
    return EffectiveUidOf(pid) == QByteArray::number(::getuid()) ? STAND_IN_SESSION : QByteArray();
}

bool RuntimeRootLoginSessions::IsActiveOnSeat(QByteArray const& session) const
{
    return session == STAND_IN_SESSION || LoginSessions::IsActiveOnSeat(session);
}

} // namespace Communication
} // namespace Zorv
