#pragma once

#include "Widgetry/GuiUnits/GuiActionUnit.h"

namespace Zorv {
namespace GuiUnits {

// A change handler under a properties unit's "Events.PropertyChanged": run
// with (name, new value) for its property, or for every property when the name is empty.
class GuiPropertyChangeUnit : public GuiActionUnit
{
public:
    GuiPropertyChangeUnit(GuiUnitBase const* owner, QString const& propertyName,
                          System::DynamicDelegate const& delegate);
    GuiPropertyChangeUnit(QString const& name, QString const& propertyName, System::DynamicDelegate const& delegate);

    QString const& GetPropertyName() const { return propertyName_; }

private:
    QString propertyName_;
};

} // namespace GuiUnits
} // namespace Zorv
