/*
 * Defines a small set of fixed English texts for the agent's message boxes, each a property paired
 * with a definer that takes the addresses of a key function and a value function. A test can call
 * the same static functions for the text it expects, so the text defined and the text compared
 * come from one place.
 */
#pragma once

#include "Widgetry/Localization/LocalizationManagerBase.h"
#include "Widgetry/Localization/LocalizationProperty.h"

namespace Zorv {
namespace Testing {

// The texts of the agent's own message boxes, defined while an object lives.
class MessageBoxTexts : public Localization::LocalizationManagerBase
{
public:
    MessageBoxTexts() : LocalizationManagerBase(Localization::LANGUAGE_English) {}

    static QString OkKey() { return "MessageBox_OkButtonText"; }
    static QString OkValue() { return "OK"; }
    static QString YesKey() { return "MessageBox_YesButtonText"; }
    static QString YesValue() { return "Yes"; }
    static QString NoKey() { return "MessageBox_NoButtonText"; }
    static QString NoValue() { return "No"; }
    static QString RestartKey() { return "FlashPlayerInstalledMessageText"; }
    static QString RestartValue() { return "Restart now?"; }

    // The definers take functions because a QString can't be a template argument; a new text needs
    // its key, value, property and definer.
    Localization::LocalizationProperty Ok;
    Localization::LocalizationPropertyDefiner<&OkKey, &OkValue> OkDefiner;
    Localization::LocalizationProperty Yes;
    Localization::LocalizationPropertyDefiner<&YesKey, &YesValue> YesDefiner;
    Localization::LocalizationProperty No;
    Localization::LocalizationPropertyDefiner<&NoKey, &NoValue> NoDefiner;
    Localization::LocalizationProperty Restart;
    Localization::LocalizationPropertyDefiner<&RestartKey, &RestartValue> RestartDefiner;
};

} // namespace Testing
} // namespace Zorv
