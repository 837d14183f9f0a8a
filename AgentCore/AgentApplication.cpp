// Construction of the agent process and what it keeps for its lifetime.
#include "AgentCore/AgentApplication.h"

#include "AgentCore/AgentSettings.h"
#include "AgentCore/LoginSessionMonitor.h"
#include "AgentCore/PluginJsLoader.h"
#include "AgentCore/UserInputWatcher.h"
#include "AgentFrame/GuiExtensionsManager.h"
#include "AgentFrame/Localization/LocalizationManager.h"
#include "AgentFrame/Localization/ResourceManager.h"
#include "AgentFrame/Statistics/AgentStatisticsManager.h"
#include "AgentCore/AgentApplicationHttpFacade.h"
#include "Basis/Plugin/InterfaceContainer.h"
#include "Basis/Scripting/ScriptingHost.h"
#include "Basis/Security/SecureNetworkAccessManager.h"
#include "Basis/Security/SecurityConfiguration.h"
#include "Basis/System/Assert.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/SynchronizeInvoke.h"
#include "Widgetry/GUI/Notifier.h"
#include "Widgetry/GuiTestManager.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

#include <QMessageBox>

namespace Zorv {

using GuiUnits::GuiUnitsTree;
using Localization::LocalizationManager;
using Localization::ResourceManager;
using Statistics::AgentStatisticsManager;

namespace {

void ShowFailureMessageBox(QString const& text)
{
    QMessageBox::critical(nullptr, "Velanta Internet", text);
}

} // namespace

AgentApplication* AgentApplication::instance_ = nullptr;
int AgentApplication::dateCheckInterval_ = 5000;
int AgentApplication::idleCheckInterval_ = 60000;
int AgentApplication::idleAfter_ = 5 * 60000;
int AgentApplication::serviceReconnectInterval_ = 2500;
int AgentApplication::testExecutorReconnectInterval_ = 5000;
QString AgentApplication::serviceProgram_;
AgentApplication::FailureNotice AgentApplication::failureNotice_ = &ShowFailureMessageBox;

AgentApplication::AgentApplication(int& argc, char** argv, bool developerExtras)
    : QApplication(argc, argv), developerExtras_(developerExtras), locked_(false), newWidgetContent_(false),
      started_(false), cleanedUp_(false), restartRequested_(false), trafficSampleDate_(0), serviceTimer_(0),
      testExecutorTimer_(0)
{
    instance_ = this;
    AgentSettings::InitializeSettings();
    dataFolder_ = System::RuntimePaths::GetUserDataDirectory();
    GuiExtensionsManager::CreateInstance();
    Localization::LANGUAGE const language = AgentSettings::GetLanguage();
    ResourceManager::CreateInstance(language);
    LocalizationManager::ResetInstance(language);
    testManager_.reset(new GuiTestManager(AgentSettings::IsEmulationEnabled()));
    GuiUnitsTree::CreateInstance();
    if (GuiExtensionsManager* skin = GuiExtensionsManager::GetBoundInstance("AgentApplication::AgentApplication"))
        skin->InitializeAgentExtension(dataFolder_, developerExtras_);
    AgentStatisticsManager::CreateInstance(AgentSettings::IsStatisticsEnabled());
    setQuitOnLastWindowClosed(false);
    inputWatcher_.reset(new UserInputWatcher());
}

AgentApplication::~AgentApplication()
{
    cleanUp();
    System::Assert::SetNotifier(nullptr);
    if (auto* registry = dynamic_cast<Plugin::InterfaceContainer*>(Plugin::InterfaceProvider::GetInstance()))
    {
        registry->RemoveInterface(Plugin::InterfaceProvider::GetInterfaceName<System::SynchronizeInvoke>());
        registry->RemoveInterface(Plugin::InterfaceProvider::GetInterfaceName<Scripting::ScriptingHost>());
        registry->RemoveInterface(Plugin::InterfaceProvider::GetInterfaceName<QNetworkAccessManager>());
        registry->RemoveInterface(Plugin::InterfaceProvider::GetInterfaceName<Security::SecurityConfiguration>());
    }
    instance_ = nullptr;
}

void AgentApplication::SetTimerIntervals(int dateCheckMilliseconds, int idleCheckMilliseconds,
                                         int idleAfterMilliseconds)
{
    dateCheckInterval_ = dateCheckMilliseconds;
    idleCheckInterval_ = idleCheckMilliseconds;
    idleAfter_ = idleAfterMilliseconds;
}

void AgentApplication::SetServiceLink(int reconnectMilliseconds, QString const& serviceProgram)
{
    serviceReconnectInterval_ = reconnectMilliseconds;
    serviceProgram_ = serviceProgram;
}

void AgentApplication::SetFailureNotice(FailureNotice notice)
{
    failureNotice_ = notice;
}

GuiUnits::GuiPropertiesUnit* AgentApplication::appProperties()
{
    return GuiUnitsTree::Root()["App.Properties"].GetUnit<GuiUnits::GuiPropertiesUnit>();
}

} // namespace Zorv
