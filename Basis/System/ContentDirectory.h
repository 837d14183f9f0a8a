#pragma once

#include "Basis/System/GlobalCriticalSection.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace Zorv {
namespace System {

// The content directory every program of the system reads: the newest
// "Content.*" of the install location, else "Content". Programs mark their use
// with an empty file "<program>_<pid>" in the directory's usage folder (or,
// when another user holds that name, "<program>_<pid>.<random>"), without the
// content lock: no program's start or stop waits for a lock
// another user may hold. The service's clean-up and installs change the
// directories under the inter-process content lock.
class ContentDirectory
{
public:
    static char const* const LOCK_NAME;
    // Only the service takes the lock (its file is 0600, so no other user can
    // open it), and another process of root's may still hold it: a step that
    // waits for it waits this long, far beyond an installer's switch of
    // directories, then is left out rather than stall.
    static unsigned int const LOCK_TIME_LIMIT_MILLISECONDS = 30000;
    // A choice is made again when the directory changed between the choice
    // and the mark; installs and clean-ups are rare, so a run of this many
    // changes means something keeps replacing it and the last choice stays.
    static constexpr int MAX_CHOICES = 5;
    // A pid is a 32-bit number: at most ten decimal digits.
    static constexpr int MAX_PID_DIGITS = 10;
    // A random name's suffix: a dot and 64 random bits in lowercase hex, so
    // that no other user can take the name ahead.
    static constexpr int RANDOM_SUFFIX_DIGITS = 16;
    // Fresh random names tried when one is taken: only chance takes one, so
    // a second clash in a row means the folder cannot take new files.
    static constexpr int MAX_RANDOM_NAME_TRIES = 3;

    // How a step waits for the lock. The service's start only tries: its
    // pipes open after these steps, and a stranger's hold must not delay them.
    // Its own steps on other threads it waits for, one after the other, as
    // each holds the lock only for its own short work.
    enum class Wait
    {
        WithinLimit,
        TryOnly,
    };

    // Takes the content lock; when others keep it, or its file could not be
    // opened, an ERROR names the step left out and the answer is false: no
    // step runs unlocked. A wait ends at once (an INFO line, false) when the
    // service's stop is asked for, or when the step's own isCanceled says so,
    // so that no stop waits for a lock.
    // A process that finds the lock kept says so once, until it takes the
    // lock again: an earlier service held in a call keeps it for as long as
    // another user likes.
    static bool Lock(GlobalCriticalSection& contentLock, QString const& step, Wait wait = Wait::WithinLimit,
                     GlobalCriticalSection::StopQuestion const& isCanceled = GlobalCriticalSection::StopQuestion());
    // The service's run took its run lock, free till then: a content lock kept
    // now is an earlier process's that has not ended.
    static void NoteRunLockTaken();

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
    // The same, only as a new file: false with errno EEXIST when anything
    // stands under the name.
    static bool CreateNewUsageMark(QString const& mark);
    // A new mark under the name followed by RandomSuffix(); its path, or
    // empty with errno set when none could be made. The process holds it open
    // until UnmarkUse.
    static QString CreateRandomUsageMark(QString const& mark);
    // "." and RANDOM_SUFFIX_DIGITS lowercase hex digits of a random number.
    static QString RandomSuffix();

    // "Service_", "Agent_" or "FixAssist_" and a pid in decimal digits (no
    // sign, no leading zero), optionally followed by a random suffix as
    // RandomSuffix() makes: the program's prefix and the pid. False for any
    // other name.
    static bool ParseMarkName(QString const& name, QString* program, uint32_t* pid);
    // The prefixes of the marking programs: "Service", "Agent", "FixAssist".
    static QStringList GetMarkingPrograms();
    // The installed file of a marking program, relative to the installation folder.
    static QString GetProgramFileName(QString const& program);

    // Writes a mark for the given name into a usage folder; the path of the
    // mark written, or empty (logged) when it could not.
    using MarkWriter = QString (*)(QString const& usageDirectory, QString const& mark);
    // Creates the usage folder when missing and the mark; when the name is
    // another user's (any user may write into the folder, and only root may
    // remove what is theirs), a mark of a random name beside it. An ERROR
    // when neither could be made.
    static QString WriteMark(QString const& usageDirectory, QString const& mark);

    // Chooses the content directory of the install location and marks this
    // process's use of it as "<program>_<pid>" in its usage folder; then
    // chooses again, and when an install or the clean-up changed the choice
    // meanwhile, the mark moves to the new choice. Returns the directory's
    // path; mark is set to the path of the mark written, or left empty when
    // none was.
    static QString MarkUse(QString const& installLocation, QString const& program, QString* mark,
                           MarkWriter write = &WriteMark);
    // Deletes such a mark, and closes it when held open; a missing one is no fault.
    static void UnmarkUse(QString const& mark);
};

} // namespace System
} // namespace Zorv
