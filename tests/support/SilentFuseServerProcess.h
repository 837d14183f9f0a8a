#pragma once

#include "tests/support/ToolProcess.h"

#include <QString>
#include <sys/types.h>

namespace Zorv {
namespace Testing {

// The real SilentFuseServer program, started as root: a FUSE mount of one
// file, made with allow_other in a mount namespace of the server's own, whose
// server runs as uid 65534 and answers nothing once the file is unlinked.
// Its end with this object ends the connection, so that nothing waits on the
// mount after a test, and the mount goes with its namespaces' processes.
class SilentFuseServerProcess : public ToolProcess
{
public:
    // At the folder mountPoint, the file of that name with the bytes of source.
    SilentFuseServerProcess(QString const& mountPoint, QString const& name, QString const& source);
    ~SilentFuseServerProcess();

    // False when it could not mount (GetStandardError says why).
    bool IsMounted() const { return !connection_.isEmpty(); }
    // The file of the server's mount namespace, to join it.
    QString GetMountNamespacePath() const;
    // The path of a name in the mount as any process reaches it, through the
    // server's namespace.
    QString PathOf(QString const& name) const;
    // Unlinks the file through the server's namespace; true once the server
    // has answered it and answers nothing more.
    bool Silence();
    // The requests of that process the server has left unanswered so far.
    int CountUnansweredFrom(pid_t process);

private:
    QString mountPoint_;
    QString name_;
    QString connection_;
};

} // namespace Testing
} // namespace Zorv
