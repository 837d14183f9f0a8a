#include "AgentFrame/Statistics/AgentStatisticsManager.h"

#include "Basis/Plugin/InterfaceProvider.h"
#include "Basis/System/Assert.h"
#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "Basis/System/Type.h"
#include "Basis/System/VariantConverter.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

#include <QLocale>

namespace Zorv {
namespace Statistics {

QScopedPointer<AgentStatisticsManager> AgentStatisticsManager::instance_;
int AgentStatisticsManager::updateInterval_ = 1000;
int AgentStatisticsManager::sendInterval_ = 5000;
AgentStatisticsManager::ConsoleAccessSource AgentStatisticsManager::consoleAccessSource_ =
    &System::Environment::CurrentSessionHasConsoleAccess;

namespace {

using System::CriticalSectionLock;

QString const UpdateAction = "App.Actions.UpdateAgentStatistics";
// A longer gap (sleep, a blocked GUI thread) counts no open-window time.
uint32_t const LongestAccountedInterval = 60000;

enum DetailedTab
{
    NetworkTab = 0,
    SettingsTab = 1,
    AboutTab = 2
};

System::SynchronizeInvoke* GuiInvoker()
{
    return Plugin::InterfaceProvider::GetInterface<System::SynchronizeInvoke>();
}

// Counters wrap modulo 2^32 like the service's totals.
void AddWrapping(int& counter, uint32_t amount)
{
    counter = static_cast<int>(static_cast<uint32_t>(counter) + amount);
}

bool IsFormOpen(QString const& propertiesPath)
{
    auto* properties = GuiUnits::GuiUnitsTree::Root()[propertiesPath].GetUnit<GuiUnits::GuiPropertiesUnit>();
    return properties != nullptr && properties->GetProperty<bool>("IsOpen");
}

} // namespace

AgentStatisticsManager::AgentStatisticsManager(bool enabled)
    : enabled_(enabled), timerId_(0), lastTickCount_(0), paused_(false), currentTab_(NetworkTab)
{
}

AgentStatisticsManager::~AgentStatisticsManager()
{
    // Only a manager replaced while running still has its update timer.
    if (timerId_ != 0)
    {
        if (System::SynchronizeInvoke* gui = GuiInvoker())
            gui->DisposeTimer(timerId_);
    }
}

void AgentStatisticsManager::CreateInstance(bool enabled)
{
    QScopedPointer<AgentStatisticsManager> previous(instance_.take());
    instance_.reset(new AgentStatisticsManager(enabled));
}

AgentStatisticsManager* AgentStatisticsManager::GetInstance()
{
    return instance_.data();
}

void AgentStatisticsManager::SetIntervals(int updateMilliseconds, int sendMilliseconds)
{
    updateInterval_ = updateMilliseconds;
    sendInterval_ = sendMilliseconds;
}

void AgentStatisticsManager::SetConsoleAccessSource(ConsoleAccessSource source)
{
    consoleAccessSource_ = source;
}

void AgentStatisticsManager::CheckGuiThread() const
{
    System::SynchronizeInvoke* gui = GuiInvoker();
    if (gui == nullptr)
        return;
    System::Assert::AlarmIfUnequalHelperFunction(static_cast<int>(!gui->InvokeRequired()),
                                                 "!InterfaceProvider::GetInterface<SynchronizeInvoke>()->InvokeRequired()",
                                                 1, __FILE__, __LINE__);
}

void AgentStatisticsManager::Start(QString const& userInstallationId)
{
    CheckGuiThread();
    LOG_INFO("AgentStatisticsManager::Start()");
    invoker_.reset(new System::SingleThreadSynchronizeInvoke(System::Type::GetShortName<AgentStatisticsManager>() +
                                                             "::Invoker"));
    if (System::SynchronizeInvoke* gui = GuiInvoker())
    {
        if (timerId_ != 0)
            gui->DisposeTimer(timerId_);
        timerId_ = gui->CreateTimer();
        gui->StartTimer(timerId_, System::Delegate<void()>(this, &AgentStatisticsManager::UpdateStatisticsTimerRoutine),
                        updateInterval_, false);
    }
    {
        CriticalSectionLock const guard(lock_);
        statistics_.Init(userInstallationId, QLocale::system().name());
        lastTickCount_ = System::Environment::GetTickCount();
    }
    invoker_->InvokeEntry(new System::SynchronizeInvoke::ThreadMethodEntryT0<void>(
        System::SynchronizeInvoke::Asynchronous, System::Delegate<void()>(this, &AgentStatisticsManager::Invoker_Start)));
}

void AgentStatisticsManager::Invoker_Start()
{
    unsigned int const timer = invoker_->CreateTimer();
    invoker_->StartTimer(
        timer, System::Delegate<void()>(this, &AgentStatisticsManager::Invoker_SendStatisticsTimerRoutine),
        sendInterval_, false);
}

void AgentStatisticsManager::Stop()
{
    CheckGuiThread();
    LOG_INFO("AgentStatisticsManager::Stop()");
    if (invoker_.isNull())
    {
        LOG_WARN("AgentStatisticsManager: not started, nothing to stop");
        return;
    }
    if (System::SynchronizeInvoke* gui = GuiInvoker())
        gui->DisposeTimer(timerId_);
    timerId_ = 0;
    UpdateStatisticsTimerRoutine();
    bool const onWorker = !invoker_->InvokeRequired();
    invoker_->InvokeNowOrSync(System::Delegate<void()>(this, &AgentStatisticsManager::Invoker_Stop));
    // The worker cannot join itself; a later Start replaces it then.
    if (!onWorker)
        invoker_.reset();
}

void AgentStatisticsManager::Invoker_Stop()
{
    Invoker_SendStatisticsTimerRoutine();
    invoker_->Dispose(true);
}

void AgentStatisticsManager::Pause()
{
    CheckGuiThread();
    {
        CriticalSectionLock const guard(lock_);
        if (paused_)
            return;
        paused_ = true;
    }
    LOG_INFO("AgentStatisticsManager::Pause()");
    if (System::SynchronizeInvoke* gui = GuiInvoker())
        gui->StopTimer(timerId_);
}

void AgentStatisticsManager::Resume()
{
    CheckGuiThread();
    {
        CriticalSectionLock const guard(lock_);
        if (!paused_)
            return;
        paused_ = false;
        lastTickCount_ = System::Environment::GetTickCount();
    }
    LOG_INFO("AgentStatisticsManager::Resume()");
    if (System::SynchronizeInvoke* gui = GuiInvoker())
        gui->StartTimer(timerId_, System::Delegate<void()>(this, &AgentStatisticsManager::UpdateStatisticsTimerRoutine),
                        updateInterval_, true);
}

bool AgentStatisticsManager::IsMainWindowOpen() const
{
    return IsFormOpen("App.DetailedForm.Properties") || IsFormOpen("App.CompactForm.Properties");
}

void AgentStatisticsManager::UpdateStatisticsTimerRoutine()
{
    CheckGuiThread();
    CriticalSectionLock const guard(lock_);
    uint32_t const now = System::Environment::GetTickCount();
    uint32_t const elapsed = now - lastTickCount_;
    if (elapsed < LongestAccountedInterval && IsMainWindowOpen() && consoleAccessSource_())
        statistics_.OpenTicks_MainWindow += elapsed;
    lastTickCount_ = now;
}

void AgentStatisticsManager::Invoker_SendStatisticsTimerRoutine()
{
    AgentRawStatistics snapshot;
    {
        CriticalSectionLock const guard(lock_);
        snapshot = statistics_;
    }
    // The tree lock covers only the lookup: the action runs outside it.
    QVariant result;
    bool const ran =
        GuiUnits::Executable::TryExecuteVariant(UpdateAction, QList<QVariant>() << snapshot.ToVariantMap(), &result);
    System::Assert::AlarmIfUnequalHelperFunction(ran, "TryExecuteWithResult(path, result)", true, __FILE__, __LINE__);
    if (!ran || !System::VariantConverter<bool>::FromVariant(result))
        return;
    CriticalSectionLock const guard(lock_);
    statistics_.Decrease(snapshot);
}

void AgentStatisticsManager::Count(int AgentRawStatistics::*counter)
{
    CheckGuiThread();
    CriticalSectionLock const guard(lock_);
    AddWrapping(statistics_.*counter, 1);
}

void AgentStatisticsManager::SetCurrentTab(int tab)
{
    CheckGuiThread();
    CriticalSectionLock const guard(lock_);
    currentTab_ = tab;
}

void AgentStatisticsManager::ProcessButtonClick_MainWindow_ConnectFromAutoconnect(System::TimeSpan const& waited)
{
    CheckGuiThread();
    CriticalSectionLock const guard(lock_);
    AddWrapping(statistics_.ButtonClicks_MainWindow_ConnectFromAutoconnect, 1);
    AddWrapping(statistics_.SumSecondsBeforeClick_ConnectFromAutoconnect,
                static_cast<uint32_t>(waited.GetTotalSeconds()));
}

void AgentStatisticsManager::ProcessOpen_MainWindowFromShortcut()
{
    Count(&AgentRawStatistics::OpenCount_MainWindowFromShortcut);
}

void AgentStatisticsManager::ProcessOpen_MainWindowFromTrayIcon()
{
    Count(&AgentRawStatistics::OpenCount_MainWindowFromTrayIcon);
}

void AgentStatisticsManager::ProcessButtonClick_MainWindow_DeviceOff()
{
    Count(&AgentRawStatistics::ButtonClicks_MainWindow_DeviceOff);
}

void AgentStatisticsManager::ProcessButtonClick_MainWindow_DeviceOn()
{
    Count(&AgentRawStatistics::ButtonClicks_MainWindow_DeviceOn);
}

void AgentStatisticsManager::ProcessButtonClick_MainWindow_WifiOff()
{
    Count(&AgentRawStatistics::ButtonClicks_MainWindow_WifiOff);
}

void AgentStatisticsManager::ProcessButtonClick_MainWindow_WifiOn()
{
    Count(&AgentRawStatistics::ButtonClicks_MainWindow_WifiOn);
}

void AgentStatisticsManager::ProcessButtonClick_MainWindow_Scan()
{
    Count(&AgentRawStatistics::ButtonClicks_MainWindow_Scan);
}

void AgentStatisticsManager::ProcessButtonClick_MainWindow_ConnectFromReadyToConnect()
{
    Count(&AgentRawStatistics::ButtonClicks_MainWindow_ConnectFromReadyToConnect);
}

void AgentStatisticsManager::ProcessButtonClick_MainWindow_StartService()
{
    Count(&AgentRawStatistics::ButtonClicks_MainWindow_StartService);
}

void AgentStatisticsManager::ProcessButtonClick_MainWindow_Activation()
{
    Count(&AgentRawStatistics::ButtonClicks_MainWindow_Activation);
}

void AgentStatisticsManager::ProcessButtonClick_MainWindow_SelfCare()
{
    Count(&AgentRawStatistics::ButtonClicks_MainWindow_SelfCare);
}

void AgentStatisticsManager::ProcessButtonClick_MainWindow_Settings()
{
    Count(&AgentRawStatistics::ButtonClicks_MainWindow_Settings);
}

void AgentStatisticsManager::ProcessMenuItemClick_MainMenu_Open()
{
    Count(&AgentRawStatistics::MenuItemClicks_MainMenu_Open);
}

void AgentStatisticsManager::ProcessMenuItemClick_MainMenu_Settings()
{
    Count(&AgentRawStatistics::MenuItemClicks_MainMenu_Settings);
}

void AgentStatisticsManager::ProcessMenuItemClick_MainMenu_SelfCare()
{
    Count(&AgentRawStatistics::MenuItemClicks_MainMenu_SelfCare);
}

void AgentStatisticsManager::ProcessMenuItemClick_MainMenu_WimaxOff()
{
    Count(&AgentRawStatistics::MenuItemClicks_MainMenu_WimaxOff);
}

void AgentStatisticsManager::ProcessMenuItemClick_MainMenu_WimaxOn()
{
    Count(&AgentRawStatistics::MenuItemClicks_MainMenu_WimaxOn);
}

void AgentStatisticsManager::ProcessMenuItemClick_MainMenu_WifiOn()
{
    Count(&AgentRawStatistics::MenuItemClicks_MainMenu_WifiOn);
}

void AgentStatisticsManager::ProcessMenuItemClick_MainMenu_WifiWimaxOff()
{
    Count(&AgentRawStatistics::MenuItemClicks_MainMenu_WifiWimaxOff);
}

void AgentStatisticsManager::ProcessMenuItemClick_MainMenu_Exit()
{
    Count(&AgentRawStatistics::MenuItemClicks_MainMenu_Exit);
}

void AgentStatisticsManager::ProcessButtonClick_UpdateWindow_CheckForUpdates_Accept()
{
    Count(&AgentRawStatistics::ButtonClicks_UpdateWindow_CheckForUpdates_Accept);
}

void AgentStatisticsManager::ProcessButtonClick_UpdateWindow_CheckForUpdates_Reject()
{
    Count(&AgentRawStatistics::ButtonClicks_UpdateWindow_CheckForUpdates_Reject);
}

void AgentStatisticsManager::ProcessButtonClick_UpdateWindow_Downloading_Cancel()
{
    Count(&AgentRawStatistics::ButtonClicks_UpdateWindow_Downloading_Cancel);
}

void AgentStatisticsManager::ProcessOpen_NetworkTab()
{
    SetCurrentTab(NetworkTab);
}

void AgentStatisticsManager::ProcessOpen_SettingsTab()
{
    SetCurrentTab(SettingsTab);
}

void AgentStatisticsManager::ProcessOpen_AboutTab()
{
    SetCurrentTab(AboutTab);
}

} // namespace Statistics
} // namespace Zorv
