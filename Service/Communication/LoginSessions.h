#pragma once

#include "Basis/Communication/PeerCredentials.h"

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
    // The session of the connection's own process: empty when its pid now names
    // another process (reused), whatever that one's session is.
    virtual QByteArray GetPeerSession(PeerCredentials const& peer) const;
    // Attached to a seat and that seat's foreground session; read anew each time.
    virtual bool IsActiveOnSeat(QByteArray const& session) const;
    // Whether a seat's foreground session is the uid's; read anew each time.
    virtual bool IsUserActiveOnSeat(uid_t uid) const;

    // logind numbers ordinary sessions; others ("c1") and none read as
    // INVALID_SESSION_ID, which no session has.
    static uint32_t SessionNumber(QByteArray const& session);

    static LoginSessions const& Get();
    // Null restores logind.
    static void Replace(std::shared_ptr<LoginSessions> sessions);
};

// The sessions of a service under a private run-time root (VELANTA_ROOT: tests
// and scripts/run, often on a machine where logind has no session at all): a
// process of the service's own uid that logind places in no session belongs to
// the stand-in session "0", which has the console, as that uid already counts
// as active for control there. It is decided from the uid the kernel gave the
// connection, never from whatever process holds the pid later. Any other
// process is as logind says.
class RuntimeRootLoginSessions : public LoginSessions
{
public:
    static QByteArray const STAND_IN_SESSION;

    QByteArray GetPeerSession(PeerCredentials const& peer) const override;
    bool IsActiveOnSeat(QByteArray const& session) const override;
};

} // namespace Communication
} // namespace Zorv
