// Restarting the agent: the running one quits through its normal clean-up and
// its last step starts the executable again, with the arguments as separate words.
#include "AgentCore/AgentApplication.h"
#include "AgentCore/AgentApplicationActions.h"
#include "Widgetry/Localization/LocalizationManagerBase.h"

#include <QMessageBox>
#include <QProcess>
#include <QPushButton>

namespace Zorv {

using Localization::LocalizationManagerBase;

namespace {

void StartDetached(QString const& program, QStringList const& arguments)
{
    QProcess::startDetached(program, arguments);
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
                    LocalizationManagerBase::LookupValue("FlashPlayerInstalledMessageText"), QMessageBox::NoButton);
    QPushButton* yes = box.addButton(LocalizationManagerBase::LookupValue("MessageBox_YesButtonText"),
                                     QMessageBox::YesRole);
    box.addButton(LocalizationManagerBase::LookupValue("MessageBox_NoButtonText"), QMessageBox::NoRole);
    box.exec();
    if (box.clickedButton() == yes)
        RestartAgent(QStringList());
}

} // namespace Zorv
