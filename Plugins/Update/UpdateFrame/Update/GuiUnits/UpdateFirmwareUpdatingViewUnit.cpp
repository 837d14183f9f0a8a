/*
 * Places the view's progress action and message texts, and lets the base class's TakeMessage match
 * results, set the texts and switch the form.
 */
#include "Plugins/Update/UpdateFrame/Update/GuiUnits/UpdateFirmwareUpdatingViewUnit.h"

#include "Plugins/Update/UpdateFrame/Update/GuiUnits/UpdateControlTexts.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

namespace Zorv {
namespace Update {
namespace GuiUnits {

using System::Delegate;
using Zorv::GuiUnits::GuiActionUnit;

UpdateFirmwareUpdatingViewUnit::UpdateFirmwareUpdatingViewUnit(QString const& id) : UpdateViewUnit(id) {}

void UpdateFirmwareUpdatingViewUnit::Init()
{
    UpdateViewUnit::Init();
    if (ALARM_IF(!HasNode()))
        return;
    // Bound through the virtual member, so the skin's animation runs.
    PlaceUnit(*GetNode(), "Actions",
              new GuiActionUnit("OnProgress", Delegate<void()>(this, &UpdateFirmwareUpdatingViewUnit::OnProgress)));
    // Needs the node test above, because AddMessageTexts uses the node untested.
    AddMessageTexts();
}

bool UpdateFirmwareUpdatingViewUnit::SetUpdateResult(UPDATE_RESULT result)
{
    // In the message table only UPDATE_RESULT_FirmwareInstalling names this view, so other results
    // give false and leave it as it was.
    return TakeMessage(result, QStringLiteral("FirmwareUpdatingView"),
                       [this](QString const& text, QString const& additional) { SetText(text, additional); });
}

} // namespace GuiUnits
} // namespace Update
} // namespace Zorv
