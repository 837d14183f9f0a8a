#include "VelantaInternetService/ControlSwitches.h"

#include "Basis/System/Logger.h"
#include "Basis/System/ServiceRun.h"
#include "ModemLink/Network/DeviceManager.h"
#include "Service/MainService.h"
#include "Service/ServiceFacade.h"
#include "VelantaInternetService/ServiceRunLock.h"

#include <cstdlib>

namespace Zorv {

namespace {

// Logs the failure of a job's step; the result goes on.
int Checked(int result, char const* message)
{
    if (result != 0)
        LOG_ERROR(message << result);
    return result;
}

// "--no-block" beside a switch: systemd is asked for the jobs, and the run
// does not wait for them to be done.
char const* const NoBlock = "--no-block";

int Install(MainService& service, bool)
{
    int const result = Checked(service.Install(), "Cannot install service. Error code: ");
    ServiceFacade::Initialize();
    ServiceFacade::InstallSetupContent();
    return result;
}

int Uninstall(MainService& service, bool)
{
    return Checked(service.Uninstall(), "Cannot uninstall service. Error code: ");
}

int Start(MainService& service, bool waitForJob)
{
    return Checked(service.Start(waitForJob), "Cannot start service. Error code: ");
}

int Stop(MainService& service, bool waitForJob)
{
    return Checked(service.Stop(waitForJob), "Cannot stop service. Error code: ");
}

int DisableConflictingServices(MainService& service, bool waitForJob)
{
    return Checked(service.DisableConflictingServices(waitForJob), "Cannot disable conflicting services. Error code: ");
}

struct Switch
{
    char const* name;
    int (*job)(MainService&, bool waitForJob);
    char const* description;
};

Switch const Switches[] = {
    {"/install", &Install, "puts the setup's content in place (the package installs the unit)"},
    {"/uninstall", &Uninstall, "stops the unit"},
    {"/start", &Start, "enables the unit, then has systemd restart it, or start it when it is not running"},
    {"/stop", &Stop, "stops the unit"},
    {"/disable_conflicting_services", &DisableConflictingServices,
     "disables and stops the units of the products the service replaces"},
    // The running service asks for it from inside the unit: one job of
    // systemd's outlives the stop that ends this process.
    {"/restart", &Start, "the same as /start"},
};

Switch const* FindSwitch(QStringList const& arguments)
{
    for (Switch const& control : Switches)
    {
        if (arguments.contains(control.name, Qt::CaseInsensitive))
            return &control;
    }
    return nullptr;
}

} // namespace

namespace {

// The devices' threads (the modem kit's polls among them) read function-local
// statics that go once main returns, so no device may outlive it. The ways
// out: SIGTERM in the service's run, whose stop (Invoker_OnStop) stops and
// deletes the devices before the event loop ends; main's return after the
// run or a one-job run, which stops any device still there (before _Exit in
// one that does not wait for its jobs); SIGTERM in a one-job run ends the
// process without exit handlers.
int StopDevices(int result)
{
    if (Network::DeviceManager* const devices = ServiceFacade::GetDeviceManager())
        devices->Stop();
    return result;
}

int RunJobOrService(QStringList const& arguments)
{
    if (Switch const* const control = FindSwitch(arguments))
    {
        // Nothing waits for SIGTERM in a one-job run: it ends the process as
        // usual, unless the service keeps the run through its unit's stop.
        System::Service::ReleaseTerminationSignal();
        bool const waitForJob = !arguments.contains(NoBlock, Qt::CaseInsensitive);
        int const result = control->job(*MainService::GetInstance(), waitForJob);
        // One that does not wait no longer ends at SIGTERM once it has called
        // for its job, and ends with no exit handlers, as SIGTERM would have
        // ended it: the unit's stop that its job brings signals it at any
        // moment, so it ends alike whichever comes first.
        if (!waitForJob)
            std::_Exit(StopDevices(result));
        return result;
    }
    return static_cast<int>(System::Service::Run<MainService>());
}

} // namespace

bool ControlSwitches::PicksJob(QStringList const& arguments)
{
    return FindSwitch(arguments) != nullptr;
}

std::string ControlSwitches::GetUsage()
{
    std::string usage =
        "usage: VelantaInternetService [SWITCH]\n"
        "The background service of Velanta Internet: it runs the modems and their connections and serves the\n"
        "agents and FixAssist over its pipes. Without an argument (as systemd starts it), or with any that is\n"
        "none of the switches below (\"/app\", for one), the service runs until SIGTERM, one process at a time:\n"
        "a start while one runs says so and exits with code " +
        std::to_string(ServiceRunLock::AlreadyRunsExitCode) +
        ".\n"
        "The first switch of this list among the arguments (letter case ignored) does one job on the unit of\n"
        "systemd and exits with its result, whether the service runs or not:\n";
    for (Switch const& control : Switches)
        usage += std::string("  ") + control.name + "\n      " + control.description + "\n";
    usage += std::string("  ") + NoBlock +
             "\n      beside /start, /restart, /stop or /disable_conflicting_services: systemd is asked for the jobs\n"
             "      and the run does not wait for them (the running service's runs, whose unit may be stopping);\n"
             "      its calls end within " +
             std::to_string(System::Service::NoBlockRunTimeLimit.count()) +
             " s, and SIGTERM no longer ends it once it calls for the stop or restart\n"
             "      (nor at all when it starts with SIGTERM blocked: the service's way of keeping a run\n"
             "      through its unit's stop)\n";
    usage += "  --help, -h\n      prints this and exits, wherever it stands: no switch beside it does its job\n";
    return usage;
}

int ControlSwitches::Run(QStringList const& arguments)
{
    return StopDevices(RunJobOrService(arguments));
}

} // namespace Zorv
