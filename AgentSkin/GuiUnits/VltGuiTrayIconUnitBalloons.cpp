// The status icon's desktop notices and what a click on one does.
#include "AgentFrame/Localization/LocalizationManager.h"
#include "AgentSkin/GuiUnits/TrayAppState.h"
#include "AgentSkin/GuiUnits/VltGuiTrayIconUnit.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiFactoryUnit.h"

#include <QTextDocument>
#include <QWidget>

namespace Zorv {
namespace GuiUnits {

namespace {

using Localization::LocalizationManager;

QString BalloonContext()
{
    GuiPropertiesUnit* properties = GuiUnitsTree::Root()["App.SystemTray.Properties"].GetUnit<GuiPropertiesUnit>();
    return properties != nullptr ? properties->GetProperty<QString>("BalloonContext") : QString();
}

bool IsDetailedWindowActive()
{
    auto* window = GuiUnitsTree::Root()["App.DetailedForm"].GetUnit<GuiFactoryUnit>();
    return window != nullptr && window->IsWidgetCreated() && window->GetWidget()->isActiveWindow();
}

bool IsDetailedWindowCreated()
{
    auto* window = GuiUnitsTree::Root()["App.DetailedForm"].GetUnit<GuiFactoryUnit>();
    return window != nullptr && window->IsWidgetCreated();
}

} // namespace

void VltGuiTrayIconUnit::ShowReadyToConnectBalloon(QString const& propertyName)
{
    if (TrayAppProperty<int>("AppState") != Network::APP_STATE_Running ||
        TrayAppProperty<int>("MainState") != Network::STATE_ReadyToConnect || propertyName == "WifiState")
        return;
    if (IsDetailedWindowCreated() && (IsDetailedWindowActive() || !consoleAccessSource_()))
        return;
    ShowBalloon(LocalizationManager::GetInstance()
                    ->StatusTooltip_ReadyToConnectState_BalloonTextFormat.GetData()
                    ->value.arg(TrayAppProperty<QString>("NetworkName")),
                QString(), QString());
}

void VltGuiTrayIconUnit::HidePreferredWifiBalloon(QString const& propertyName)
{
    if (TrayAppProperty<int>("AppState") == Network::APP_STATE_Running &&
        TrayAppProperty<int>("WifiState") == Network::WIFI_STATE_Connected && propertyName == "WifiState" &&
        BalloonContext() == WIFI_NETWORK_FOUND_BALLOON_ID)
        HideBalloon();
}

void VltGuiTrayIconUnit::addNetworkMessage(QSharedPointer<Network::Message> message)
{
    ShowMessageBalloon(message);
}

void VltGuiTrayIconUnit::updateNetworkMessage(QSharedPointer<Network::Message> message)
{
    ShowMessageBalloon(message);
}

void VltGuiTrayIconUnit::ShowMessageBalloon(QSharedPointer<Network::Message> const& message)
{
    if (message.isNull() || !message->GetLabel().isEmpty() ||
        message->GetKind() != Network::MESSAGE_KIND_IncomingSimpleSms || !message->IsUnread())
        return;
    QString content = message->GetContent();
    if (Qt::mightBeRichText(content))
    {
        QTextDocument document;
        document.setHtml(content);
        content = document.toPlainText();
    }
    ShowBalloon(message->GetAddress() + "\n" + content, QString(), QString());
}

void VltGuiTrayIconUnit::processPreferredWifiNetworkFound(QString const& first, QString const& second,
                                                          QString const& third, QString const& fourth)
{
    preferredWifiTexts_ = QStringList{first, second, third, fourth};
    LocalizationManager* texts = LocalizationManager::GetInstance();
    QString const text = third.isEmpty()
                             ? texts->StatusTooltip_ShowWifiNetworksFound_Text.GetData()->value
                             : texts->StatusTooltip_ShowWifiNetworkFound_FormatText.GetData()->value.arg(first);
    ShowBalloon(text, QString(), WIFI_NETWORK_FOUND_BALLOON_ID);
}

void VltGuiTrayIconUnit::processAutomatic2g3gDisconnection()
{
    ShowBalloon(LocalizationManager::GetInstance()->StatusTooltip_Automatic2g3gDisconnectionText.GetData()->value,
                QString(), AUTOMATIC_3G_DISCONNECT_BALLOON_ID);
}

void VltGuiTrayIconUnit::TrayIcon_BalloonClicked()
{
    QString const context = BalloonContext();
    if (context.isEmpty() || context == AUTOMATIC_3G_DISCONNECT_BALLOON_ID)
    {
        Executable::Execute(TrayAppProperty<bool>("IsMainFormDetailed") ? "App.DetailedForm.Actions.Show"
                                                                         : "App.CompactForm.Actions.Show");
        return;
    }
    if (context != WIFI_NETWORK_FOUND_BALLOON_ID)
        return;
    QStringList const& texts = preferredWifiTexts_;
    Executable::Execute("App.Actions.ConnectWifi", texts[0], texts[2], texts[3]);
    Executable::Execute("App.Actions.NotifyPreferredWifiNetworkAccepted", texts[0], texts[1], texts[2], texts[3]);
}

} // namespace GuiUnits
} // namespace Zorv
