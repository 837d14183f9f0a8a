/*
 * Stores and finds the localization units that hold the texts of a unit's controls. Both functions
 * go through the unit's own tree node without checking it, so the unit must be attached first.
 */
#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryTextUnits.h"

#include "Basis/System/Assert.h"
#include "Widgetry/GuiUnits/GuiLocalizationUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

namespace Zorv {
namespace Support {
namespace GuiUnits {

using namespace Zorv::GuiUnits;

void AddControlText(GuiUnitBase const& unit, QString const& control, QString const& key)
{
    (*unit.GetNode())[control].AddChildUnit(new GuiLocalizationUnit("Text", key));
}

GuiLocalizationUnit* ControlText(GuiUnitBase const& unit, QString const& control)
{
    // The path is relative to the unit's node: "Controls.TextLabel" is looked up as
    // "Controls.TextLabel.Text".
    GuiLocalizationUnit* text = (*unit.GetNode())[control + ".Text"].GetUnit<GuiLocalizationUnit>();
    ALARM_IF(text == NULL);
    return text;
}

} // namespace GuiUnits
} // namespace Support
} // namespace Zorv
