#pragma once

// What the benchmark programs share: the application object, a private
// run-time root and the process's own memory and thread figures.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdlib>
#include <malloc.h>

namespace Zorv {
namespace Bench {

inline void EnsureApplication(char const* programName)
{
    static int argc = 1;
    static QByteArray name(programName);
    static char* argv[] = {name.data(), nullptr};
    // Kept for the whole run: Qt's threads expect one application object.
    static QCoreApplication* application = new QCoreApplication(argc, argv);
    (void)application;
}

// A private run-time root, so pipes never touch the machine.
inline void EnsureRoot()
{
    static bool done = false;
    if (done)
        return;
    static char root[] = "/tmp/vr.XXXXXX";
    if (::mkdtemp(root) != nullptr)
        ::setenv("VELANTA_ROOT", root, 1);
    std::atexit([] { QDir(QString::fromLocal8Bit(root)).removeRecursively(); });
    done = true;
}

// A field of /proc/self/status ("VmRSS:", "Threads:" ...), or of another
// process's status file, as a number; sizes are in bytes.
inline double ProcessStatus(char const* field, QString const& path = "/proc/self/status")
{
    QFile status(path);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
    {
        if (!line.startsWith(field))
            continue;
        QList<QByteArray> const parts = line.mid(static_cast<int>(qstrlen(field))).simplified().split(' ');
        return parts.value(0).toDouble() * (parts.value(1) == "kB" ? 1024.0 : 1.0);
    }
    return 0;
}

// Starts a new high-water mark of the resident set where it stands now,
// after handing back freed heap; returns that resident set.
inline double RestartPeakResidentSet()
{
    malloc_trim(0);
    QFile clearRefs("/proc/self/clear_refs");
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
    return ProcessStatus("VmRSS:");
}

inline double PeakResidentSet()
{
    return ProcessStatus("VmHWM:");
}

} // namespace Bench
} // namespace Zorv
