/*
 * Stores named values and tells the handlers under "Events.PropertyChanged" when one changes. A
 * set compares, stores, then notifies, so a handler that reads the property finds the new value.
 */
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"

#include "Basis/Network/NetworkTechnology.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiPropertyChangeUnit.h"
#include "Widgetry/GuiUnits/GuiScriptableUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

#include <QMetaType>

namespace Zorv {
namespace GuiUnits {

namespace {

// Without comparators Qt compares user types by their bytes.
void RegisterComparators()
{
    // The static initialiser runs once, however many units are made; Qt refuses a second
    // registration for the same type.
    static bool const registered = QMetaType::registerComparators<Network::NETWORK_TECHNOLOGIES>();
    Q_UNUSED(registered);
}

// The property a handler is for; empty for every property.
QString HandledPropertyName(GuiUnitBase const* unit)
{
    if (auto const* change = dynamic_cast<GuiPropertyChangeUnit const*>(unit))
        return change->GetPropertyName();
    if (auto const* scriptable = dynamic_cast<GuiScriptableUnit const*>(unit))
    {
        QScriptValue const name = scriptable->GetPropertyScriptable("propertyName");
        return name.isString() ? name.toString() : QString();
    }
    return QString();
}

} // namespace

GuiPropertiesUnit::GuiPropertiesUnit(QString const& id) : GuiUnitBase(id)
{
    RegisterComparators();
}

void GuiPropertiesUnit::SetPropertyVariant(QString const& name, QVariant const& value)
{
    if (value.isNull())
    {
        // Removal notifies even when the name was not stored; handlers get the null value.
        properties_.remove(name);
    }
    else
    {
        auto const stored = properties_.constFind(name);
        // Types are compared too because QVariant may convert before comparing: int 1 and the text
        // "1" could pass as equal. This must come before the insert, after which the value would
        // match itself.
        bool const same =
            stored != properties_.constEnd() && stored->userType() == value.userType() && *stored == value;
        properties_.insert(name, value);
        if (same)
            return;
    }
    NotifyChange(name, value);
}

void GuiPropertiesUnit::NotifyChange(QString const& name, QVariant const& value)
{
    if (!HasNode())
        return;
    QList<QSharedPointer<GuiUnitBase>> named;
    QList<QSharedPointer<GuiUnitBase>> general;
    // The shares keep the units alive while handlers run, and both lists are complete before the
    // first call, so a handler that changes the node's children does not alter this round.
    for (QSharedPointer<GuiUnitBase> const& unit : (*GetNode())["Events.PropertyChanged"].GetChildUnitShares())
    {
        QString const handled = HandledPropertyName(unit.data());
        if (handled.isEmpty())
            general << unit;
        else if (handled == name)
            named << unit;
    }
    QList<QVariant> const args{name, value};
    // For "Width", handlers named "Width" run first, then the unnamed ones; one for "Height" is
    // not called.
    for (QSharedPointer<GuiUnitBase> const& unit : named + general)
    {
        if (auto* handler = dynamic_cast<Executable*>(unit.data()))
            Executable::RunGuarded(unit.data(), [&] { handler->ExecuteVariant(args); });
    }
}

} // namespace GuiUnits
} // namespace Zorv
