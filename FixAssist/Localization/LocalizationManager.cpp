#include "FixAssist/Localization/LocalizationManager.h"

#include "FixAssist/Localization/RussianLocalizationManager.h"
#include "FixAssist/ProcessSingleton.h"
#include "FixAssist/TroubleshooterSettings.h"

namespace Zorv {
namespace Localization {

namespace {

ProcessSingleton<LocalizationManager>& TheLocalizationManager()
{
    static ProcessSingleton<LocalizationManager> instance;
    return instance;
}

} // namespace

LocalizationManager::LocalizationManager(LANGUAGE language) : LocalizationManagerBase(language) {}

LocalizationManager::~LocalizationManager() = default;

LocalizationManager* LocalizationManager::GetInstance()
{
    return TheLocalizationManager().Get([]() -> LocalizationManager* {
        if (TroubleshooterSettings::GetLanguage() == LANGUAGE_Russian)
            return new RussianLocalizationManager();
        return new LocalizationManager(LANGUAGE_English);
    });
}

void LocalizationManager::DeleteInstance()
{
    TheLocalizationManager().Reset();
}

QString LocalizationManager::Text(LocalizationProperty& property)
{
    QSharedPointer<LocalizationPropertyData> const& data = property.GetData();
    return data ? data->value : QString();
}

QString LocalizationManager::GetTroubleshootForm_TitleTextValue()
{
    return QStringLiteral("Troubleshooting Assistant");
}

QString LocalizationManager::GetLaunchButtonTextValue()
{
    return QStringLiteral("Launch");
}

QString LocalizationManager::GetMainWindow_CloseButtonToolTipValue()
{
    return QStringLiteral("Close");
}

QString LocalizationManager::GetMainWindow_TitileTextValue()
{
    return QStringLiteral("Troubleshooting Assistant");
}

QString LocalizationManager::GetMainWindow_MessageTextValue()
{
    return QStringLiteral("Please select the required action from the list only per Customer Care Expert advice. "
                          "Don't launch the commands by yourself as it may defect settings of your computer.");
}

} // namespace Localization
} // namespace Zorv
