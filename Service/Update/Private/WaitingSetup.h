#pragma once

#include "Basis/System/Delegate.h"

#include <QHash>
#include <QList>
#include <QString>

namespace Zorv {
namespace Update {
namespace Private {

// The setup that a silent download left for an agent, and the files it was
// verified with: one set. The set is stored beside "UpdateFileName" and read
// only while that setting names the same setup, so that every step that
// empties it gives the set up whole.
class WaitingSetup
{
public:
    // A setup comes with a few packages and updaters; a download of more is
    // no setup's, and each file of the set is kept through every check.
    static constexpr int MAX_FILES = 256;
    // The stored set, read at every check, download and start: its files
    // with paths of a few hundred characters each, while a server that names
    // long paths cannot make a large setting.
    static constexpr int MAX_TEXT_CHARACTERS = 64 * 1024;
    // How far a file's change time must lie before a verification began for
    // what the file shows to vouch for the bytes read: a change in the same
    // tick of the kernel's coarse clock, or of a file system that keeps whole
    // seconds, shows the earlier time.
    static constexpr qint64 CHANGE_TIME_MARGIN_NS = 2000000000LL;
    // Tests take a margin of none: nothing changes their files while read.
    static void SetChangeTimeMargin(qint64 ns);

    struct File
    {
        // The item's local path below the download folder, as the catalogue
        // named it (its rules checked when the catalogue loaded).
        QString path;
        QString md5;
        // What the file showed when it was verified (Seen); empty when it
        // must be read again before it counts as unchanged.
        QString seen;
    };

    // What a look at the set's files found.
    struct Finding
    {
        // False while a file must be read before anything is decided.
        bool decided = true;
        // The first file that no longer holds what the set was verified
        // with; empty when every file holds it.
        QString changed;
    };

    // The device, inode, size, modification and change times the file at the
    // full path shows, when it is a regular file whose change time lies
    // before the time (CLOCK_REALTIME, ns) by the margin: only root writes
    // the download folder and no one can set a change time back, so the
    // same five later mean the bytes verified since then. Empty otherwise.
    static QString Seen(QString const& fullPath, qint64 verifiedSinceNs);
    // The real-time clock in ns, as file times are kept.
    static qint64 NowNs();

    // Records the set, then names the setup in "UpdateFileName". False
    // (logged) when the set is beyond the bounds: nothing is offered then.
    // Where the text with what each file showed would be longer than its
    // bound, the looks of the smallest files are left out: those files are
    // read again.
    static bool Offer(QString const& entryAction, QList<File> const& files);

    // The waiting setup's files by their full path below the download
    // folder, with the md5 they were verified with: the recorded set and the
    // entry action's program. A setup that an earlier version left has no
    // set: its program alone, with no md5. None while no setup waits.
    static QHash<QString, QString> Files();
    // Without reading a byte: decided when each file with an md5 shows what
    // it showed when it was verified, or when one is gone or no regular file
    // (changed); a setup an earlier version left names no md5.
    static Finding Look();
    // Reads each file that the look leaves undecided, until one no longer
    // holds its md5; those found whole are recorded with what they show
    // now, so that the next look decides at once. Undecided when isStopped
    // ended the reads. Runs where the set is written: on the update queue.
    static Finding Check(System::Delegate<bool()> const& isStopped);

private:
    // The recorded set, parsed; empty (logged) when it is not this setup's
    // or not one that an offer writes: a setting is no catalogue, and a
    // damaged or planted one keeps no file.
    static QList<File> RecordedFiles(QString const& entryAction);
    // The set's text, what each file showed left out when the text would be
    // longer than its bound with it.
    static QString TextOf(QString const& entryAction, QList<File> const& files);
};

} // namespace Private
} // namespace Update
} // namespace Zorv
