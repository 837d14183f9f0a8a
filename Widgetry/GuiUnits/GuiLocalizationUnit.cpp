/*
 * Turns a key, with an optional argument, into display text at read time; with the argument 3, a
 * looked-up "%1 files" reads "3 files".
 */
#include "Widgetry/GuiUnits/GuiLocalizationUnit.h"

#include "Widgetry/Localization/LocalizationManagerBase.h"

namespace Zorv {
namespace GuiUnits {

GuiLocalizationUnit::GuiLocalizationUnit(QString const& id, QString const& key) : GuiUnitBase(id), key_(key) {}

void GuiLocalizationUnit::SetId(QString const& key)
{
    key_ = key;
    // An argument left from the previous key must not fill the new text.
    argument_ = QVariant();
}

QString GuiLocalizationUnit::GetText() const
{
    if (key_.isEmpty())
        return QString();
    QString const text = Localization::LocalizationManagerBase::LookupValue(key_);
    return argument_.isValid() ? text.arg(argument_.toString()) : text;
}

} // namespace GuiUnits
} // namespace Zorv
