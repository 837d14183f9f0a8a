#pragma once

#include "Service/Update/Private/InstalledProgram.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <cstdint>

namespace Zorv {
namespace Update {
namespace Private {

// What one start's clean-up reads of the processes, each pid's facts (its
// user and its program) in one look-up, once: users may name a process in as
// many marks as they like, and a look at /proc for each name would let them
// stretch the clean-up, which holds the content lock, without end. So a pid
// costs one look-up, and one more after a Relist where it ran none of the
// programs. The clean-up lasts well under a second, so a pid that ran a
// program and was taken by another process meanwhile is not seen; a process
// started meanwhile is, through the pid's liveness, which costs no look at
// /proc.
class ProcessFacts
{
public:
    // The processes as listed now, or as the list given (tests).
    ProcessFacts();
    explicit ProcessFacts(QList<uint32_t> const& listed);

    // False when the list lacks this process: it could not be read.
    bool IsListRead() const { return isListed_.contains(ownPid_); }
    QList<uint32_t> const& GetListed() const { return listed_; }
    // Lists the processes anew, for a judgement that must see those started
    // since, or that started a program since; what is known of a pid that
    // runs a program stays known, and of the others it is read anew, its
    // user with its program.
    void Relist();

    // The effective user id of the process; false when the id is no running
    // process's own (none runs under it, or a thread's).
    bool GetUid(uint32_t pid, uint32_t* uid);
    // The marking program ("Service", "Agent", "FixAssist") whose installed
    // file the process runs (InstalledPrograms::GetProgramOf), empty for none
    // and for an id that is no running process's own.
    QString GetProgram(uint32_t pid);

    // Counts of what the clean-up read: entries of listings that judged the
    // marks (processes, descriptors), and look-ups in /proc: one a read of a
    // pid's facts, one a listing of a process's descriptors and one a
    // descriptor.
    void CountListed(int entries) { listedEntries_ += entries; }
    void CountLookUp() { ++lookUps_; }
    int GetListedEntries() const { return listedEntries_; }
    int GetLookUps() const { return lookUps_; }

private:
    struct Facts
    {
        bool hasUid = false;
        uint32_t uid = 0;
        QString program;
    };

    // The facts of a listed pid, or of one some process or thread holds
    // now, read at the first ask; null for a pid none holds, which nothing
    // is read of.
    Facts const* Find(uint32_t pid);

    uint32_t const ownPid_;
    InstalledPrograms const installed_;
    QList<uint32_t> listed_;
    QSet<uint32_t> isListed_;
    QHash<uint32_t, Facts> facts_;
    int listedEntries_ = 0;
    int lookUps_ = 0;
};

} // namespace Private
} // namespace Update
} // namespace Zorv
