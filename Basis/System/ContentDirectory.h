#pragma once

#include "Basis/System/GlobalCriticalSection.h"

#include <QString>

namespace Zorv {
namespace System {

// The content directory every program of the system reads: the newest
// "Content.*" of the install location, else "Content". Programs mark their use
// with a file in the directory's usage folder; choices and marks change only
// under the inter-process content lock.
class ContentDirectory
{
public:
    static char const* const LOCK_NAME;
    // Any user may hold the lock (a read-only open is enough): a program waits
    // this long, far beyond an installer's switch of directories, then goes on
    // without its mark rather than stall its start or stop.
    static unsigned int const LOCK_TIME_LIMIT_MILLISECONDS = 30000;

    // How a step waits for the lock. The service's start only tries: its
    // pipes open after these steps, and a stranger's hold must not delay them.
    // Its own steps on other threads it waits for, one after the other, as
    // each holds the lock only for its own short work.
    enum class Wait
    {
        WithinLimit,
        TryOnly,
    };

    // Takes the content lock; when others keep it, an ERROR names the step
    // left out and the answer is false. A lock file that could not be opened
    // (already logged) leaves the step to go on unlocked, as nobody else can
    // be in it.
    static bool Lock(GlobalCriticalSection& contentLock, QString const& step, Wait wait = Wait::WithinLimit);

    // "Content" or the "Content.*" directory whose name sorts last, letter case ignored.
    static QString ChooseName(QString const& installLocation);
    // "ContentUsage" of the global data folder: one usage folder per content directory.
    static QString GetUsageRoot();
    static QString GetUsageDirectory(QString const& contentName);
    // Programs of every user write marks there: open to everyone, sticky, on
    // purpose; the folders above it 0755.
    static void CreateUsageDirectory(QString const& usageDirectory);
    // An empty mark, 0644 whatever the umask. Never follows a link nor changes
    // another user's file: false with errno set when it is not this process's.
    static bool CreateUsageMark(QString const& mark);

    // Chooses the content directory of the install location and, under the
    // content lock, marks this process's use of it as "<program>_<pid>" in its
    // usage folder. Returns the directory's path; mark is set to the mark's
    // path, or left empty when the lock stayed held. A failed write is an ERROR.
    static QString MarkUse(QString const& installLocation, QString const& program, QString* mark);
    // Deletes such a mark under the content lock; a missing one is no fault.
    static void UnmarkUse(QString const& mark);
};

} // namespace System
} // namespace Zorv
