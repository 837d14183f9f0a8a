// The application installer and the modem firmware updaters the service asks
// the agent to run in the user's session.
#include "AgentCore/AgentApplicationActions.h"
#include "AgentCore/AgentSettings.h"
#include "AgentCore/Communication/ServiceProxy.h"
#include "AgentCore/PrivilegedCommand.h"
#include "Basis/Plugin/InterfaceProvider.h"
#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/SynchronizeInvoke.h"
#include "Basis/System/TimedCommand.h"
#include "Widgetry/GuiUnits/Executable.h"

#include <QProcess>
#include <memory>
#include <mutex>

namespace Zorv {

using Communication::ServiceProxy;
using Update::UPDATE_RESULT;

namespace {

// The runner's own updater limit, the service's stop and start, and the user at pkexec's dialog.
int const FirmwareTimeLimitMilliseconds = 45 * 60 * 1000;

// The tie between a running installation and the agent: its reports reach
// the GUI thread, queued, only while the agent holds it. An agent that quits
// lets go; the worker and the installer it waits for run on, and their
// result is dropped. The worker never waits for the GUI thread, so a quit
// never waits for the worker.
class Installation
{
public:
    explicit Installation(System::SynchronizeInvoke* invoker) : invoker_(invoker) {}

    void LetGo()
    {
        std::lock_guard<std::mutex> guard(lock_);
        held_ = false;
    }

    bool IsHeld()
    {
        std::lock_guard<std::mutex> guard(lock_);
        return held_;
    }

    // Queues the operation for the GUI thread while the agent holds this.
    void Post(System::Delegate<void()> const& operation)
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (held_ && invoker_ != nullptr)
            invoker_->InvokeNowOrAsync(operation);
    }

    void ShowResult(UPDATE_RESULT result)
    {
        Post([result] { AgentApplicationActions::NotifyUpdateResultChanged(result); });
    }

private:
    std::mutex lock_;
    bool held_ = true;
    System::SynchronizeInvoke* invoker_;
};

using InstallationPtr = std::shared_ptr<Installation>;

// The installation the agent holds; one at a time.
std::mutex currentLock;
InstallationPtr current;

// Ends the worker's part in the one-at-a-time rule; false when the agent has
// let go of the installation, whose result is then dropped.
bool Finish(InstallationPtr const& installation, char const* what)
{
    {
        std::lock_guard<std::mutex> guard(currentLock);
        if (current == installation)
            current.reset();
    }
    if (installation->IsHeld())
        return true;
    LOG_INFO("AgentApplicationActions: the agent has quit; the result of the " << what << " is dropped");
    return false;
}

bool RunInstaller(QString const& workingDirectory, QString const& commandLine)
{
    QStringList arguments = QProcess::splitCommand(commandLine);
    QString const program = arguments.isEmpty() ? QString() : arguments.takeFirst();
    System::TimedCommand installer(program, arguments, AgentSettings::GetInstallerTimeLimitSeconds() * 1000,
                                   workingDirectory);
    return installer.WaitForExit() == 0;
}

void RunUpdateRoutine(InstallationPtr installation, QString workingDirectory, QString commandLine,
                      bool serviceMayStart)
{
    installation->Post(&AgentApplicationActions::TryHideUpdateForm);
    bool const mayRunHere = serviceMayStart
                                ? System::Environment::IsUserElevatable()
                                : System::Environment::IsElevationEnabled() || System::Environment::IsUserElevatable();
    bool const succeeded = mayRunHere && RunInstaller(workingDirectory, commandLine);
    // Before the reports, so that a request made on seeing one is taken.
    if (!Finish(installation, "installer"))
        return;
    if (succeeded)
    {
        ServiceProxy::Send("CancelUpdateOperation");
    }
    else if (mayRunHere)
    {
        installation->ShowResult(Update::UPDATE_RESULT_SetupFileError);
        ServiceProxy::Send("ProcessUpdateInstallationFailed", true);
    }
    else if (serviceMayStart)
    {
        LOG_INFO("AgentApplicationActions: A user is not Admin. Starting update from service");
        ServiceProxy::Send("LaunchUpdaterFromService", workingDirectory, commandLine, QString());
    }
    else
    {
        installation->ShowResult(Update::UPDATE_RESULT_AccessDenied);
        ServiceProxy::Send("ProcessUpdateInstallationFailed", false);
    }
}

void RunFirmwareUpdateRoutine(InstallationPtr installation, QString updaterPath, QString argumentText)
{
    installation->Post(&AgentApplicationActions::TryHideUpdateForm);
    bool const mayRun = System::Environment::IsElevationEnabled() || System::Environment::IsUserElevatable();
    int code = -1;
    if (mayRun)
    {
        installation->ShowResult(Update::UPDATE_RESULT_FirmwareExternalInstalling);
        QString const runner = System::RuntimePaths::GetInstallDirectory() + "/VelantaFirmwareUpdateRunner";
        // pkexec's refusal, a refused updater and a failed one all give a code other than 0.
        code = PrivilegedCommand::Run(QStringList{runner, updaterPath} + QProcess::splitCommand(argumentText),
                                      FirmwareTimeLimitMilliseconds);
    }
    if (!Finish(installation, "firmware update"))
        return;
    if (code == 0)
        installation->ShowResult(Update::UPDATE_RESULT_FirmwareUpdateSucceeded);
    else
        installation->ShowResult(mayRun ? Update::UPDATE_RESULT_FirmwareExternalInstallFail
                                        : Update::UPDATE_RESULT_FirmwareUpdateAccessDenied);
    if (code != 0)
        ServiceProxy::Send("ProcessExternalFirmwareUpdateInstallationFailed");
}

// Starts the routine on its own thread unless an installation runs already.
template <typename... A>
void StartAlone(void (*routine)(InstallationPtr, A...), QString const& what, A... args)
{
    auto const installation =
        std::make_shared<Installation>(Plugin::InterfaceProvider::GetInterface<System::SynchronizeInvoke>());
    {
        std::lock_guard<std::mutex> guard(currentLock);
        if (current != nullptr)
        {
            LOG_WARN("AgentApplicationActions: an installation runs already; the request for '" << what
                                                                                              << "' is ignored");
            return;
        }
        current = installation;
    }
    if (!System::Delegate<void(InstallationPtr, A...)>(routine).BeginInvoke(installation, args...)->HasThread())
    {
        std::lock_guard<std::mutex> guard(currentLock);
        current.reset();
    }
}

} // namespace

void AgentApplicationActions::InstallUpdate(QString const& workingDirectory, QString const& commandLine,
                                            bool serviceMayStart)
{
    StartAlone(&RunUpdateRoutine, commandLine, QString(workingDirectory), QString(commandLine), serviceMayStart);
}

void AgentApplicationActions::StartExternalFirmwareUpdate(QString updaterPath, QString argumentText)
{
    StartAlone(&RunFirmwareUpdateRoutine, updaterPath, updaterPath, argumentText);
}

void AgentApplicationActions::LetGoOfInstallation()
{
    InstallationPtr installation;
    {
        std::lock_guard<std::mutex> guard(currentLock);
        installation.swap(current);
    }
    if (installation == nullptr)
        return;
    installation->LetGo();
    LOG_INFO("AgentApplicationActions: the agent quits while an installation runs; the installer runs on");
}

void AgentApplicationActions::NotifyUpdateResultChanged(UPDATE_RESULT result)
{
    GuiUnits::Executable::ExecuteChildren("App.Update.Events.UpdateResultChanged", static_cast<int>(result));
}

void AgentApplicationActions::TryHideUpdateForm()
{
    GuiUnits::Executable::TryExecute("App.UpdateForm.Actions.Hide");
}

} // namespace Zorv
