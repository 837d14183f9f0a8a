#include "FixAssist/Localization/ResourceManager.h"

#include "FixAssist/ProcessSingleton.h"
#include "FixAssist/TroubleshooterSettings.h"

namespace Zorv {
namespace Localization {

char const* const ResourceManager::FONT_FAMILY = "Verdana";
char const* const ResourceManager::FONT_FAMILY_ON_THIS_SYSTEM = "DejaVu Sans";

namespace {

// The skin's blue, of the buttons' texts and the active form alike.
QRgb const ButtonTextColor = 0xFF00ADEF;
QRgb const FormColorWhenInactive = 0xFF52BCEA;

ProcessSingleton<ResourceManager>& TheResourceManager()
{
    static ProcessSingleton<ResourceManager> instance;
    return instance;
}

} // namespace

ResourceManager::ResourceManager(LANGUAGE language) : ResourceManagerBase(language) {}

ResourceManager::~ResourceManager() = default;

ResourceManager* ResourceManager::GetInstance()
{
    return TheResourceManager().Get([] { return new ResourceManager(TroubleshooterSettings::GetLanguage()); });
}

void ResourceManager::DeleteInstance()
{
    TheResourceManager().Reset();
}

QString ResourceManager::ApplicationFontFamilyName()
{
    return QString::fromLatin1(FONT_FAMILY);
}

QPixmap& ResourceManager::CloseButtonPixmap_Normal()
{
    return LazyInitPixmap(closeButtonNormal_, ":/Resources/CloseButton_Normal.png");
}

QPixmap& ResourceManager::CloseButtonPixmap_Hover()
{
    return LazyInitPixmap(closeButtonHover_, ":/Resources/CloseButton_Hover.png");
}

QPixmap& ResourceManager::CloseButtonPixmap_Pressed()
{
    return LazyInitPixmap(closeButtonPressed_, ":/Resources/CloseButton_Pressed.png");
}

QPixmap& ResourceManager::LaunchButtonPixmap_Normal()
{
    return LazyInitPixmap(launchButtonNormal_, ":/Resources/LaunchButton_Normal.png");
}

QPixmap& ResourceManager::LaunchButtonPixmap_Hover()
{
    return LazyInitPixmap(launchButtonHover_, ":/Resources/LaunchButton_Hover.png");
}

QPixmap& ResourceManager::LaunchButtonPixmap_Pressed()
{
    return LazyInitPixmap(launchButtonPressed_, ":/Resources/LaunchButton_Pressed.png");
}

QIcon& ResourceManager::MainIcon()
{
    return LazyInitIcon(mainIcon_, ":/Resources/ApplicationIcon.VLT.ico");
}

QRgb ResourceManager::ButtonTextColorNormal() const
{
    return ButtonTextColor;
}

QRgb ResourceManager::ButtonTextColorHover() const
{
    return ButtonTextColor;
}

QRgb ResourceManager::ButtonTextColorPressed() const
{
    return ButtonTextColor;
}

QRgb ResourceManager::FormColorActive() const
{
    return ButtonTextColor;
}

QRgb ResourceManager::FormColorInactive() const
{
    return FormColorWhenInactive;
}

} // namespace Localization
} // namespace Zorv
