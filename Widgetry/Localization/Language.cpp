#include "Widgetry/Localization/Language.h"

#include "Basis/System/Assert.h"

#include <QLocale>

namespace Zorv {
namespace Localization {

namespace {

QStringList const LanguageNames{"en_US", "ru_RU"};

// The candidate a preferred localization matches: a full name, else its language alone.
QString MatchCandidate(QString preferred)
{
    preferred.replace('-', '_');
    for (QString const& name : LanguageNames)
    {
        if (preferred.compare(name, Qt::CaseInsensitive) == 0)
            return name;
    }
    QString const language = preferred.section('_', 0, 0);
    for (QString const& name : LanguageNames)
    {
        if (language.compare(name.left(2), Qt::CaseInsensitive) == 0)
            return name.left(2);
    }
    return QString();
}

} // namespace

QString LanguageHelper::GetLanguageName(LANGUAGE language)
{
    switch (language)
    {
    case LANGUAGE_English:
        return "en_US";
    case LANGUAGE_Russian:
        return "ru_RU";
    }
    UNEXPECTED_SWITCH_VALUE(language);
}

LANGUAGE LanguageHelper::GetDefaultLanguage()
{
    return ChooseLanguage(QLocale::system().uiLanguages());
}

LANGUAGE LanguageHelper::ChooseLanguage(QStringList const& preferred)
{
    for (QString const& candidate : preferred)
    {
        QString const match = MatchCandidate(candidate);
        if (match.isEmpty())
            continue;
        // A full name compares whole; a short one picks the first language it begins.
        for (int i = 0; i < LanguageNames.size(); ++i)
        {
            if (LanguageNames.at(i).startsWith(match, Qt::CaseInsensitive))
                return static_cast<LANGUAGE>(i + 1);
        }
    }
    return LANGUAGE_English;
}

} // namespace Localization
} // namespace Zorv
