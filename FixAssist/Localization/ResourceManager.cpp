#include "FixAssist/Localization/ResourceManager.h"

#include "FixAssist/ProcessSingleton.h"
#include "FixAssist/TroubleshooterSettings.h"

namespace Zorv {
namespace Localization {

char const* const ResourceManager::FONT_FAMILY = "Verdana";
char const* const ResourceManager::FONT_FAMILY_ON_THIS_SYSTEM = "DejaVu Sans";

ResourceManager::ResourceManager(LANGUAGE language) : ResourceManagerBase(language) {}

ResourceManager::~ResourceManager() = default;

ResourceManager* ResourceManager::GetInstance()
{
    static ProcessSingleton<ResourceManager> instance;
    return instance.Get([] { return new ResourceManager(TroubleshooterSettings::GetLanguage()); });
}

QString ResourceManager::ApplicationFontFamilyName()
{
    return QString::fromLatin1(FONT_FAMILY);
}

QIcon& ResourceManager::MainIcon()
{
    return LazyInitIcon(mainIcon_, ":/Resources/ApplicationIcon.VLT.ico");
}

} // namespace Localization
} // namespace Zorv
