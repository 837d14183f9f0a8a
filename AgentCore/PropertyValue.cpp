/*
 * Keeps a "none" figure out of the property set: with an empty value of -1, writing -1 removes the
 * property and writing 5 stores it.
 */
#include "AgentCore/PropertyValue.h"

#include "Basis/System/MathUtils.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"

namespace Zorv {

void SetPropertyValue(GuiUnits::GuiPropertiesUnit& properties, QString const& name, double value, double emptyValue)
{
    if (System::MathUtils::IsEqualFuzzy(value, emptyValue))
        properties.RemoveProperty(name);
    else
        properties.SetProperty(name, value);
}

} // namespace Zorv
