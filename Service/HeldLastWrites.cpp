#include "Service/HeldLastWrites.h"

#include "Basis/System/IO/FileSystemCalls.h"
#include "Basis/System/Logger.h"

#include <QFile>
#include <QList>
#include <QPair>
#include <fcntl.h>
#include <mutex>
#include <sys/syscall.h>
#include <unistd.h>

namespace Zorv {

namespace {

struct Sources
{
    std::mutex lock;
    QList<HeldLastWrites::Source> list;
};

Sources& TheSources()
{
    // Never destroyed: a held exit runs no destructor.
    static auto* sources = new Sources();
    return *sources;
}

struct Write
{
    QByteArray target;
    QByteArray sibling;
    QByteArray bytes;
};

// Only system calls: the child of a process with threads.
bool WriteOne(Write const& write)
{
    int const fd = ::open(write.sibling.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool const complete =
        System::IO::WriteFully(fd, write.bytes.constData(), size_t(write.bytes.size())) && ::fsync(fd) == 0;
    if (::close(fd) == 0 && complete && ::rename(write.sibling.constData(), write.target.constData()) == 0)
        return true;
    ::unlink(write.sibling.constData());
    return false;
}

} // namespace

void HeldLastWrites::Add(Source const& source)
{
    Sources& sources = TheSources();
    std::lock_guard<std::mutex> const guard(sources.lock);
    sources.list << source;
}

void HeldLastWrites::Clear()
{
    Sources& sources = TheSources();
    std::lock_guard<std::mutex> const guard(sources.lock);
    sources.list.clear();
}

void HeldLastWrites::WriteInChild()
{
    QList<Write> writes;
    {
        Sources& sources = TheSources();
        std::lock_guard<std::mutex> const guard(sources.lock);
        for (Source const& source : sources.list)
        {
            QString path;
            QByteArray bytes = source(&path);
            if (bytes.isEmpty())
                continue;
            // A name the next start's clean-up takes for a stale sibling.
            QByteArray const target = QFile::encodeName(path);
            writes << Write{target, target + '.' + QByteArray::number(qint64(::getpid()), 36).right(7) + ".tmp",
                            bytes};
        }
    }
    if (writes.isEmpty())
        return;
    pid_t const child = ::fork();
    if (child == 0)
    {
        // It keeps no lock, socket or port of the service.
        ::syscall(SYS_close_range, 0u, ~0u, 0u);
        bool all = true;
        for (Write const& write : qAsConst(writes))
            all = WriteOne(write) && all;
        ::_exit(all ? 0 : 1);
    }
    if (child < 0)
        LOG_ERROR("MainService: " << writes.size() << " files held unsaved are lost: no process writes them");
    else
        LOG_INFO("MainService: Process " << child << " writes the " << writes.size()
                                         << " files held unsaved once their folder lets it");
}

} // namespace Zorv
