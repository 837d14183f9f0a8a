#include "Widgetry/GuiUnits/GuiPropertyChangeUnit.h"

namespace Zorv {
namespace GuiUnits {

namespace {

QString JoinId(QString const& name, QString const& propertyName)
{
    return propertyName.isEmpty() ? name : name + "_" + propertyName;
}

} // namespace

GuiPropertyChangeUnit::GuiPropertyChangeUnit(GuiUnitBase const* owner, QString const& propertyName,
                                             System::DynamicDelegate const& delegate)
    : GuiPropertyChangeUnit(IdOf(owner), propertyName, delegate)
{
}

GuiPropertyChangeUnit::GuiPropertyChangeUnit(QString const& name, QString const& propertyName,
                                             System::DynamicDelegate const& delegate)
    : GuiActionUnit(JoinId(name, propertyName), delegate), propertyName_(propertyName)
{
}

} // namespace GuiUnits
} // namespace Zorv
