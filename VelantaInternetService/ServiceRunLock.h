#pragma once

namespace Zorv {

// One service process at a time. The service's run takes this lock before it
// opens its settings, log or stores and holds it until the process ends, after
// its stop has removed its pipes: so whatever pipe file the holder finds at its
// start is a crashed run's. The file is the service's alone (0600 in root's lock
// folder): no other user can make, replace or hold it. It names its holder's
// pid, which the lock itself does not tell.
class ServiceRunLock
{
public:
    ServiceRunLock() = delete;

    // A run's exit code while another runs: the unit names it in
    // RestartPreventExitStatus=, so that Restart=on-failure does not start it
    // again and again. The first of the codes that LSB leaves to programs:
    // none of systemctl's, which the one-job runs pass on, comes near it.
    static constexpr int AlreadyRunsExitCode = 150;
    // A run that cannot open the lock (another user's, or a lock folder that
    // is not the service's): any other failure's code.
    static constexpr int CannotLockExitCode = 1;

    // In the lock folder, named after the service.
    static constexpr char const* LOCK_NAME = "com.zorv.VelantaInternet.Service";

    // Takes the lock without waiting, writes the process's pid into it and
    // keeps it until the process ends. False when it is held or cannot be
    // opened: the reason is then on standard error and the exit code set.
    static bool Take(int* exitCode);
};

} // namespace Zorv
