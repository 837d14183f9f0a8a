/*
 * Drives a FUSE server process through its output lines and its mount namespace. The connection
 * name read at start decides IsMounted, which in turn guards Silence and the abort on destruction.
 */
#include "tests/support/SilentFuseServerProcess.h"

#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"

#include <QFile>
#include <fcntl.h>
#include <unistd.h>

namespace Zorv {
namespace Testing {

SilentFuseServerProcess::SilentFuseServerProcess(QString const& mountPoint, QString const& name,
                                                 QString const& source)
    : mountPoint_(mountPoint), name_(name)
{
    QString const mounted = "mounted ";
    // The rest of the first line names the connection: "mounted 57" leaves "57". After a failed
    // start it stays empty.
    if (Start(GetBuildBinaryDirectory() + "/SilentFuseServer", {mountPoint, name, source}, mounted, false))
        connection_ = GetFirstLine().mid(mounted.size());
}

SilentFuseServerProcess::~SilentFuseServerProcess()
{
    // The server's end ends the connection too; this ends it first where the
    // kernel's control file system shows it.
    QByteArray const abort = "/sys/fs/fuse/connections/" + connection_.toLatin1() + "/abort";
    // Without a mount the path would lack its connection name, so nothing is opened.
    int const control = IsMounted() ? ::open(abort.constData(), O_WRONLY | O_CLOEXEC) : -1;
    if (control >= 0)
    {
        (void)::write(control, "1", 1);
        ::close(control);
    }
}

QString SilentFuseServerProcess::GetMountNamespacePath() const
{
    return "/proc/" + QString::number(GetProcessId()) + "/ns/mnt";
}

QString SilentFuseServerProcess::PathOf(QString const& name) const
{
    // The mount point must be absolute, as it directly follows "/root": "/mnt/t" gives
    // "/proc/4321/root/mnt/t/" and the name.
    return "/proc/" + QString::number(GetProcessId()) + "/root" + mountPoint_ + "/" + name;
}

bool SilentFuseServerProcess::Silence()
{
    // Waits for the server's line only after a successful unlink.
    return IsMounted() && ::unlink(QFile::encodeName(PathOf(name_)).constData()) == 0 && WaitForLine("silent");
}

int SilentFuseServerProcess::CountUnansweredFrom(pid_t process)
{
    HoldsNow([] { return true; });
    int count = 0;
    // The space before the number keeps process 12 from matching a line that ends in "from 112".
    for (QString const& line : GetLines("unanswered "))
        count += line.endsWith(" from " + QString::number(process)) ? 1 : 0;
    return count;
}

} // namespace Testing
} // namespace Zorv
