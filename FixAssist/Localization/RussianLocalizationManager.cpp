#include "FixAssist/Localization/RussianLocalizationManager.h"

namespace Zorv {
namespace Localization {

RussianLocalizationManager::RussianLocalizationManager() : LocalizationManager(LANGUAGE_Russian) {}

RussianLocalizationManager::~RussianLocalizationManager() = default;

QString RussianLocalizationManager::GetLaunchButtonTextValue()
{
    return QString::fromUtf8("Запустить");
}

QString RussianLocalizationManager::GetMainWindow_CloseButtonToolTipValue()
{
    return QString::fromUtf8("Закрыть");
}

QString RussianLocalizationManager::GetMainWindow_TitileTextValue()
{
    return QString::fromUtf8("Устранение неполадок");
}

QString RussianLocalizationManager::GetMainWindow_MessageTextValue()
{
    return QString::fromUtf8("Пожалуйста выберите нужное действие из списка только по совету специалиста "
                             "Контактного центра. Не запускайте команды самостоятельно, это может сбить настройки "
                             "Вашего компьютера.");
}

} // namespace Localization
} // namespace Zorv
