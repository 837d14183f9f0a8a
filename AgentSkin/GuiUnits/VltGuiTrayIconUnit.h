#pragma once

#include "AgentFrame/GuiUnits/GuiTrayIconUnit.h"
#include "Basis/Network/Message.h"
#include "Basis/System/Delegate.h"

#include <QSharedPointer>
#include <QStringList>
#include <QTimer>

namespace Zorv {
namespace GuiUnits {

// The operator's status icon at "App.SystemTray": the state picture with an
// unread badge, the tooltip, the animation while scanning or connecting, the
// menu and the notices. It follows "App.Properties" and acts through "App.Actions".
class VltGuiTrayIconUnit : public GuiTrayIconUnit
{
public:
    explicit VltGuiTrayIconUnit(QString const& id);
    ~VltGuiTrayIconUnit() override;

    void Init() override;
    void updateLocalization() override;

    // Injection points for tests: the console check before the ready notice,
    // what quitting does, and how long a pending exit waits for the disconnection.
    using ConsoleAccessSource = bool (*)();
    static void SetConsoleAccessSource(ConsoleAccessSource source);
    using QuitRoutine = void (*)();
    static void SetQuitRoutine(QuitRoutine routine);
    static int const PENDING_EXIT_TIME_LIMIT_MS = 30000;
    static void SetPendingExitTimeLimit(int milliseconds);

    static QString const WIFI_NETWORK_FOUND_BALLOON_ID;
    static QString const AUTOMATIC_3G_DISCONNECT_BALLOON_ID;

private:
    // Icon and tooltip.
    void App_Initialized();
    void TrayIcon_Created();
    void TrayIcon_Activated(int reason);
    void States_Changed(QString const& propertyName);
    void NetworkTechnology_Changed();
    void Refresh();
    void WaitAutoconnectTimerRoutine();
    void TrayIconAnimationTimerRoutine();
    void setTrayIcon(QIcon const& icon);
    void updateTrayIconWithTooltip();
    QString MainLine(int mainState, QIcon* icon);
    QString WifiLine(int wifiState);
    QString GetNetworkTechnologiesNames();
    void StartAutoconnectTimer();
    void startTrayIconAnimationTimer();
    void Quit();

    // Menu.
    void CreateMenu();
    void AddMenuItem(QString const& name, GuiUnitBase* item, QString const& textKey, QString const& argument,
                     System::Delegate<void()> const& triggered);
    bool IsMenuVisible_Condition();
    bool IsConnectItemVisible_Condition();
    bool IsDisconnectItemVisible_Condition();
    bool IsTwoStateWifiDeviceItemVisible_Condition();
    bool IsTwoStateTurnOnWifiDeviceItemChecked_Condition();
    bool IsTwoStateTurnOffWifiDeviceItemChecked_Condition();
    bool IsThreeStateItemVisible_Condition();
    bool IsThreeStateTurnOnMainDeviceItemChecked_Condition();
    bool IsThreeStateTurnOnWifiDeviceItemChecked_Condition();
    bool IsThreeStateTurnOffAllDevicesItemChecked_Condition();
    void Menu_OpenRaised();
    void Menu_SelfCareRaised();
    void Menu_ConnectRaised();
    void Menu_DisconnectRaised();
    void Menu_TurnOnWifiDeviceRaised();
    void Menu_TurnOffWifiDeviceRaised();
    void Menu_TurnOnMainDeviceRaised();
    void Menu_TurnOffAllDevicesRaised();
    void Menu_ExitRaised();
    void Menu_ItemChanged();
    bool AskToDisconnect();

    // Notices.
    void TrayIcon_BalloonClicked();
    void addNetworkMessage(QSharedPointer<Network::Message> message);
    void updateNetworkMessage(QSharedPointer<Network::Message> message);
    void ShowMessageBalloon(QSharedPointer<Network::Message> const& message);
    void processPreferredWifiNetworkFound(QString const& first, QString const& second, QString const& third,
                                          QString const& fourth);
    void processAutomatic2g3gDisconnection();
    void ShowReadyToConnectBalloon(QString const& propertyName);
    void HidePreferredWifiBalloon(QString const& propertyName);

    unsigned autoconnectTimerId_;
    unsigned animationTimerId_;
    bool isAnimating_;
    int connectingAnimationPhase_;
    int scanningAnimationPhase_;
    QStringList preferredWifiTexts_;
    bool isAutoconnectTimerActive_;
    bool isExitPending_;
    QTimer pendingExitLimit_;

    static ConsoleAccessSource consoleAccessSource_;
    static QuitRoutine quitRoutine_;
    static int pendingExitTimeLimit_;
};

} // namespace GuiUnits
} // namespace Zorv
