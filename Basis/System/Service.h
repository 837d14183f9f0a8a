#pragma once

#include "Basis/System/AsyncResult.h"
#include "Basis/System/EventHandle.h"
#include "Basis/System/SingleThreadSynchronizeInvoke.h"
#include "Basis/System/TimeSpan.h"

#include <QSharedPointer>
#include <QStringList>

#include <chrono>

namespace Zorv {
namespace System {

class SystemNotifications;

// Base of a background service run by systemd: its identity, the hooks its run
// loop calls on the service's own invocation queue, and the control operations
// that a one-job run of the service executable performs on its unit.
class Service
{
public:
    enum CAPABILITIES
    {
        CAPABILITY_Stop = 1,
        CAPABILITY_PauseContinue = 2,
        CAPABILITY_Shutdown = 8,
        CAPABILITY_DeviceChanges = 32,
        CAPABILITY_IpAddressChanges = 64,
    };

    Service(QString const& name, CAPABILITIES capabilities, QString const& displayName, int mode, TimeSpan first,
            TimeSpan second, QStringList const& conflictingServices);
    virtual ~Service() = default;
    Service(Service const&) = delete;
    Service& operator=(Service const&) = delete;

    QString const& GetName() const { return name_; }
    QString const& GetDisplayName() const { return displayName_; }
    CAPABILITIES GetCapabilities() const { return capabilities_; }

    // Does nothing: installing the unit is the package's job.
    int Install();
    // Stops the unit; always 0.
    int Uninstall();
    // Enables the unit, then has systemd restart it (start it when it is not
    // running) as one job; the exit code of a failed enable, else of the
    // restart, or -1. Without waiting for the job, the restart's code is
    // whether systemd took it.
    int Start(bool waitForJob = true);
    // The exit code of the stop, or -1.
    int Stop(bool waitForJob = true);
    // Disables and stops, in parallel, every conflicting service whose unit file exists; always 0.
    int DisableConflictingServices(bool waitForJob = true);

    // Runs the service until SIGTERM: its start routine on its own queue, the
    // system notifications on a thread, then the event loop; the result is the
    // event loop's (ServiceRun.h).
    template <typename T>
    static unsigned Run();
    // The stop that SIGTERM asks for: notifications, the stop routine, the event loop.
    template <typename T>
    static void SigtermRoutine(int signalNumber);
    template <typename T>
    static void SystemNotificationsThreadRoutine();

    // True from the moment SIGTERM came: long steps of the start, which the
    // stop waits for, ask it between their parts and end early.
    static bool IsStopRequested();
    // When SIGTERM came, on the steady clock; time_point::max() before it.
    static std::chrono::steady_clock::time_point GetStopRequestTime();

    // Blocks SIGTERM in the calling thread and every thread it starts later,
    // so that Run's own thread receives it; called first thing in main.
    static void BlockTerminationSignal();
    // A one-job run: SIGTERM ends the process again, unless it was blocked as
    // the process started (a run the service keeps through its unit's stop):
    // then it is ignored to the run's end, by the programs it runs too.
    static void ReleaseTerminationSignal();
    static void IgnoreTerminationSignal();
    // A run that does not wait for its jobs ends its calls within this time
    // of its first one: below the unit's stop time-out (TimeoutStopSec= of
    // its unit file), since one kept through the stop holds it.
    static constexpr std::chrono::seconds NoBlockRunTimeLimit{10};

    // The systemd unit of a service id.
    static QString GetUnitName(QString const& serviceName);
    // True when the unit's file is installed in one of the unit folders.
    static bool IsUnitPresent(QString const& serviceName);

protected:
    virtual void Invoker_OnStart() {}
    virtual void Invoker_OnStop() {}
    virtual void Invoker_OnPause() {}
    virtual void Invoker_OnContinue() {}
    virtual void Invoker_OnShutdown() {}
    virtual void Invoker_OnGlobalDeviceInserted(QString) {}
    virtual void Invoker_OnGlobalDeviceRemoved(QString) {}
    virtual void Invoker_OnGlobalIpAddressChanged() {}
    virtual void Invoker_OnCustomCommand(unsigned) {}

    QString name_;
    QString displayName_;
    int mode_;
    TimeSpan firstInterval_;
    TimeSpan secondInterval_;
    QStringList conflictingServices_;
    QSharedPointer<SingleThreadSynchronizeInvoke> invoker_;
    CriticalSection lock_;
    CAPABILITIES capabilities_;
    int spareValue_;
    QSharedPointer<AsyncResult<void>> notificationResult_;
    // Made by Run before the notification thread, so that a stop can reach it
    // before its loop runs.
    QSharedPointer<SystemNotifications> notifications_;

private:
    static void RequestStop();
    static bool MakeRealUserIdEffective();
    // Blocks until SIGTERM is pending; the signal number.
    static int WaitForTerminationSignal();
    template <typename T>
    static void TerminationThreadRoutine();
};

} // namespace System
} // namespace Zorv
