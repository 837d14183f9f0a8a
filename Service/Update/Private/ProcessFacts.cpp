#include "Service/Update/Private/ProcessFacts.h"

#include "Basis/System/Process.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <iterator>
#include <unistd.h>

namespace Zorv {
namespace Update {
namespace Private {

namespace {

// True when some process or thread holds the id: the kernel answers a
// signal of none without /proc, and refuses one to another user's process
// only when there is one.
bool IsHeld(uint32_t pid)
{
    // kill() reads 0 as its own group and ids above INT_MAX as groups too.
    if (pid == 0 || pid > static_cast<uint32_t>(INT_MAX))
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

ProcessFacts::ProcessFacts() : ProcessFacts(System::Process::GetProcesses())
{
}

ProcessFacts::ProcessFacts(QList<uint32_t> const& listed)
    : ownPid_(static_cast<uint32_t>(::getpid())), listed_(listed), isListed_(listed.begin(), listed.end())
{
    CountListed(listed.size());
}

void ProcessFacts::Relist()
{
    listed_ = System::Process::GetProcesses();
    isListed_ = QSet<uint32_t>(listed_.begin(), listed_.end());
    CountListed(listed_.size());
    // A process read running none of the programs may have started one
    // since, or its pid be another process's: only what runs one stays known.
    for (auto facts = facts_.begin(); facts != facts_.end();)
        facts = facts->program.isEmpty() ? facts_.erase(facts) : std::next(facts);
}

ProcessFacts::Facts const* ProcessFacts::Find(uint32_t pid)
{
    auto known = facts_.constFind(pid);
    if (known != facts_.cend())
        return &known.value();
    if (!isListed_.contains(pid) && !IsHeld(pid))
        return nullptr;
    // Both facts at once, so that a judgement that asks one and a sweep
    // that asks the other read the pid once: an id that is no process's own
    // runs no program of one.
    Facts facts;
    facts.hasUid = System::Process::GetProcessUid(pid, &facts.uid);
    if (facts.hasUid)
        facts.program = installed_.GetProgramOf(pid);
    CountLookUp();
    return &facts_.insert(pid, facts).value();
}

bool ProcessFacts::GetUid(uint32_t pid, uint32_t* uid)
{
    Facts const* const facts = Find(pid);
    if (facts == nullptr)
        return false;
    *uid = facts->uid;
    return facts->hasUid;
}

QString ProcessFacts::GetProgram(uint32_t pid)
{
    Facts const* const facts = Find(pid);
    return facts != nullptr ? facts->program : QString();
}

} // namespace Private
} // namespace Update
} // namespace Zorv
