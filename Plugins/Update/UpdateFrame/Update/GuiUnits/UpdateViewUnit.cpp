/*
 * Holds what the form's views share: default hooks that do nothing, lookups of the form and of
 * text units, and TakeMessage, the common path from a result to a shown message. The message texts
 * must have been placed by AddMessageTexts before TakeMessage can find them.
 */
#include "Plugins/Update/UpdateFrame/Update/GuiUnits/UpdateViewUnit.h"

#include "Plugins/Update/UpdateFrame/Update/GuiUnits/UpdateFormUnit.h"
#include "Plugins/Update/UpdateFrame/Update/GuiUnits/UpdateMessages.h"
#include "Plugins/Update/UpdateFrame/Update/GuiUnits/UpdateControlTexts.h"
#include "Widgetry/GuiUnits/GuiLocalizationUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

namespace Zorv {
namespace Update {
namespace GuiUnits {

using namespace Zorv::GuiUnits;

UpdateViewUnit::UpdateViewUnit(QString const& id) : GuiFactoryUnit(id) {}

bool UpdateViewUnit::SetUpdateResult(UPDATE_RESULT)
{
    return false;
}

void UpdateViewUnit::OnActivating() {}

void UpdateViewUnit::OnActivated() {}

void UpdateViewUnit::OnDeactivating() {}

void UpdateViewUnit::OnDeactivated() {}

UpdateFormUnit* UpdateViewUnit::Form()
{
    // Looked up on each call, so no view keeps a pointer to the form.
    UpdateFormUnit* form = GuiUnitsTree::Root()["App.UpdateForm"].GetUnit<UpdateFormUnit>();
    ALARM_IF(form == NULL);
    return form;
}

GuiLocalizationUnit* UpdateViewUnit::ControlText(QString const& control) const
{
    // The node is not tested here; callers check HasNode first.
    GuiLocalizationUnit* text = (*GetNode())[control + ".Text"].GetUnit<GuiLocalizationUnit>();
    ALARM_IF(text == NULL);
    return text;
}

void UpdateViewUnit::AddMessageTexts()
{
    AddControlText(*GetNode(), "Controls.TextLabel", "Text", QString());
    AddControlText(*GetNode(), "Controls.AdditionalTextLabel", "Text", QString());
}

bool UpdateViewUnit::TakeMessage(UPDATE_RESULT result, QString const& view, ShowTexts const& show)
{
    UpdateFormUnit* form = Form();
    if (ALARM_IF(!HasNode()))
        return false;
    GuiLocalizationUnit* text = ControlText("Controls.TextLabel");
    GuiLocalizationUnit* additional = ControlText("Controls.AdditionalTextLabel");
    UpdateMessage message;
    // MessageOf runs first because the view's name is valid only after it succeeds. All tests come
    // before the first change, so a refused result alters neither texts nor current view.
    if (!MessageOf(result, message) || message.view != view || form == nullptr || text == nullptr ||
        additional == nullptr)
        return false;
    if (message.withProductName)
        text->SetId(message.textKey, QString(ProductName));
    else
        text->SetId(message.textKey);
    additional->SetId(message.additionalKey);
    // The texts are read after the new keys are set and shown before the switch, so the view comes
    // up with its new message.
    show(text->GetText(), additional->GetText());
    form->SetCurrentView(view);
    return true;
}

} // namespace GuiUnits
} // namespace Update
} // namespace Zorv
