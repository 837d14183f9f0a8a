// The login session of this process, as logind knows it.
#include "Basis/System/Environment.h"

#include <cstdlib>
#include <systemd/sd-login.h>

namespace Zorv {
namespace System {

namespace {

// The session name of this process, or empty when it belongs to none (services, CI).
QByteArray CurrentSessionName()
{
    char* session = nullptr;
    if (sd_pid_get_session(0, &session) < 0 || session == nullptr)
        return QByteArray();
    QByteArray const name(session);
    std::free(session);
    return name;
}

} // namespace

uint32_t Environment::GetCurrentSessionId()
{
    // logind names ordinary sessions by their audit session number; other names
    // (such as "c1") have no number and count as unreadable.
    bool ok = false;
    uint32_t const id = CurrentSessionName().toUInt(&ok);
    return ok ? id : 0u;
}

bool Environment::CurrentSessionHasConsoleAccess()
{
    QByteArray const session = CurrentSessionName();
    if (session.isEmpty())
        return false;
    // On the console: attached to a seat and the seat's foreground session.
    char* seat = nullptr;
    if (sd_session_get_seat(session.constData(), &seat) < 0 || seat == nullptr)
        return false;
    std::free(seat);
    return sd_session_is_active(session.constData()) > 0;
}

} // namespace System
} // namespace Zorv
