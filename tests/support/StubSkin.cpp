// A stand-in for the operator skin, loaded by the real skin loader: it keeps a
// resource manager with empty values apart from the few the tests read, and
// notes every entry-point call. Built once with all six entry points and once
// without DeinitializeAgentExtension.
#include "AgentFrame/GuiExtensionsManager.h"
#include "AgentFrame/Localization/ResourceManager.h"
#include "tests/support/StubSkin.h"

#include <QScopedPointer>

using Zorv::Localization::LANGUAGE;
using Zorv::Localization::LocalizationManager;
using Zorv::Localization::ResourceManager;
using Zorv::Network::SIGNAL_LEVEL;

namespace {

// When the type is a reference, the value must be a member, or the reference would dangle. Const
// and non-const getters need separate macros, since override compiles only if the constness
// matches the base class.
#define STUB_VALUE(type, name, value) \
    type name() override { return value; }
#define STUB_CONST_VALUE(type, name, value) \
    type name() const override { return value; }
#define STUB_PIXMAP(name) \
    QPixmap const& name() override { return pixmap_; }
#define STUB_ICON(name) \
    QIcon const& name() override { return icon_; }
#define STUB_COLOR(name) STUB_CONST_VALUE(QRgb, name, 0)
// Pastes the stem into two names: STUB_SHADOW(Text) defines Text_ShadowOffset, an origin point,
// and Text_ShadowColor, which is 0.
#define STUB_SHADOW(stem) \
    STUB_CONST_VALUE(QPointF, stem##_ShadowOffset, QPointF()) STUB_CONST_VALUE(QRgb, stem##_ShadowColor, 0)

// Answers the whole resource interface from a handful of members. The style sheet, the font
// family, the two form colours and the flash pages carry values a test can recognise; the other
// getters give empty or zero ones.
class StubResourceManager : public ResourceManager
{
public:
    explicit StubResourceManager(LANGUAGE language)
        : ResourceManager(language), styleSheet_(Zorv::Testing::StubSkinStyleSheet),
          fontFamily_(Zorv::Testing::StubSkinFontFamily)
    {
        // Each page adds its English text and then its Russian one, so page n (from 0) sits at 2n
        // and 2n+1. FlashDownloadProgress is page 1: its English text
        // "<html>FlashDownloadProgress_EN</html>" is at 2 and the Russian one at 3. The Flash
        // getters below use these fixed indexes, so a change of order here must be made there too.
        for (char const* page : {"FlashRequired", "FlashDownloadProgress", "FlashDownloadComplete", "FlashDownloadError"})
        {
            flashPages_ << QString("<html>%1_EN</html>").arg(page) << QString("<html>%1_RU</html>").arg(page);
        }
    }

    QString const& AgentStyleSheet() override { return styleSheet_; }
    STUB_VALUE(QString const&, PexaUrlTextFormat, text_)
    STUB_VALUE(QString const&, PexaUrlCmdText, text_)
    STUB_VALUE(QString const&, SummaryTextFormat, text_)
    STUB_VALUE(QString const&, SummaryCmdText, text_)
    STUB_VALUE(QString, Form_LogoPixmap, QString())
    STUB_VALUE(QString, Form_LogoUrlFormat, QString())
    STUB_VALUE(QString, Form_LogoUrlFormatText, QString())
    QString const& ApplicationFontFamilyName() override { return fontFamily_; }
    STUB_PIXMAP(DefaultWindowPixmap)
    STUB_PIXMAP(CloseButtonPixmap_Normal)
    STUB_PIXMAP(CloseButtonPixmap_Hover)
    STUB_PIXMAP(CloseButtonPixmap_Pressed)
    STUB_COLOR(SmartButton_TextColorNormal)
    STUB_COLOR(SmartButton_TextColorHover)
    STUB_COLOR(SmartButton_TextColorPressed)
    STUB_COLOR(MainWindow_TextColor)
    STUB_COLOR(MainWindow_InactiveTextColor)
    STUB_COLOR(MainWindow_LinkTextColor)
    STUB_COLOR(InformationalWindow_TextColor)
    STUB_COLOR(InformationalWindow_DisabledTextColor)
    STUB_COLOR(ButtonTextColorNormal)
    STUB_COLOR(ButtonTextColorHover)
    STUB_COLOR(ButtonTextColorPressed)
    STUB_CONST_VALUE(QRgb, FormColorActive, Zorv::Testing::StubSkinFormColorActive)
    STUB_CONST_VALUE(QRgb, FormColorInactive, Zorv::Testing::StubSkinFormColorInactive)
    STUB_SHADOW(SmartButton)
    STUB_SHADOW(TitleLabel)
    STUB_SHADOW(AdditionalLabel)
    STUB_SHADOW(Text)
    QPixmap const& ConnectionPixmap(SIGNAL_LEVEL) override { return pixmap_; }
    // No phases at all, as for the two tray animations below. The frame getter still has to return
    // a reference, so it ignores the index and gives the shared pixmap.
    STUB_CONST_VALUE(int, FormProgressAnimationPhasesCount, 0)
    QPixmap const& FormProgressAnimationBitmap(int) override { return pixmap_; }
    STUB_PIXMAP(DefaultInternetTabContentPixmap)
    STUB_ICON(ConnectedWithLimitsIcon)
    STUB_ICON(MainIcon)
    STUB_ICON(ApplicationLaunchingIcon)
    STUB_ICON(DeviceAbsentIcon)
    STUB_ICON(ServiceStoppedIcon)
    STUB_ICON(ApplicationCorruptedIcon)
    STUB_ICON(PermissionDeniedIcon)
    STUB_ICON(SimStateIcon)
    STUB_ICON(SoftwareOffIcon)
    STUB_ICON(ConnectionFailIcon)
    STUB_ICON(ReadyToConnectIcon)
    STUB_ICON(WaitAutoconnectIcon)
    STUB_ICON(WifiIcon)
    STUB_ICON(NoNetworkIcon)
    STUB_ICON(GsmIcon)
    QIcon const& TrayOverlayIcon(int) override { return icon_; }
    // The signal level makes no difference: each one gets the same icon.
    QIcon const& ConnectedIcon(SIGNAL_LEVEL) override { return icon_; }
    STUB_CONST_VALUE(int, TrayConnectingAnimationPhasesCount, 0)
    QIcon const& ConnectingIcon(int) override { return icon_; }
    STUB_CONST_VALUE(int, TrayScanningAnimationPhasesCount, 0)
    QIcon const& ScanningIcon(int) override { return icon_; }
    STUB_CONST_VALUE(QString, CallCenterPhoneNumberText, QString())
    STUB_CONST_VALUE(QString, SelfCareUrlValue, QString())
    STUB_VALUE(QString const&, FlashRequiredHtml_EN, flashPages_[0])
    STUB_VALUE(QString const&, FlashRequiredHtml_RU, flashPages_[1])
    STUB_VALUE(QString const&, FlashDownloadProgressHtml_EN, flashPages_[2])
    STUB_VALUE(QString const&, FlashDownloadProgressHtml_RU, flashPages_[3])
    STUB_VALUE(QString const&, FlashDownloadCompleteHtml_EN, flashPages_[4])
    STUB_VALUE(QString const&, FlashDownloadCompleteHtml_RU, flashPages_[5])
    STUB_VALUE(QString const&, FlashDownloadErrorHtml_EN, flashPages_[6])
    STUB_VALUE(QString const&, FlashDownloadErrorHtml_RU, flashPages_[7])
    STUB_CONST_VALUE(QString, SkypeNumberText, QString())

private:
    QString styleSheet_;
    QString fontFamily_;
    // Filled only in the constructor with eight entries; the getters hand out references into it,
    // so it must not change afterwards.
    QStringList flashPages_;
    // Never assigned: it exists so that the getters returning a text by reference have something
    // lasting to refer to.
    QString text_;
    QPixmap pixmap_;
    QIcon icon_;
};

// Owns the manager that GetAgentResourceManager lends out; the journal is separate, so it survives
// the manager's replacement and removal.
QScopedPointer<StubResourceManager> resourceManager;
QStringList journal;

} // namespace

#define STUB_SKIN_EXPORT extern "C" __attribute__((visibility("default")))

STUB_SKIN_EXPORT void CreateAgentResourceManager(LANGUAGE language)
{
    journal << QString("CreateAgentResourceManager(%1)").arg(language);
    // The new manager is complete before the old one is deleted. Pointers and references taken
    // from the old one are invalid from then on, so callers must fetch the manager again after a
    // second call.
    resourceManager.reset(new StubResourceManager(language));
}

STUB_SKIN_EXPORT ResourceManager* GetAgentResourceManager()
{
    // Null before the first CreateAgentResourceManager and after DeinitializeAgentExtension.
    return resourceManager.data();
}

STUB_SKIN_EXPORT void ResetAgentLocalizationManager(LANGUAGE language)
{
    // Only the call is noted; there is nothing to reset, as GetAgentLocalizationManager has no
    // manager to give.
    journal << QString("ResetAgentLocalizationManager(%1)").arg(language);
}

// The stub has no texts.
STUB_SKIN_EXPORT LocalizationManager* GetAgentLocalizationManager()
{
    return nullptr;
}

STUB_SKIN_EXPORT void InitializeAgentExtension(QString const& storageFolder, bool developerExtras)
{
    // The flag is written as a number: the folder /tmp/x with true gives
    // "InitializeAgentExtension(/tmp/x,1)". Tests that compare journal lines depend on this form,
    // with no space after the comma.
    journal << QString("InitializeAgentExtension(%1,%2)").arg(storageFolder).arg(developerExtras);
}

#ifndef STUB_SKIN_FIVE_EXPORTS
// Left out when STUB_SKIN_FIVE_EXPORTS is defined, so that a lookup of this name fails. In that
// build the manager lives until the next create call or the library's unloading.
STUB_SKIN_EXPORT void DeinitializeAgentExtension()
{
    journal << "DeinitializeAgentExtension()";
    resourceManager.reset();
}
#endif

STUB_SKIN_EXPORT QStringList const* StubSkinJournal()
{
    // The caller must not delete the list or use it after the library is unloaded. Nothing here
    // empties it, so entries add up over all calls since loading.
    return &journal;
}
