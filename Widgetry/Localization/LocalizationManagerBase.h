#pragma once

#include "Widgetry/Localization/Language.h"
#include "Widgetry/Localization/LocalizationProperty.h"

namespace Zorv {
namespace Localization {

// The base of every library's text manager. The texts live in the process-wide
// registry of LocalizationProperty; the static operations act on all of it.
class LocalizationManagerBase
{
public:
    explicit LocalizationManagerBase(LANGUAGE language) : language_(language) {}
    virtual ~LocalizationManagerBase() = default;

    LANGUAGE GetLanguage() const { return language_; }

    // Overrides texts from an INI file ("Group_Name" is the key Name in the
    // section [Group], a key without "_" is in [General]). A missing file and
    // unknown keys change nothing and report nothing; a damaged file changes
    // nothing and gives one WARN line.
    static void LoadFromFile(QString const& path);
    // The installation's text-override file of a language, "<folder>/ru_RU.ini":
    // never the current directory, where anyone may have left such a file.
    static QString GetOverrideFilePath(LANGUAGE language);
    // Every text becomes null; keys, sharing and the key map stay.
    static void Reset();
    // The text of a defined key; EMPTY_STRING with a report otherwise.
    static QString LookupValue(QString const& key);

    static QString const EMPTY_STRING;

    // The work of the definer and redefiner templates below.
    static void DefineLastProperty(QString const& key, QString (*value)());
    static void RedefineProperty(QString const& key, QString (*value)());

private:
    LANGUAGE language_;
};

// An empty member declared right behind the property it defines: that
// property, the last one constructed, shares the data of an earlier property
// with the key, or gets new data with the text and enters the key map.
template <QString (*KeyGetter)(), QString (*ValueGetter)()>
class LocalizationPropertyDefiner
{
public:
    LocalizationPropertyDefiner() { LocalizationManagerBase::DefineLastProperty(KeyGetter(), ValueGetter); }
};

// An empty member of a derived manager: gives a key defined before it a new
// text, seen by every property sharing the key; an unknown key is reported.
template <QString (*KeyGetter)(), QString (*ValueGetter)()>
class LocalizationPropertyRedefiner
{
public:
    LocalizationPropertyRedefiner() { LocalizationManagerBase::RedefineProperty(KeyGetter(), ValueGetter); }
};

} // namespace Localization
} // namespace Zorv
