#pragma once

#include "FixAssist/Localization/LocalizationManager.h"

namespace Zorv {
namespace Localization {

// The Russian texts over the English manager; the form's hidden title stays English.
class RussianLocalizationManager : public LocalizationManager
{
public:
    RussianLocalizationManager();
    ~RussianLocalizationManager() override;

    static QString GetLaunchButtonTextValue();
    static QString GetMainWindow_CloseButtonToolTipValue();
    static QString GetMainWindow_TitileTextValue();
    static QString GetMainWindow_MessageTextValue();

private:
    LocalizationPropertyRedefiner<&LocalizationManager::GetLaunchButtonTextKey, &GetLaunchButtonTextValue> launch_;
    LocalizationPropertyRedefiner<&LocalizationManager::GetMainWindow_CloseButtonToolTipKey,
                                  &GetMainWindow_CloseButtonToolTipValue>
        close_;
    LocalizationPropertyRedefiner<&LocalizationManager::GetMainWindow_TitileTextKey, &GetMainWindow_TitileTextValue>
        title_;
    LocalizationPropertyRedefiner<&LocalizationManager::GetMainWindow_MessageTextKey, &GetMainWindow_MessageTextValue>
        message_;
};

} // namespace Localization
} // namespace Zorv
