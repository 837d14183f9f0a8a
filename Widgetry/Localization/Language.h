#pragma once

#include <QString>
#include <QStringList>

namespace Zorv {
namespace Localization {

// The user-interface language; no other value is valid.
enum LANGUAGE : int
{
    LANGUAGE_English = 1,
    LANGUAGE_Russian = 2
};

class LanguageHelper
{
public:
    // "en_US" or "ru_RU"; any other value reports and throws int 0.
    static QString GetLanguageName(LANGUAGE language);
    // The language the desktop prefers, English when it prefers neither.
    static LANGUAGE GetDefaultLanguage();
    // The first preference that names one of ours ("ru-RU", "ru_RU", "ru"), else English.
    static LANGUAGE ChooseLanguage(QStringList const& preferred);
};

} // namespace Localization
} // namespace Zorv
