#pragma once

#include "Basis/Network/LinkEnums.h"
#include "Widgetry/Localization/ResourceManagerBase.h"

#include <QIcon>
#include <QPixmap>
#include <QPointF>
#include <QRgb>
#include <QString>

namespace Zorv {
namespace Localization {

// The agent's resource interface. The skin implements it; every other library
// reaches the skin's one instance through GetInstance.
class ResourceManager : public ResourceManagerBase
{
public:
    // Forward to the bound skin; without one they log and do nothing / give null.
    static void CreateInstance(LANGUAGE language);
    static ResourceManager* GetInstance();

    explicit ResourceManager(LANGUAGE language) : ResourceManagerBase(language) {}
    ~ResourceManager() override = default;

    virtual QString const& AgentStyleSheet() = 0;
    virtual QString const& PexaUrlTextFormat() = 0;
    virtual QString const& PexaUrlCmdText() = 0;
    virtual QString const& SummaryTextFormat() = 0;
    virtual QString const& SummaryCmdText() = 0;
    virtual QString Form_LogoPixmap() = 0;
    virtual QString Form_LogoUrlFormat() = 0;
    virtual QString Form_LogoUrlFormatText() = 0;
    virtual QString const& ApplicationFontFamilyName() = 0;
    virtual QPixmap const& DefaultWindowPixmap() = 0;
    virtual QPixmap const& CloseButtonPixmap_Normal() = 0;
    virtual QPixmap const& CloseButtonPixmap_Hover() = 0;
    virtual QPixmap const& CloseButtonPixmap_Pressed() = 0;
    virtual QRgb SmartButton_TextColorNormal() const = 0;
    virtual QRgb SmartButton_TextColorHover() const = 0;
    virtual QRgb SmartButton_TextColorPressed() const = 0;
    virtual QRgb MainWindow_TextColor() const = 0;
    virtual QRgb MainWindow_InactiveTextColor() const = 0;
    virtual QRgb MainWindow_LinkTextColor() const = 0;
    virtual QRgb InformationalWindow_TextColor() const = 0;
    virtual QRgb InformationalWindow_DisabledTextColor() const = 0;
    virtual QRgb ButtonTextColorNormal() const = 0;
    virtual QRgb ButtonTextColorHover() const = 0;
    virtual QRgb ButtonTextColorPressed() const = 0;
    virtual QRgb FormColorActive() const = 0;
    virtual QRgb FormColorInactive() const = 0;
    virtual QPointF SmartButton_ShadowOffset() const = 0;
    virtual QRgb SmartButton_ShadowColor() const = 0;
    virtual QPointF TitleLabel_ShadowOffset() const = 0;
    virtual QRgb TitleLabel_ShadowColor() const = 0;
    virtual QPointF AdditionalLabel_ShadowOffset() const = 0;
    virtual QRgb AdditionalLabel_ShadowColor() const = 0;
    virtual QPointF Text_ShadowOffset() const = 0;
    virtual QRgb Text_ShadowColor() const = 0;
    virtual QPixmap const& ConnectionPixmap(Network::SIGNAL_LEVEL level) = 0;
    virtual int FormProgressAnimationPhasesCount() const = 0;
    virtual QPixmap const& FormProgressAnimationBitmap(int phase) = 0;
    virtual QPixmap const& DefaultInternetTabContentPixmap() = 0;
    virtual QIcon const& ConnectedWithLimitsIcon() = 0;
    virtual QIcon const& MainIcon() = 0;
    virtual QIcon const& ApplicationLaunchingIcon() = 0;
    virtual QIcon const& DeviceAbsentIcon() = 0;
    virtual QIcon const& ServiceStoppedIcon() = 0;
    virtual QIcon const& ApplicationCorruptedIcon() = 0;
    virtual QIcon const& PermissionDeniedIcon() = 0;
    virtual QIcon const& SimStateIcon() = 0;
    virtual QIcon const& SoftwareOffIcon() = 0;
    virtual QIcon const& ConnectionFailIcon() = 0;
    virtual QIcon const& ReadyToConnectIcon() = 0;
    virtual QIcon const& WaitAutoconnectIcon() = 0;
    virtual QIcon const& WifiIcon() = 0;
    virtual QIcon const& NoNetworkIcon() = 0;
    virtual QIcon const& GsmIcon() = 0;
    virtual QIcon const& TrayOverlayIcon(int index) = 0;
    virtual QIcon const& ConnectedIcon(Network::SIGNAL_LEVEL level) = 0;
    virtual int TrayConnectingAnimationPhasesCount() const = 0;
    virtual QIcon const& ConnectingIcon(int phase) = 0;
    virtual int TrayScanningAnimationPhasesCount() const = 0;
    virtual QIcon const& ScanningIcon(int phase) = 0;
    virtual QString CallCenterPhoneNumberText() const = 0;
    virtual QString SelfCareUrlValue() const = 0;
    virtual QString const& FlashRequiredHtml_EN() = 0;
    virtual QString const& FlashRequiredHtml_RU() = 0;
    virtual QString const& FlashDownloadProgressHtml_EN() = 0;
    virtual QString const& FlashDownloadProgressHtml_RU() = 0;
    virtual QString const& FlashDownloadCompleteHtml_EN() = 0;
    virtual QString const& FlashDownloadCompleteHtml_RU() = 0;
    virtual QString const& FlashDownloadErrorHtml_EN() = 0;
    virtual QString const& FlashDownloadErrorHtml_RU() = 0;
    virtual QString SkypeNumberText() const = 0;
};

} // namespace Localization
} // namespace Zorv
