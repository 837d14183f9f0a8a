// Start and shutdown. The shutdown order makes sure that nothing calls into a
// plug-in, a script or the skin after it is gone: timers first, then the
// tree, the test manager, the script plug-ins, and the plug-in libraries last.
#include "AgentCore/AgentApplication.h"

#include "AgentCore/AgentApplicationActions.h"
#include "AgentCore/AgentApplicationHttpFacade.h"
#include "AgentCore/AgentSettings.h"
#include "AgentCore/PluginJsLoader.h"
#include "AgentFrame/GuiExtensionsManager.h"
#include "AgentFrame/Statistics/AgentStatisticsManager.h"
#include "Basis/Plugin/InterfaceContainer.h"
#include "Basis/Security/SecureNetworkAccessManager.h"
#include "Basis/System/DateTime.h"
#include "Basis/System/Logger.h"
#include "Basis/System/SynchronizeInvoke.h"
#include "Widgetry/GuiTestManager.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"

#include <QThreadPool>
#include <QWidget>

namespace Zorv {

using GuiUnits::GuiPropertiesUnit;
using Plugin::InterfaceContainer;
using Plugin::InterfaceProvider;
using GuiUnits::GuiUnitsTree;
using Statistics::AgentStatisticsManager;
using System::Delegate;

namespace {

// The facade's first port; it tries the twenty after it too.
quint16 const HTTP_FACADE_FIRST_PORT = 5000;
// An image conversion takes milliseconds; a task of the shared pool that
// never ends must not hold the agent's way out.
int const SHARED_POOL_END_MS = 5000;

// The usage statistics, only when they are on.
AgentStatisticsManager* EnabledStatistics()
{
    AgentStatisticsManager* statistics = AgentStatisticsManager::GetInstance();
    return statistics != nullptr && statistics->IsEnabled() ? statistics : nullptr;
}

} // namespace

void AgentApplication::start(bool withHttpFacade)
{
    connect(this, &QCoreApplication::aboutToQuit, this, &AgentApplication::cleanUp, Qt::UniqueConnection);
    writeStartProperties();
    if (AgentStatisticsManager* statistics = EnabledStatistics())
        statistics->Start(AgentSettings::GetUserInstallationId());
    started_ = true;
    if (withHttpFacade)
        startHttpFacade();
    startTestExecutorLink(startServiceLink());
    startTimers();
    startSessionMonitor();
    if (!arguments().contains("/minimized"))
    {
        showMainForm();
        if (AgentStatisticsManager* statistics = EnabledStatistics())
            statistics->ProcessOpen_MainWindowFromShortcut();
    }
}

void AgentApplication::writeStartProperties()
{
    GuiPropertiesUnit* properties = appProperties();
    properties->SetProperty("AppState", 0);
    properties->SetProperty("MachineId", AgentSettings::GetMachineId());
    properties->SetProperty("InstallationId", AgentSettings::GetInstallationId());
    properties->SetProperty("UserInstallationId", AgentSettings::GetUserInstallationId());
    properties->SetProperty("IsTrayIconShown", AgentSettings::IsShowTrayIcon());
    properties->SetProperty("IsNetworkNameHyperlinked", true);
}

void AgentApplication::startTimers()
{
    guiInvoker_->StartTimer(guiInvoker_->CreateTimer(),
                            Delegate<void()>(this, &AgentApplication::DateChangeTimerRoutine), dateCheckInterval_, true);
    guiInvoker_->StartTimer(guiInvoker_->CreateTimer(), Delegate<void()>(this, &AgentApplication::IdleTimerRoutine),
                            idleCheckInterval_, false);
}

void AgentApplication::DateChangeTimerRoutine()
{
    System::DateTime const today = System::DateTime::Now().GetDate(true);
    if (today.GetSeconds() == trafficSampleDate_)
        return;
    trafficSampleDate_ = today.GetSeconds();
    appProperties()->SetProperty("TrafficSampleDate", today);
}

// The facade is built apart from the application object; until it is attached
// the agent runs without it, as the agent program always asks.
void AgentApplication::startHttpFacade()
{
    GuiPropertiesUnit* properties = appProperties();
    AgentApplicationHttpFacade::Dependencies needs;
    needs.scriptingHost = scriptingHost_.data();
    needs.networkAccessManager = network_.data();
    needs.invoker = guiInvoker_.data();
    needs.publishPort = [properties](quint16 port) {
        properties->SetProperty<unsigned short>("HttpFacadePortNumber", port);
    };
    httpFacade_.reset(new AgentApplicationHttpFacade(needs, HTTP_FACADE_FIRST_PORT));
    if (auto* registry = dynamic_cast<InterfaceContainer*>(InterfaceProvider::GetInstance()))
        registry->AddInterface(httpFacade_.data());
    httpFacade_->registerContentRedirects(contentDirectory_);
}

void AgentApplication::stopHttpFacade()
{
    if (httpFacade_.isNull())
        return;
    // The registry must not hand out a facade that is gone.
    if (auto* registry = dynamic_cast<InterfaceContainer*>(InterfaceProvider::GetInstance()))
        registry->RemoveInterface(InterfaceProvider::GetInterfaceName<AgentApplicationHttpFacade>());
    httpFacade_.reset();
}

void AgentApplication::stop()
{
    stopHttpFacade();
    stopServiceLink();
    stopTestExecutorLink();
}

void AgentApplication::cleanUp()
{
    if (cleanedUp_)
        return;
    cleanedUp_ = true;
    // The windows' image conversions start threads of Qt's shared pool, some
    // just before a quit that comes at once; they end here, while the
    // application is whole, rather than in the application's own teardown.
    QThreadPool::globalInstance()->waitForDone(SHARED_POOL_END_MS);
    AgentStatisticsManager* statistics = EnabledStatistics();
    if (started_ && statistics != nullptr)
        statistics->Stop();
    if (guiInvoker_ != nullptr)
        guiInvoker_->DisposeAllTimers();
    AgentApplicationActions::LetGoOfInstallation();
    stop();
    dispose();
    if (GuiExtensionsManager* skin = GuiExtensionsManager::GetBoundInstance("AgentApplication::cleanUp"))
        skin->DeinitializeAgentExtension();
    content_.Clean();
    LOG_INFO("----------------------");
    LOG_INFO("Application closed");
    LOG_INFO("----------------------");
    if (restartRequested_)
        restartLauncher_(applicationFilePath(), restartArguments_);
}

void AgentApplication::dispose()
{
    for (QWidget* widget : topLevelWidgets())
    {
        if (widget->inherits("QWebInspector"))
            widget->close();
    }
    if (GuiUnitsTree::GetInstance() != nullptr)
        GuiUnitsTree::DeleteInstance();
    testManager_.reset();
    if (jsLoader_ != nullptr)
        jsLoader_->dispose();
    plugins_.Unload();
}

} // namespace Zorv
