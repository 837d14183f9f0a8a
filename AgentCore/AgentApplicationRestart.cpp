// Restarting the agent: the running one quits through its normal clean-up and
// its last step starts the executable again, with the arguments as separate words.
#include "AgentCore/AgentApplication.h"
#include "AgentCore/AgentApplicationActions.h"
#include "AgentFrame/Localization/LocalizationManager.h"
#include "Basis/System/DesktopLaunch.h"

#include <QMessageBox>
#include <QProcess>
#include <QPushButton>

namespace Zorv {

using Localization::LocalizationManager;

namespace {

void StartDetached(QString const& program, QStringList const& arguments)
{
    System::DesktopLaunch::Start(program, arguments);
}

} // namespace

AgentApplication::RestartLauncher AgentApplication::restartLauncher_ = &StartDetached;

void AgentApplication::SetRestartLauncher(RestartLauncher launcher)
{
    restartLauncher_ = launcher != nullptr ? launcher : &StartDetached;
}

void AgentApplication::restart(QStringList const& arguments)
{
    restartRequested_ = true;
    restartArguments_ = arguments;
    quit();
}

void AgentApplicationActions::RestartAgent(QStringList const& arguments)
{
    if (AgentApplication* application = AgentApplication::getInstance())
        application->restart(arguments);
}

void AgentApplicationActions::RestartAgentConfirmation()
{
    QMessageBox box(QMessageBox::Question, "Velanta Internet",
                    LocalizationManager::LookupValue(LocalizationManager::GetFlashPlayerInstalledMessageTextKey()),
                    QMessageBox::NoButton);
    QPushButton* yes = box.addButton(
        LocalizationManager::LookupValue(LocalizationManager::GetMessageBox_YesButtonTextKey()), QMessageBox::YesRole);
    box.addButton(LocalizationManager::LookupValue(LocalizationManager::GetMessageBox_NoButtonTextKey()),
                  QMessageBox::NoRole);
    box.exec();
    if (box.clickedButton() == yes)
        RestartAgent(QStringList());
}

} // namespace Zorv
