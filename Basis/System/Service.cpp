#include "Basis/System/Service.h"

#include "Basis/System/Logger.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/SystemctlCommand.h"

#include <QFileInfo>
#include <atomic>
#include <csignal>
#include <memory>
#include <pthread.h>
#include <unistd.h>
#include <vector>

namespace Zorv {
namespace System {

Service::Service(QString const& name, CAPABILITIES capabilities, QString const& displayName, int mode, TimeSpan first,
                 TimeSpan second, QStringList const& conflictingServices)
    : name_(name),
      displayName_(displayName),
      mode_(mode),
      firstInterval_(first),
      secondInterval_(second),
      conflictingServices_(conflictingServices),
      capabilities_(capabilities),
      spareValue_(0)
{
}

QString Service::GetUnitName(QString const& serviceName)
{
    return serviceName + ".service";
}

bool Service::IsUnitPresent(QString const& serviceName)
{
    QString const unit = GetUnitName(serviceName);
    if (!RuntimePaths::IsPlainFileName(unit))
        return false;
    for (QString const& folder : RuntimePaths::GetServiceUnitDirectories())
    {
        if (QFileInfo(folder + "/" + unit).isFile())
            return true;
    }
    return false;
}

namespace {

using Clock = std::chrono::steady_clock;

// When SIGTERM came; the clock's end before it.
std::atomic<Clock::rep> stopRequestTime{Clock::time_point::max().time_since_epoch().count()};
// SIGTERM was blocked already as the process started.
bool terminationBlockedAtStart = false;

sigset_t TerminationSignal()
{
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, SIGTERM);
    return mask;
}

} // namespace

bool Service::IsStopRequested()
{
    return GetStopRequestTime() != Clock::time_point::max();
}

Clock::time_point Service::GetStopRequestTime()
{
    return Clock::time_point(Clock::duration(stopRequestTime.load()));
}

void Service::RequestStop()
{
    stopRequestTime.store(Clock::now().time_since_epoch().count());
}

void Service::BlockTerminationSignal()
{
    sigset_t const mask = TerminationSignal();
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &mask, &before);
    terminationBlockedAtStart = sigismember(&before, SIGTERM) == 1;
}

void Service::ReleaseTerminationSignal()
{
    // Ignoring it drops one that is pending; the programs the run starts inherit it.
    if (terminationBlockedAtStart)
        IgnoreTerminationSignal();
    sigset_t const mask = TerminationSignal();
    pthread_sigmask(SIG_UNBLOCK, &mask, nullptr);
}

void Service::IgnoreTerminationSignal()
{
    struct sigaction ignored{};
    ignored.sa_handler = SIG_IGN;
    sigemptyset(&ignored.sa_mask);
    sigaction(SIGTERM, &ignored, nullptr);
}

int Service::WaitForTerminationSignal()
{
    sigset_t const mask = TerminationSignal();
    int received = 0;
    while (sigwait(&mask, &received) != 0)
    {
    }
    return received;
}

bool Service::MakeRealUserIdEffective()
{
    return setuid(geteuid()) == 0;
}

int Service::Install()
{
    return 0;
}

int Service::Uninstall()
{
    Stop();
    return 0;
}

namespace {

// systemctl's arguments for a job; without waiting, systemd is only asked.
QStringList JobArguments(QStringList arguments, bool waitForJob)
{
    if (!waitForJob)
        arguments.insert(1, "--no-block");
    return arguments;
}

// The end of a run's calls: one that does not wait for its jobs (the
// running service's, which its unit's stop may meet) ends within
// Service::NoBlockRunTimeLimit of its first call, so that one kept through
// the stop leaves the unit's processes before the stop's time-out.
SystemctlCommand::Clock::time_point CallsDeadline(bool waitForJob)
{
    static auto const deadline = SystemctlCommand::Clock::now() + Service::NoBlockRunTimeLimit;
    return waitForJob ? SystemctlCommand::Clock::time_point::max() : deadline;
}

// One call of a run. Its -1 alone reads as a tool that did not start or
// crashed, so a call ended at its time limit says so, and what it leaves.
int Call(QStringList const& arguments, bool waitForJob, char const* leaves)
{
    SystemctlCommand command(arguments, CallsDeadline(waitForJob));
    int const result = command.WaitForExit();
    if (command.Overran())
    {
        LOG_ERROR("systemctl " << arguments.join(' ') << " did not end within "
                               << (waitForJob ? QString("its time limit")
                                              : QString("the run's %1 s").arg(Service::NoBlockRunTimeLimit.count()))
                               << " and was ended: " << leaves);
    }
    return result;
}

// The unit's stop or restart. A run that does not wait for it ignores SIGTERM
// from now: one that came before has ended it (the unit's stop came first,
// a later ask than the run's), and one that comes now finds the job sent.
int SendJob(QStringList const& arguments, bool waitForJob)
{
    if (!waitForJob)
        Service::IgnoreTerminationSignal();
    return Call(JobArguments(arguments, waitForJob), waitForJob, "the job may have reached systemd");
}

} // namespace

int Service::Start(bool waitForJob)
{
    if (!MakeRealUserIdEffective())
        return -1;
    // One job that systemd carries out itself, to its end: a stop and then a
    // start asked one after the other would never start when the asking
    // process is the unit's own (the running service's "/restart"), since the
    // stop ends every process of the unit. The restart job's result is the
    // start's, and a unit that is not running is just started.
    int const enabled = Call({"enable", GetUnitName(name_)}, waitForJob, "the restart was not sent");
    if (enabled != 0)
        return enabled;
    return SendJob({"restart", GetUnitName(name_)}, waitForJob);
}

int Service::Stop(bool waitForJob)
{
    if (!MakeRealUserIdEffective())
        return -1;
    return SendJob({"stop", GetUnitName(name_)}, waitForJob);
}

int Service::DisableConflictingServices(bool waitForJob)
{
    std::vector<std::unique_ptr<SystemctlCommand>> started;
    for (QString const& conflicting : conflictingServices_)
    {
        if (IsUnitPresent(conflicting))
            started.push_back(std::make_unique<SystemctlCommand>(
                JobArguments({"disable", "--now", GetUnitName(conflicting)}, waitForJob), CallsDeadline(waitForJob)));
    }
    for (auto const& command : started)
        command->WaitForExit();
    return 0;
}

} // namespace System
} // namespace Zorv
