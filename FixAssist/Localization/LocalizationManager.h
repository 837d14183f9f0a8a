#pragma once

#include "Widgetry/Localization/LocalizationManagerBase.h"

namespace Zorv {
namespace Localization {

// FixAssist's five texts, defined in English in the process-wide registry;
// the Russian manager redefines four of them. Compiled in: no text file is read.
class LocalizationManager : public LocalizationManagerBase
{
public:
    explicit LocalizationManager(LANGUAGE language);
    ~LocalizationManager() override;

    // Made on the first call for the settings' language, then kept.
    static LocalizationManager* GetInstance();
    // The next GetInstance reads the settings' language again.
    static void DeleteInstance();

#define ZORV_FIXASSIST_TEXT(key)                                                                                       \
    static QString Get##key##Key() { return QStringLiteral(#key); }                                                    \
    static QString Get##key##Value();                                                                                  \
    LocalizationProperty key;                                                                                          \
    LocalizationPropertyDefiner<&Get##key##Key, &Get##key##Value> key##_Definer;

    ZORV_FIXASSIST_TEXT(TroubleshootForm_TitleText)
    ZORV_FIXASSIST_TEXT(LaunchButtonText)
    ZORV_FIXASSIST_TEXT(MainWindow_CloseButtonToolTip)
    ZORV_FIXASSIST_TEXT(MainWindow_TitileText)
    ZORV_FIXASSIST_TEXT(MainWindow_MessageText)
#undef ZORV_FIXASSIST_TEXT

    // The current text of a property.
    static QString Text(LocalizationProperty& property);
};

} // namespace Localization
} // namespace Zorv
