#pragma once

#include "Widgetry/Localization/LocalizationManagerBase.h"

namespace Zorv {
namespace Localization {

// The update skin's texts: the skin derives it and keeps the current manager;
// this library reaches it through the forwarders below. Its keys come with
// the update skin.
class UpdateLocalizationManager : public LocalizationManagerBase
{
public:
    explicit UpdateLocalizationManager(LANGUAGE language);
    ~UpdateLocalizationManager() override;

    // Forwarded to the bound skin; without one they call nothing and give null.
    static void ResetInstance(LANGUAGE language);
    static UpdateLocalizationManager* GetInstance();
};

} // namespace Localization
} // namespace Zorv
