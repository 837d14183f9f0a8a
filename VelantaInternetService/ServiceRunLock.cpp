#include "VelantaInternetService/ServiceRunLock.h"

#include "Basis/System/ContentDirectory.h"
#include "Basis/System/Environment.h"
#include "Basis/System/GlobalCriticalSection.h"
#include "Basis/System/SystemError.h"

#include <cstdio>
#include <unistd.h>

namespace Zorv {

using System::GlobalCriticalSection;

namespace {

// The pid's digits and the line end, with room to spare.
int const HoldersTextBytes = 32;
// The holder writes its pid right after it takes the lock: a run that comes in
// between waits for it that long, a moment of a loaded machine.
int const HoldersPidWaitMilliseconds = 1000;
int const HoldersPidPollMilliseconds = 10;

// Never destroyed: the kernel lets it go when the process ends, after the stop
// and whatever runs at the exit, and no unlock line follows the log's last.
GlobalCriticalSection& RunLock()
{
    static auto* lock = new GlobalCriticalSection(ServiceRunLock::LOCK_NAME, GlobalCriticalSection::FileUse::Own);
    return *lock;
}

// The holder's pid once it has written its whole line, or 0.
long long HoldersPid(GlobalCriticalSection const& lock)
{
    for (int waited = 0;; waited += HoldersPidPollMilliseconds)
    {
        QByteArray const text = lock.ReadHoldersText(HoldersTextBytes);
        int const end = text.indexOf('\n');
        bool number = false;
        long long const pid = end > 0 ? text.left(end).toLongLong(&number) : 0;
        if (number && pid > 0)
            return pid;
        if (waited >= HoldersPidWaitMilliseconds)
            return 0;
        System::Environment::Sleep(HoldersPidPollMilliseconds);
    }
}

} // namespace

bool ServiceRunLock::Take(int* exitCode)
{
    GlobalCriticalSection& lock = RunLock();
    QByteArray const path = lock.GetPath().toLocal8Bit();
    if (!lock.IsOpen())
    {
        std::fprintf(stderr, "VelantaInternetService: cannot open the service's lock %s: %s\n", path.constData(),
                     qPrintable(System::SystemErrorText(lock.GetOpenError())));
        *exitCode = CannotLockExitCode;
        return false;
    }
    if (!lock.TryLock())
    {
        long long const pid = HoldersPid(lock);
        if (pid > 0)
            std::fprintf(stderr, "VelantaInternetService: the service already runs as pid %lld (it holds %s)\n", pid,
                         path.constData());
        else
            std::fprintf(stderr, "VelantaInternetService: the service already runs (it holds %s)\n", path.constData());
        *exitCode = AlreadyRunsExitCode;
        return false;
    }
    System::ContentDirectory::NoteRunLockTaken();
    if (!lock.WriteWhileHeld(QByteArray::number(static_cast<qlonglong>(::getpid())) + '\n'))
        std::fprintf(stderr, "VelantaInternetService: cannot write the pid into %s\n", path.constData());
    return true;
}

} // namespace Zorv
