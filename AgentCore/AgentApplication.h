#pragma once

#include "AgentCore/AgentContent.h"
#include "AgentCore/GuiPluginLibraries.h"
#include "Widgetry/Localization/Language.h"

#include <QApplication>
#include <QPointer>
#include <QScopedPointer>
#include <QStringList>

namespace Zorv {

class AgentApplicationHttpFacade;
class GuiTestManager;
class PluginJsLoader;

namespace GUI {
class AcceleratorController;
class Notifier;
} // namespace GUI
namespace GuiUnits {
class GuiPropertiesUnit;
}
namespace Scripting {
class ScriptingHost;
}
namespace Security {
class SecureNetworkAccessManager;
class SecurityConfiguration;
} // namespace Security
namespace System {
class AssertNotifier;
class DateTime;
class SynchronizeInvoke;
} // namespace System

class LoginSessionMonitor;
class UserInputWatcher;

// The agent process: reads the agent settings, loads the skin and the plug-ins,
// publishes the units tree to script plug-ins, keeps the App properties and
// takes everything down so that no code runs after its library is gone.
// Everything runs on the GUI thread.
class AgentApplication : public QApplication
{
    Q_OBJECT

public:
    AgentApplication(int& argc, char** argv, bool developerExtras);
    // Cleans up when the event loop never quit.
    ~AgentApplication() override;

    // The agent never finds another instance of itself.
    static bool checkApplicationPresence() { return false; }

    // False when the agent cannot run: no skin, its fonts missing, or
    // "/minimized" while the tray icon is off.
    bool initialize(bool highlightActiveForm, bool skipSecurity);
    void start(bool withHttpFacade);
    void stop();
    void dispose();

    static AgentApplication* getInstance() { return instance_; }
    System::SynchronizeInvoke* getGuiInvoker() const { return guiInvoker_.data(); }

    void ConnectToServiceTimerRoutine();
    // The test-executor link, with "EmulationEnabled" only: connects, and after
    // a disconnection (on any thread) tries again every 5000 ms.
    void ConnectToTestExecutorTimerRoutine();
    void TestExecutorProxy_Disconnected();
    // Tells a linked executor of a click the test manager recorded.
    void guiTestManager_controlClicked(QString const& id, System::DateTime const& time);
    // The user's login session became the foreground one, or left it.
    void processSessionActivated();
    void processSessionDeactivated();

    void notifyContentUpdated(QString const& path, QStringList const& ids);
    void IdleTimerRoutine();
    void setSuppressAutorunDeviceList(QStringList const&) {}

    void showMainForm();
    void hideMainForm();
    bool isMainFormOpen() const;
    void showDefaultForm();
    void hideAllForms();
    void lock(bool locked);
    bool isLocked() const { return locked_; }
    QPointer<GUI::AcceleratorController> getAcceleratorController() const { return acceleratorController_; }
    void showTrayIcon(bool show);
    void clipboardSetText(QString const& text);
    void clipboardClear();
    QString securityEncrypt(QString const& text);
    void changeLanguage(Localization::LANGUAGE language);
    // Fills in "{bs_status}", when the link has it, then opens the link.
    void openPelmoUrl(QString const& url);

    // Tests shorten the date check (5000 ms), the idle check (60 s) and the time
    // without input after which the user counts as away (5 minutes).
    static void SetTimerIntervals(int dateCheckMilliseconds, int idleCheckMilliseconds, int idleAfterMilliseconds);
    // Tests shorten the reconnection period (2500 ms) and name the service
    // program whose version must equal the agent's (empty: the installed one).
    static void SetServiceLink(int reconnectMilliseconds, QString const& serviceProgram);
    // Tests shorten the test executor's reconnection period (5000 ms).
    static void SetTestExecutorReconnectInterval(int milliseconds);
    // Shows a start-up failure to the user; tests replace the message box.
    using FailureNotice = void (*)(QString const& text);
    static void SetFailureNotice(FailureNotice notice);
    // Quits through the normal path; the clean-up's last step starts the agent
    // again with the arguments.
    void restart(QStringList const& arguments);
    // Starts the new agent, detached; tests replace it (null restores the default).
    using RestartLauncher = void (*)(QString const& program, QStringList const& arguments);
    static void SetRestartLauncher(RestartLauncher launcher);

public slots:
    void cleanUp();

private:
    bool initializeFont();
    void registerInterfaces(bool skipSecurity);
    // The action units that skins, plug-ins and scripts run.
    void bindActions();
    void loadJsPlugins();
    void setFlashPages(Localization::LANGUAGE language);
    void setLanguageProperties(Localization::LANGUAGE language);
    void writeStartProperties();
    void startTimers();
    // False when the service's version differs from the agent's.
    bool startServiceLink();
    void stopServiceLink();
    void startTestExecutorLink(bool versionsMatch);
    void stopTestExecutorLink();
    void restartTestExecutorTimer();
    void startSessionMonitor();
    // The HTTP facade's place in start and stop.
    void startHttpFacade();
    void stopHttpFacade();
    // Runs the main form's action; false when the form has none.
    bool tryMainFormAction(char const* action);

    void DateChangeTimerRoutine();

    static GuiUnits::GuiPropertiesUnit* appProperties();

    bool developerExtras_;
    QString dataFolder_;
    QString contentDirectory_;
    QScopedPointer<GuiTestManager> testManager_;
    QScopedPointer<System::SynchronizeInvoke> guiInvoker_;
    QScopedPointer<Security::SecurityConfiguration> security_;
    QScopedPointer<Security::SecureNetworkAccessManager> network_;
    QScopedPointer<Scripting::ScriptingHost> scriptingHost_;
    QScopedPointer<System::AssertNotifier> assertNotifier_;
    QPointer<GUI::Notifier> notifier_;
    QPointer<GUI::AcceleratorController> acceleratorController_;
    QPointer<PluginJsLoader> jsLoader_;
    QScopedPointer<UserInputWatcher> inputWatcher_;
    QScopedPointer<LoginSessionMonitor> sessionMonitor_;
    // Declared after what it uses, so that it goes first.
    QScopedPointer<AgentApplicationHttpFacade> httpFacade_;
    GuiPluginLibraries plugins_;
    AgentContent content_;
    bool locked_;
    bool newWidgetContent_;
    bool started_;
    bool cleanedUp_;
    bool restartRequested_;
    QStringList restartArguments_;
    // Seconds of the local midnight last written to "TrafficSampleDate".
    qint64 trafficSampleDate_;
    unsigned int serviceTimer_;
    // 0 while the agent does not look for a test executor.
    unsigned int testExecutorTimer_;

    static AgentApplication* instance_;
    static int dateCheckInterval_;
    static int idleCheckInterval_;
    static int idleAfter_;
    static int serviceReconnectInterval_;
    static int testExecutorReconnectInterval_;
    static QString serviceProgram_;
    static FailureNotice failureNotice_;
    static RestartLauncher restartLauncher_;
};

} // namespace Zorv
