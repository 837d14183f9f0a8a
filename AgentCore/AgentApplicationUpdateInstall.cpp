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
#include <atomic>

namespace Zorv {

using Communication::ServiceProxy;
using Update::UPDATE_RESULT;

namespace {

std::atomic<bool> installing(false);

// The runner's own updater limit, the service's stop and start, and the user at pkexec's dialog.
int const FirmwareTimeLimitMilliseconds = 45 * 60 * 1000;

// Waits for the GUI thread to run it; skipped once the agent is gone.
void OnGuiThread(System::Delegate<void()> const& operation)
{
    if (auto* invoker = Plugin::InterfaceProvider::GetInterface<System::SynchronizeInvoke>())
        invoker->InvokeNowOrSync(operation);
}

void ShowResult(UPDATE_RESULT result)
{
    OnGuiThread([result] { AgentApplicationActions::NotifyUpdateResultChanged(result); });
}

bool RunInstaller(QString const& workingDirectory, QString const& commandLine)
{
    QStringList arguments = QProcess::splitCommand(commandLine);
    QString const program = arguments.isEmpty() ? QString() : arguments.takeFirst();
    System::TimedCommand installer(program, arguments, AgentSettings::GetInstallerTimeLimitSeconds() * 1000,
                                   workingDirectory);
    return installer.WaitForExit() == 0;
}

void RunUpdateRoutine(QString workingDirectory, QString commandLine, bool serviceMayStart)
{
    OnGuiThread(&AgentApplicationActions::TryHideUpdateForm);
    bool const mayRunHere = serviceMayStart
                                ? System::Environment::IsUserElevatable()
                                : System::Environment::IsElevationEnabled() || System::Environment::IsUserElevatable();
    bool const succeeded = mayRunHere && RunInstaller(workingDirectory, commandLine);
    // Before the reports, so that a request made on seeing one is taken.
    installing = false;
    if (succeeded)
    {
        ServiceProxy::Send("CancelUpdateOperation");
    }
    else if (mayRunHere)
    {
        ShowResult(Update::UPDATE_RESULT_SetupFileError);
        ServiceProxy::Send("ProcessUpdateInstallationFailed", true);
    }
    else if (serviceMayStart)
    {
        LOG_INFO("AgentApplicationActions: A user is not Admin. Starting update from service");
        ServiceProxy::Send("LaunchUpdaterFromService", workingDirectory, commandLine, QString());
    }
    else
    {
        ShowResult(Update::UPDATE_RESULT_AccessDenied);
        ServiceProxy::Send("ProcessUpdateInstallationFailed", false);
    }
}

void RunFirmwareUpdateRoutine(QString updaterPath, QString argumentText)
{
    OnGuiThread(&AgentApplicationActions::TryHideUpdateForm);
    bool const mayRun = System::Environment::IsElevationEnabled() || System::Environment::IsUserElevatable();
    int code = -1;
    if (mayRun)
    {
        ShowResult(Update::UPDATE_RESULT_FirmwareExternalInstalling);
        QString const runner = System::RuntimePaths::GetInstallDirectory() + "/VelantaFirmwareUpdateRunner";
        // pkexec's refusal, a refused updater and a failed one all give a code other than 0.
        code = PrivilegedCommand::Run(QStringList{runner, updaterPath} + QProcess::splitCommand(argumentText),
                                      FirmwareTimeLimitMilliseconds);
    }
    installing = false;
    if (code == 0)
        ShowResult(Update::UPDATE_RESULT_FirmwareUpdateSucceeded);
    else
        ShowResult(mayRun ? Update::UPDATE_RESULT_FirmwareExternalInstallFail
                          : Update::UPDATE_RESULT_FirmwareUpdateAccessDenied);
    if (code != 0)
        ServiceProxy::Send("ProcessExternalFirmwareUpdateInstallationFailed");
}

// Starts the routine on its own thread unless an installation runs already.
template <typename... A>
void StartAlone(void (*routine)(A...), QString const& what, A... args)
{
    if (installing.exchange(true))
    {
        LOG_WARN("AgentApplicationActions: an installation runs already; the request for '" << what
                                                                                          << "' is ignored");
        return;
    }
    if (!System::Delegate<void(A...)>(routine).BeginInvoke(args...)->HasThread())
        installing = false;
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

void AgentApplicationActions::NotifyUpdateResultChanged(UPDATE_RESULT result)
{
    GuiUnits::Executable::ExecuteChildren("App.Update.Events.UpdateResultChanged", static_cast<int>(result));
}

void AgentApplicationActions::TryHideUpdateForm()
{
    GuiUnits::Executable::TryExecute("App.UpdateForm.Actions.Hide");
}

} // namespace Zorv
