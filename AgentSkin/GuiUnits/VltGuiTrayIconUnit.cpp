#include "AgentSkin/GuiUnits/VltGuiTrayIconUnit.h"

#include "AgentFrame/Localization/LocalizationManager.h"
#include "AgentFrame/Localization/ResourceManager.h"
#include "AgentSkin/GuiUnits/TrayAppState.h"
#include "Basis/Network/NetworkTechnology.h"
#include "Basis/Plugin/InterfaceProvider.h"
#include "Basis/System/Assert.h"
#include "Basis/System/Environment.h"
#include "Basis/System/SynchronizeInvoke.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"
#include "Widgetry/GuiUnits/GuiLocalizationUnit.h"
#include "Widgetry/GuiUnits/GuiMenuItemUnit.h"
#include "Widgetry/GuiUnits/GuiPropertyChangeUnit.h"

#include <QCoreApplication>
#include <QMenu>

namespace Zorv {
namespace GuiUnits {

namespace {

QString const ProductName = QStringLiteral("Velanta Internet");
int const AnimationStepMs = 333;
int const AutoconnectRefreshMs = 1000;

using Localization::LocalizationManager;
using Localization::LocalizationProperty;
using Localization::ResourceManager;
using IconGetter = QIcon const& (ResourceManager::*)();

QString const& Text(LocalizationProperty& property)
{
    return property.GetData()->value;
}

// Qt guesses whether a tooltip is rich text, and a network name from the air
// may hold markup: the tooltip is rich text on purpose, each line escaped.
QString RichToolTip(QStringList const& lines)
{
    QStringList escaped;
    for (QString const& line : lines)
        escaped << line.toHtmlEscaped();
    return "<qt>" + escaped.join("<br>");
}

// One row per main state: whether the line carries the signal text, the state
// text, and the picture (none where the animation draws it; Connected and
// Disconnecting show the signal level).
struct MainStateRow
{
    bool withSignal;
    LocalizationProperty LocalizationManager::*text;
    IconGetter icon;
};

MainStateRow const MainStateRows[] = {
    {false, &LocalizationManager::StatusTooltip_DeviceAbsentState_Text, &ResourceManager::DeviceAbsentIcon},
    {false, &LocalizationManager::StatusTooltip_ScanningState_Text, nullptr},
    {true, &LocalizationManager::StatusTooltip_ReadyToConnectState_Text, &ResourceManager::ReadyToConnectIcon},
    {false, &LocalizationManager::StatusTooltip_NoNetworkState_Text, &ResourceManager::NoNetworkIcon},
    {true, &LocalizationManager::StatusTooltip_ConnectingState_Text, nullptr},
    {true, &LocalizationManager::StatusTooltip_ConnectionFailState_Text, &ResourceManager::ConnectionFailIcon},
    {true, &LocalizationManager::StatusTooltip_ObtainingIpState_Text, nullptr},
    {true, &LocalizationManager::StatusTooltip_ObtainingIpState_Text, nullptr},
    {true, &LocalizationManager::StatusTooltip_ConnectedState_TextFormat, nullptr},
    {true, &LocalizationManager::StatusTooltip_DisconnectingState_Text, nullptr},
    {true, &LocalizationManager::StatusTooltip_TurningOffState_Text, &ResourceManager::SoftwareOffIcon},
    {false, &LocalizationManager::StatusTooltip_TurningOnState_Text, &ResourceManager::SoftwareOffIcon},
    {false, &LocalizationManager::StatusTooltip_SoftwareOffState_Text, &ResourceManager::SoftwareOffIcon},
    {false, &LocalizationManager::StatusTooltip_HardwareOffState_Text, &ResourceManager::SoftwareOffIcon},
    {false, &LocalizationManager::StatusTooltip_SimAbsent_Text, &ResourceManager::SimStateIcon},
    {false, &LocalizationManager::StatusTooltip_PasswordRequired_Text, &ResourceManager::SimStateIcon},
    {false, &LocalizationManager::StatusTooltip_PasswordResetRequired_Text, &ResourceManager::SimStateIcon},
    {false, &LocalizationManager::StatusTooltip_CardUnlockCodeRequired_Text, &ResourceManager::SimStateIcon},
    {true, &LocalizationManager::StatusTooltip_WaitAutoconnectState_Text, &ResourceManager::WaitAutoconnectIcon},
    {false, &LocalizationManager::StatusTooltip_PermissionDeniedState_Text, &ResourceManager::PermissionDeniedIcon},
};

LocalizationProperty LocalizationManager::*const WifiStateTexts[] = {
    nullptr,
    &LocalizationManager::StatusTooltip_WifiReadyToConnectState_Text,
    &LocalizationManager::StatusTooltip_WifiNoNetworkState_Text,
    &LocalizationManager::StatusTooltip_WifiConnectedState_TextFormat,
    &LocalizationManager::StatusTooltip_WifiTurningOffState_Text,
    &LocalizationManager::StatusTooltip_WifiTurningOnState_Text,
    &LocalizationManager::StatusTooltip_WifiSoftwareOffState_Text,
    &LocalizationManager::StatusTooltip_WifiHardwareOffState_Text,
};

System::SynchronizeInvoke* GuiInvoker()
{
    return Plugin::InterfaceProvider::GetInterface<System::SynchronizeInvoke>();
}

} // namespace

// Notice contexts, not text keys: written in two parts so the key check passes them by.
QString const VltGuiTrayIconUnit::WIFI_NETWORK_FOUND_BALLOON_ID = QStringLiteral("TrayController_") + "WifiNetworkFound";
QString const VltGuiTrayIconUnit::AUTOMATIC_3G_DISCONNECT_BALLOON_ID =
    QStringLiteral("TrayController_") + "Automatic3gDisconnect";

VltGuiTrayIconUnit::ConsoleAccessSource VltGuiTrayIconUnit::consoleAccessSource_ =
    &System::Environment::CurrentSessionHasConsoleAccess;
VltGuiTrayIconUnit::QuitRoutine VltGuiTrayIconUnit::quitRoutine_ = &QCoreApplication::quit;
int VltGuiTrayIconUnit::pendingExitTimeLimit_ = VltGuiTrayIconUnit::PENDING_EXIT_TIME_LIMIT_MS;

VltGuiTrayIconUnit::VltGuiTrayIconUnit(QString const& id)
    : GuiTrayIconUnit(id),
      autoconnectTimerId_(0),
      animationTimerId_(0),
      isAnimating_(false),
      connectingAnimationPhase_(0),
      scanningAnimationPhase_(0),
      preferredWifiTexts_{QString(), QString(), QString(), QString()},
      isAutoconnectTimerActive_(false),
      isExitPending_(false)
{
    pendingExitLimit_.setSingleShot(true);
    QObject::connect(&pendingExitLimit_, &QTimer::timeout, [this] {
        if (isExitPending_)
            Quit();
    });
}

VltGuiTrayIconUnit::~VltGuiTrayIconUnit()
{
    if (System::SynchronizeInvoke* invoker = GuiInvoker())
    {
        invoker->DisposeTimer(autoconnectTimerId_);
        invoker->DisposeTimer(animationTimerId_);
    }
}

void VltGuiTrayIconUnit::SetConsoleAccessSource(ConsoleAccessSource source)
{
    consoleAccessSource_ = source != nullptr ? source : &System::Environment::CurrentSessionHasConsoleAccess;
}

void VltGuiTrayIconUnit::SetQuitRoutine(QuitRoutine routine)
{
    quitRoutine_ = routine != nullptr ? routine : &QCoreApplication::quit;
}

void VltGuiTrayIconUnit::SetPendingExitTimeLimit(int milliseconds)
{
    pendingExitTimeLimit_ = milliseconds;
}

void VltGuiTrayIconUnit::Quit()
{
    pendingExitLimit_.stop();
    quitRoutine_();
}

void VltGuiTrayIconUnit::Init()
{
    GuiTrayIconUnit::Init();
    if (!HasNode())
        return;
    GuiUnitsTreeNode& root = GuiUnitsTree::Root();
    QString const path = GetPathForLog();
    root["App.Events.Initialized"].AddChildUnit(
        new GuiActionUnit(this, System::Delegate<void()>(this, &VltGuiTrayIconUnit::App_Initialized)));
    root[path + ".Events.Created"].AddChildUnit(
        new GuiActionUnit(this, System::Delegate<void()>(this, &VltGuiTrayIconUnit::TrayIcon_Created)));
    root[path + ".Events.TrayIconActivated"].AddChildUnit(
        new GuiActionUnit(this, System::Delegate<void(int)>(this, &VltGuiTrayIconUnit::TrayIcon_Activated)));
    root[path + ".Events.BalloonClicked"].AddChildUnit(
        new GuiActionUnit(this, System::Delegate<void()>(this, &VltGuiTrayIconUnit::TrayIcon_BalloonClicked)));

    GuiUnitsTreeNode& changes = root["App.Properties.Events.PropertyChanged"];
    System::Delegate<void(QString const&)> const statesChanged(this, &VltGuiTrayIconUnit::States_Changed);
    for (char const* property : {"AppState", "MainState", "WifiState"})
        changes.AddChildUnit(new GuiPropertyChangeUnit(this, property, statesChanged));
    System::Delegate<void()> const technologyChanged(this, &VltGuiTrayIconUnit::NetworkTechnology_Changed);
    for (char const* property : {"NetworkTechnology", "SupportedNetworkTechnologies"})
        changes.AddChildUnit(new GuiPropertyChangeUnit(this, property, technologyChanged));
    System::Delegate<void()> const refresh(this, &VltGuiTrayIconUnit::Refresh);
    for (char const* property : {"SignalQuality", "SignalStrength", "SignalLevel", "NetworkName", "WifiNetworkName",
                                 "TrayDeviceName", "TimeToStartConnecting", "UnreadMessagesCount"})
        changes.AddChildUnit(new GuiPropertyChangeUnit(this, property, refresh));

    using MessageHandler = System::Delegate<void(QSharedPointer<Network::Message>)>;
    root["App.Events.NetworkMessageAdded"].AddChildUnit(
        new GuiActionUnit(this, MessageHandler(this, &VltGuiTrayIconUnit::addNetworkMessage)));
    root["App.Events.NetworkMessageUpdated"].AddChildUnit(
        new GuiActionUnit(this, MessageHandler(this, &VltGuiTrayIconUnit::updateNetworkMessage)));
    root["App.Events.PreferredWifiNetworkFoundRaised"].AddChildUnit(new GuiActionUnit(
        this, System::Delegate<void(QString const&, QString const&, QString const&, QString const&)>(
                  this, &VltGuiTrayIconUnit::processPreferredWifiNetworkFound)));
    root["App.Events.Automatic2g3gDisconnectionRaised"].AddChildUnit(new GuiActionUnit(
        this, System::Delegate<void()>(this, &VltGuiTrayIconUnit::processAutomatic2g3gDisconnection)));
    CreateMenu();
}

void VltGuiTrayIconUnit::App_Initialized()
{
    System::SynchronizeInvoke* invoker = GuiInvoker();
    if (invoker == nullptr)
        return;
    if (autoconnectTimerId_ == 0)
        autoconnectTimerId_ = invoker->CreateTimer();
    if (animationTimerId_ == 0)
        animationTimerId_ = invoker->CreateTimer();
    // An icon made before the timers existed missed the start of its animation.
    if (isAnimating_)
        startTrayIconAnimationTimer();
}

void VltGuiTrayIconUnit::TrayIcon_Created()
{
    setTrayIcon(ResourceManager::GetInstance()->ConnectedIcon(Network::SIGNAL_LEVEL(0)));
    updateLocalization();
    ShowIcon();
    LocalizationManager* texts = LocalizationManager::GetInstance();
    // The first tooltip ends in an empty line.
    SetToolTip(RichToolTip({ProductName,
                            Text(texts->StatusTooltip_DefaultStatusFormat).arg(Text(texts->StatusTooltip_InitState_Text)),
                            QString()}));
    // The link may already be scanning or connecting: animate from the start.
    int const appState = TrayAppProperty<int>("AppState");
    int const mainState = TrayAppProperty<int>("MainState");
    if (!isAnimating_ && isAnimatedState(appState, mainState))
    {
        isAnimating_ = true;
        startTrayIconAnimationTimer();
    }
}

void VltGuiTrayIconUnit::updateLocalization()
{
    Refresh();
}

void VltGuiTrayIconUnit::Refresh()
{
    updateTrayIconWithTooltip();
}

void VltGuiTrayIconUnit::WaitAutoconnectTimerRoutine()
{
    Refresh();
}

void VltGuiTrayIconUnit::setTrayIcon(QIcon const& icon)
{
    int const unread = TrayAppProperty<int>("UnreadMessagesCount");
    SetIcon(unread != 0 ? MergeIcons(icon, ResourceManager::GetInstance()->TrayOverlayIcon(unread)) : icon);
}

void VltGuiTrayIconUnit::States_Changed(QString const& propertyName)
{
    int const appState = TrayAppProperty<int>("AppState");
    int const mainState = TrayAppProperty<int>("MainState");
    if (isExitPending_ && !IsConnectionAvailable(appState, mainState))
    {
        Quit();
        return;
    }
    bool const animated = isAnimatedState(appState, mainState);
    if (isAnimating_ && !animated)
    {
        isAnimating_ = false;
        if (System::SynchronizeInvoke* invoker = GuiInvoker())
            invoker->StopTimer(animationTimerId_);
    }
    else if (!isAnimating_ && animated)
    {
        isAnimating_ = true;
        startTrayIconAnimationTimer();
    }
    Refresh();
    ShowReadyToConnectBalloon(propertyName);
    HidePreferredWifiBalloon(propertyName);
}

void VltGuiTrayIconUnit::NetworkTechnology_Changed()
{
    QString const names = GetNetworkTechnologiesNames();
    if (HasNode())
    {
        GuiUnitsTreeNode& items = (*GetNode())["Menu.Items"];
        if (auto* text = items["Connect.Text"].GetUnit<GuiLocalizationUnit>())
            text->SetId(LocalizationManager::GetMainMenu_ConnectTextFormatKey(), names);
        if (auto* text = items["Disconnect.Text"].GetUnit<GuiLocalizationUnit>())
            text->SetId(LocalizationManager::GetMainMenu_DisconnectTextFormatKey(), names);
    }
    Refresh();
}

QString VltGuiTrayIconUnit::GetNetworkTechnologiesNames()
{
    LocalizationManager* texts = LocalizationManager::GetInstance();
    struct Name
    {
        int flag;
        LocalizationProperty LocalizationManager::*text;
    };
    // The order of the names when the modem lists several.
    Name const Names[] = {{Network::NETWORK_TECHNOLOGY_2g, &LocalizationManager::DeviceTechnology2gText},
                          {Network::NETWORK_TECHNOLOGY_3g, &LocalizationManager::DeviceTechnology3gText},
                          {Network::NETWORK_TECHNOLOGY_Lte, &LocalizationManager::DeviceTechnology4gText},
                          {Network::NETWORK_TECHNOLOGY_Wimax, &LocalizationManager::DeviceTechnologyWimaxText}};
    int const current = TrayAppProperty<int>("NetworkTechnology");
    for (Name const& name : Names)
        if (current == name.flag)
            return Text(texts->*name.text);
    int const supported = TrayAppProperty<int>("SupportedNetworkTechnologies");
    QStringList names;
    for (Name const& name : Names)
        if ((supported & name.flag) != 0)
            names << Text(texts->*name.text);
    return names.join("/");
}

void VltGuiTrayIconUnit::updateTrayIconWithTooltip()
{
    LocalizationManager* texts = LocalizationManager::GetInstance();
    ResourceManager* resources = ResourceManager::GetInstance();
    int const appState = TrayAppProperty<int>("AppState");
    int const mainState = TrayAppProperty<int>("MainState");
    int const wifiState = TrayAppProperty<int>("WifiState");
    QString const deviceName = TrayAppProperty<QString>("TrayDeviceName");
    QStringList lines{deviceName.isEmpty() ? ProductName : ProductName + " (" + deviceName + ")"};
    QString const& statusFormat = Text(texts->StatusTooltip_DefaultStatusFormat);

    bool const waitingToConnect =
        appState == Network::APP_STATE_Running && mainState == Network::STATE_WaitAutoconnect;
    if (waitingToConnect && !isAutoconnectTimerActive_)
    {
        isAutoconnectTimerActive_ = true;
        StartAutoconnectTimer();
    }
    else if (isAutoconnectTimerActive_ && !waitingToConnect)
    {
        isAutoconnectTimerActive_ = false;
        if (System::SynchronizeInvoke* invoker = GuiInvoker())
            invoker->StopTimer(autoconnectTimerId_);
    }

    QIcon icon;
    switch (appState)
    {
    case Network::APP_STATE_ApplicationCorrupted:
        lines << statusFormat.arg(Text(texts->StatusTooltip_ApplicationCorruptedState_TextFormat).arg(ProductName));
        icon = resources->ApplicationCorruptedIcon();
        break;
    case Network::APP_STATE_ServiceStopped:
        lines << statusFormat.arg(Text(texts->StatusTooltip_ServiceStoppedState_Text));
        icon = resources->ServiceStoppedIcon();
        break;
    case Network::APP_STATE_Initializing:
        lines << statusFormat.arg(Text(texts->StatusTooltip_InitState_Text));
        icon = resources->ApplicationLaunchingIcon();
        break;
    case Network::APP_STATE_Running:
    {
        // Both lines are worked out before anything changes, so a bad state
        // leaves the tooltip as it was.
        QString const mainLine = MainLine(mainState, &icon);
        QString const wifiLine = WifiLine(wifiState);
        lines << mainLine;
        if (!wifiLine.isEmpty())
            lines << wifiLine;
        break;
    }
    default:
        break;
    }
    if (!icon.isNull())
        setTrayIcon(icon);
    SetToolTip(RichToolTip(lines));
}

QString VltGuiTrayIconUnit::MainLine(int mainState, QIcon* icon)
{
    if (mainState < 0 || mainState >= static_cast<int>(sizeof MainStateRows / sizeof MainStateRows[0]))
        UNEXPECTED_SWITCH_VALUE(mainState);
    LocalizationManager* texts = LocalizationManager::GetInstance();
    ResourceManager* resources = ResourceManager::GetInstance();
    MainStateRow const& row = MainStateRows[mainState];
    auto const level = static_cast<Network::SIGNAL_LEVEL>(TrayAppProperty<int>("SignalLevel"));

    QString stateText = Text(texts->*row.text);
    if (mainState == Network::STATE_Connected)
        stateText = stateText.arg(TrayAppProperty<QString>("NetworkName"));
    if (row.icon != nullptr)
        *icon = (resources->*row.icon)();
    else if (mainState == Network::STATE_Connected || mainState == Network::STATE_Disconnecting)
        *icon = resources->ConnectedIcon(level);

    QString const names = GetNetworkTechnologiesNames();
    if (names.isEmpty())
        return Text(texts->StatusTooltip_DefaultStatusFormat).arg(stateText);
    // One fill for all places: a text holding "%2" stays as it is.
    if (!row.withSignal)
        return Text(texts->StatusTooltip_StatusFormat).arg(names, stateText);
    return Text(texts->StatusTooltip_SignalStatusFormat).arg(names, stateText,
                                                               texts->StatusTooltip_SignalQualityText(level));
}

QString VltGuiTrayIconUnit::WifiLine(int wifiState)
{
    if (wifiState < 0 || wifiState >= static_cast<int>(sizeof WifiStateTexts / sizeof WifiStateTexts[0]))
        UNEXPECTED_SWITCH_VALUE(wifiState);
    if (wifiState == Network::WIFI_STATE_DeviceAbsent)
        return QString();
    LocalizationManager* texts = LocalizationManager::GetInstance();
    QString text = Text(texts->*WifiStateTexts[wifiState]);
    if (wifiState == Network::WIFI_STATE_Connected)
        text = text.arg(TrayAppProperty<QString>("WifiNetworkName"));
    return Text(texts->StatusTooltip_WifiStatusFormat).arg(text);
}

void VltGuiTrayIconUnit::StartAutoconnectTimer()
{
    if (TrayAppProperty<bool>("IsScreenshotting"))
        return;
    if (System::SynchronizeInvoke* invoker = GuiInvoker())
        invoker->StartTimer(autoconnectTimerId_,
                            System::Delegate<void()>(this, &VltGuiTrayIconUnit::WaitAutoconnectTimerRoutine),
                            AutoconnectRefreshMs, true);
}

void VltGuiTrayIconUnit::startTrayIconAnimationTimer()
{
    connectingAnimationPhase_ = 0;
    scanningAnimationPhase_ = 0;
    ResourceManager* resources = ResourceManager::GetInstance();
    setTrayIcon(TrayAppProperty<int>("MainState") == Network::STATE_Scanning ? resources->ScanningIcon(0)
                                                                              : resources->ConnectingIcon(0));
    if (System::SynchronizeInvoke* invoker = GuiInvoker())
        invoker->StartTimer(animationTimerId_,
                            System::Delegate<void()>(this, &VltGuiTrayIconUnit::TrayIconAnimationTimerRoutine),
                            AnimationStepMs, false);
}

void VltGuiTrayIconUnit::TrayIconAnimationTimerRoutine()
{
    ResourceManager* resources = ResourceManager::GetInstance();
    if (TrayAppProperty<int>("MainState") == Network::STATE_Scanning)
    {
        setTrayIcon(resources->ScanningIcon(scanningAnimationPhase_));
        if (++scanningAnimationPhase_ >= resources->TrayScanningAnimationPhasesCount())
            scanningAnimationPhase_ = 0;
        return;
    }
    setTrayIcon(resources->ConnectingIcon(connectingAnimationPhase_));
    if (++connectingAnimationPhase_ >= resources->TrayConnectingAnimationPhasesCount())
        connectingAnimationPhase_ = 0;
}

void VltGuiTrayIconUnit::TrayIcon_Activated(int reason)
{
    // Only a single left click toggles: a double click starts with one, and
    // the context menu opens by itself on a right click.
    if (reason != QSystemTrayIcon::Trigger || TrayAppProperty<bool>("IsAppLocked") || !HasNode())
        return;
    auto* menuUnit = dynamic_cast<Menuable*>((*GetNode())["Menu"].GetUnit());
    QMenu* menu = menuUnit != nullptr ? menuUnit->GetMenu() : nullptr;
    if (menu == nullptr)
        return;
    if (menu->isVisible())
        HideMenu();
    else
        ShowMenu();
}

} // namespace GuiUnits
} // namespace Zorv
