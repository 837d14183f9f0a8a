// The login session of this process, as logind knows it.
#include "Basis/System/Environment.h"

#include <cstdlib>
#include <systemd/sd-login.h>

namespace Zorv {
namespace System {

// Services and CI belong to no session.
QByteArray Environment::GetSessionName(pid_t pid)
{
    char* session = nullptr;
    if (pid < 0 || sd_pid_get_session(pid, &session) < 0 || session == nullptr)
        return QByteArray();
    QByteArray const name(session);
    std::free(session);
    return name;
}

bool Environment::IsSessionActiveOnSeat(QByteArray const& session)
{
    if (session.isEmpty())
        return false;
    char* seat = nullptr;
    if (sd_session_get_seat(session.constData(), &seat) < 0 || seat == nullptr)
        return false;
    std::free(seat);
    return sd_session_is_active(session.constData()) > 0;
}

bool Environment::IsUserActiveOnSeat(uid_t uid)
{
    char** seats = nullptr;
    int const count = sd_get_seats(&seats);
    bool active = false;
    for (int i = 0; i < count; ++i)
    {
        uid_t activeUid = 0;
        active = active || (sd_seat_get_active(seats[i], nullptr, &activeUid) >= 0 && activeUid == uid);
        std::free(seats[i]);
    }
    std::free(seats);
    return active;
}

uint32_t Environment::GetCurrentSessionId()
{
    // logind names ordinary sessions by their audit session number; other names
    // (such as "c1") have no number and count as unreadable.
    bool ok = false;
    uint32_t const id = GetSessionName(0).toUInt(&ok);
    return ok ? id : 0u;
}

bool Environment::CurrentSessionHasConsoleAccess()
{
    return IsSessionActiveOnSeat(GetSessionName(0));
}

} // namespace System
} // namespace Zorv
