#pragma once

#include "AgentSkin/Localization/RussianLocalizationManager.h"

namespace Zorv {
namespace Testing {

// The generic text manager of a language, as the language switch builds it.
inline Localization::LocalizationManager* NewGenericTextManager(Localization::LANGUAGE language)
{
    if (language == Localization::LANGUAGE_Russian)
        return new Localization::RussianLocalizationManager();
    return new Localization::LocalizationManager(language);
}

} // namespace Testing
} // namespace Zorv
