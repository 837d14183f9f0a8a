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

    struct File
    {
        // The item's local path below the download folder, as the catalogue
        // named it (its rules checked when the catalogue loaded).
        QString path;
        QString md5;
    };

    // Records the set, then names the setup in "UpdateFileName". False
    // (logged) when the set is beyond the bounds: nothing is offered then.
    static bool Offer(QString const& entryAction, QList<File> const& files);

    // The waiting setup's files by their full path below the download
    // folder, with the md5 they were verified with: the recorded set and the
    // entry action's program. A setup that an earlier version left has no
    // set: its program alone, with no md5. None while no setup waits.
    static QHash<QString, QString> Files();
    // The first file of the set that no longer holds the bytes it was
    // verified with (another md5, or no file); empty when each file with an
    // md5 holds them, or when isStopped ended the reads.
    static QString FindChangedFile(System::Delegate<bool()> const& isStopped);

private:
    // The recorded set, parsed; empty (logged) when it is not this setup's
    // or not one that an offer writes: a setting is no catalogue, and a
    // damaged or planted one keeps no file.
    static QList<File> RecordedFiles(QString const& entryAction);
};

} // namespace Private
} // namespace Update
} // namespace Zorv
