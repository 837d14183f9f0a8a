#pragma once

#include "Basis/Statistics/AgentRawStatistics.h"
#include "Basis/System/EventHandle.h"
#include "Basis/System/SingleThreadSynchronizeInvoke.h"
#include "Basis/System/TimeSpan.h"

#include <QScopedPointer>
#include <QString>
#include <cstdint>

namespace Zorv {
namespace Statistics {

// Counts how the user works the agent's windows and menus and hands the
// counts to "App.Actions.UpdateAgentStatistics" from a worker of its own;
// what was sent successfully is subtracted, so each send is an increment.
// Every operation but the worker's belongs to the GUI thread.
class AgentStatisticsManager
{
public:
    ~AgentStatisticsManager();
    AgentStatisticsManager(AgentStatisticsManager const&) = delete;
    AgentStatisticsManager& operator=(AgentStatisticsManager const&) = delete;

    // A previous instance is destroyed after the new one is in place.
    static void CreateInstance(bool enabled);
    static AgentStatisticsManager* GetInstance();

    bool IsEnabled() const { return enabled_; }

    // Start resets every count; Stop accounts and sends the last counts once.
    void Start(QString const& userInstallationId);
    void Stop();
    void Pause();
    void Resume();

    void ProcessOpen_MainWindowFromShortcut();
    void ProcessOpen_MainWindowFromTrayIcon();
    void ProcessButtonClick_MainWindow_DeviceOff();
    void ProcessButtonClick_MainWindow_DeviceOn();
    void ProcessButtonClick_MainWindow_WifiOff();
    void ProcessButtonClick_MainWindow_WifiOn();
    void ProcessButtonClick_MainWindow_Scan();
    void ProcessButtonClick_MainWindow_ConnectFromReadyToConnect();
    // Also adds the seconds waited for the automatic connection.
    void ProcessButtonClick_MainWindow_ConnectFromAutoconnect(System::TimeSpan const& waited);
    void ProcessButtonClick_MainWindow_StartService();
    void ProcessButtonClick_MainWindow_Activation();
    void ProcessButtonClick_MainWindow_SelfCare();
    void ProcessButtonClick_MainWindow_Settings();
    void ProcessMenuItemClick_MainMenu_Open();
    void ProcessMenuItemClick_MainMenu_Settings();
    void ProcessMenuItemClick_MainMenu_SelfCare();
    void ProcessMenuItemClick_MainMenu_WimaxOff();
    void ProcessMenuItemClick_MainMenu_WimaxOn();
    void ProcessMenuItemClick_MainMenu_WifiOn();
    void ProcessMenuItemClick_MainMenu_WifiWimaxOff();
    void ProcessMenuItemClick_MainMenu_Exit();
    void ProcessButtonClick_UpdateWindow_CheckForUpdates_Accept();
    void ProcessButtonClick_UpdateWindow_CheckForUpdates_Reject();
    void ProcessButtonClick_UpdateWindow_Downloading_Cancel();
    void ProcessOpen_NetworkTab();
    void ProcessOpen_SettingsTab();
    void ProcessOpen_AboutTab();

    // Tests shorten the update (1000 ms) and send (5000 ms) intervals before
    // Start, and answer whether the session is on the console.
    static void SetIntervals(int updateMilliseconds, int sendMilliseconds);
    using ConsoleAccessSource = bool (*)();
    static void SetConsoleAccessSource(ConsoleAccessSource source);

private:
    explicit AgentStatisticsManager(bool enabled);

    void CheckGuiThread() const;
    void Count(int Statistics::AgentRawStatistics::*counter);
    void SetCurrentTab(int tab);
    bool IsMainWindowOpen() const;

    void UpdateStatisticsTimerRoutine();
    void Invoker_Start();
    void Invoker_SendStatisticsTimerRoutine();
    void Invoker_Stop();

    bool enabled_;
    QScopedPointer<System::SingleThreadSynchronizeInvoke> invoker_;
    System::CriticalSection lock_;
    unsigned int timerId_;
    Statistics::AgentRawStatistics statistics_;
    uint32_t lastTickCount_;
    bool paused_;
    int currentTab_;

    static QScopedPointer<AgentStatisticsManager> instance_;
    static int updateInterval_;
    static int sendInterval_;
    static ConsoleAccessSource consoleAccessSource_;
};

} // namespace Statistics
} // namespace Zorv
