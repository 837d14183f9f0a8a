/*
 * Gives the summary form's views their defaults, hooks that do nothing and a state setter that
 * refuses, and one shared way to show a state. TakeState writes the key into the view's
 * localization unit, lets the caller's function show the text and makes the view current last, so
 * the text is in place before the switch.
 */
#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryViewUnit.h"

#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryFormUnit.h"
#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryTextUnits.h"
#include "Widgetry/GuiUnits/GuiLocalizationUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

namespace Zorv {
namespace Support {
namespace GuiUnits {

using namespace Zorv::GuiUnits;

SummaryViewUnit::SummaryViewUnit(QString const& id) : GuiFactoryUnit(id) {}

bool SummaryViewUnit::SetSummaryState(SUMMARY_STATE)
{
    return false;
}

void SummaryViewUnit::OnActivated() {}

void SummaryViewUnit::OnDeactivated() {}

void SummaryViewUnit::OnActivating() {}

void SummaryViewUnit::OnDeactivating() {}

SummaryFormUnit* SummaryViewUnit::Form()
{
    SummaryFormUnit* form = GuiUnitsTree::Root()["App.SummaryForm"].GetUnit<SummaryFormUnit>();
    ALARM_IF(form == NULL);
    return form;
}

bool SummaryViewUnit::TakeState(QString const& key, std::function<void(QString const&)> const& show)
{
    SummaryFormUnit* form = Form();
    GuiLocalizationUnit* text = ControlText(*this, "Controls.TextLabel");
    // Both lookups come before the first change, so a missing form or text leaves the view's old
    // key and the form's current view alone.
    if (form == nullptr || text == nullptr)
        return false;
    text->SetId(key);
    // Read only after SetId, so that show receives the text of the new key.
    show(text->GetText());
    form->SetCurrentView(GetId());
    return true;
}

} // namespace GuiUnits
} // namespace Support
} // namespace Zorv
