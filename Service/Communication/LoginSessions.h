#pragma once

#include <QByteArray>
#include <cstdint>
#include <memory>
#include <sys/types.h>

namespace Zorv {
namespace Communication {

// The login sessions of pipe peers, as logind knows them. Replaceable so that
// tests can stand for a desktop that the test machine does not have.
class LoginSessions
{
public:
    virtual ~LoginSessions() = default;

    // The session name of the process, or empty when it belongs to none.
    virtual QByteArray GetSessionName(pid_t pid) const;
    // Attached to a seat and that seat's foreground session; read anew each time.
    virtual bool IsActiveOnSeat(QByteArray const& session) const;

    // logind numbers ordinary sessions; others ("c1") and none read as
    // INVALID_SESSION_ID, which no session has.
    static uint32_t SessionNumber(QByteArray const& session);

    static LoginSessions const& Get();
    // Null restores logind.
    static void Replace(std::shared_ptr<LoginSessions> sessions);
};

} // namespace Communication
} // namespace Zorv
