#pragma once

#include "Basis/System/IO/TreeRemoval.h"
#include "Service/Update/Private/ContentMarks.h"
#include "Service/Update/Private/ProcessFacts.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <functional>

namespace Zorv {
namespace Update {
namespace Private {

// The start's clean-up of content directories and usage folders; the caller
// holds the content lock. Programs mark their use without that lock, so a
// directory goes only once it has left its name and still no live mark keeps
// it. What a user planted in a usage folder goes too, and so do the marks of
// ended processes. Every removal asks isStopped between entries: a stop ends
// the clean-up at once, and what is left goes at a later start; so does what
// is left once one start's share of entries or of time is done. Each usage
// folder has its share of both, and any walk of a tree removes at least half
// of the entries it goes through, and something whatever its time. What the
// start reads of the processes it reads at most twice (ProcessFacts),
// whatever the folders hold, and it logs how much it read and listed.
class ContentCleanUp
{
public:
    // Users may fill the usage folders without end: one start goes through
    // at most this many entries. A removal from a large folder costs 15 to
    // 20 microseconds on ext4, nearly all of what a swept entry costs, so
    // this is well under a second of removals on a loaded machine, with room
    // for the judgement: the content lock and the update queue are held no
    // longer, and what is left goes at later starts.
    static constexpr int MAXIMUM_ENTRIES_PER_START = 40000;

    // Nor is an entry's cost a user's to choose: a folder of a chain costs a
    // descent and a climb, more on a busy disk and a loaded machine, which
    // made 40,000 entries of a chain hold the lock for seconds. So a start
    // removes until this long after its start at most, measured on the
    // monotonic clock, the judgement of the marks included: thousands of a
    // chain's folders, far more than the 256 a walk holds open, or tens of
    // thousands of names. The content lock and the update queue are held
    // well under a second so, with what a judgement longer than this adds,
    // which grows with the processes alone and runs whole.
    static constexpr int MAXIMUM_MILLISECONDS_PER_START = 500;

    // What the removal of outdated directories has at least, however long the
    // judgement took: they go before any usage folder, and their content is
    // what installs brought, so they are gone within a few starts.
    static constexpr int MINIMUM_MILLISECONDS_FOR_OUTDATED = 100;

    // entriesPerStart: how many entries the start goes through; tests pass fewer.
    explicit ContentCleanUp(std::function<bool()> isStopped, int entriesPerStart = MAXIMUM_ENTRIES_PER_START);

    void Run();

    // What a stopped removal leaves beside the content directories.
    static QString const ASIDE_PREFIX;

private:
    // Asked before each entry; counts it against the share.
    bool IsStopped();
    // Milliseconds since the clean-up began.
    int Elapsed() const;
    // True once the time of the share is over, which it logs once.
    bool IsOutOfTime();
    // The time of what comes now ends there, or at least that much later.
    void GiveTime(int end, int atLeast = 0);
    // A removal within what is left of the share; of what others made in
    // the usage folders, taking each entry into the holding folder first.
    System::IO::RemovalBounds Bounds(bool isOthers);
    // Judges the marks and deletes the numbered directories they keep not:
    // each leaves its name, one more judgement of them all puts back those a
    // program marked meanwhile, and the others go. False when the stop or
    // the start's share ended it.
    bool DeleteOutdatedDirectories(ProcessFacts& processes);
    // Deletes what stopped removals left aside.
    void DeleteAside();
    // Takes what a crash or a grown entry left in earlier holding folders.
    void DeleteTaken(int usageRoot, QString const& shownRoot);
    // One line each for what the walks left where it stands.
    void LogLeft() const;
    // Each usage folder, or only those unfinished names when it names any,
    // with its share of what is left of the start's entries; unfinished then
    // names the folders whose share ran out, and the answer is true when
    // entries are left over for them.
    bool SweepUsageFolders(QSet<QByteArray>* unfinished, ProcessFacts& processes);
    // Keeps the marks of running processes in the usage folder of that name
    // in the usage root; anything else goes.
    void Sweep(int usageRoot, QByteArray const& name, QString const& usageDirectory, ProcessFacts& processes);
    // The entry of that name in the folder the descriptor holds, with all it
    // holds, logged under the name shown; what resists or the stop leaves stays.
    void Delete(int folder, QByteArray const& name, char const* kind, QString const& shown, bool isOthers);

    std::function<bool()> isStopped_;
    int const entriesPerStart_;
    uint32_t const start_;
    int entries_;
    // The time since the start at which the share gone through now ends.
    int timeEnd_;
    // The count of entries at which the share gone through now ends, and what
    // it is the share of.
    int shareEnd_;
    QString shareOf_;
    bool hasShareRunOut_;
    // Where what others made is taken before it is removed; -1 while none.
    int holding_;
    QByteArray holdingName_;
    QString shownHolding_;
    System::IO::LeftEntries left_;
};

} // namespace Private
} // namespace Update
} // namespace Zorv
