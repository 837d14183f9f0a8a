/*
 * Shows a download's percentage. SetUpdateResult starts the view at zero and makes it current;
 * after that the action placed by Init feeds SetProgress, which stores the value and publishes it
 * to the bar and the text.
 */
#include "Plugins/Update/UpdateFrame/Update/GuiUnits/UpdateProgressViewUnit.h"

#include "Plugins/Update/UpdateFrame/Localization/UpdateLocalizationManager.h"
#include "Plugins/Update/UpdateFrame/Update/GuiUnits/UpdateFormUnit.h"
#include "Plugins/Update/UpdateFrame/Update/GuiUnits/UpdateControlTexts.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"
#include "Widgetry/GuiUnits/GuiLocalizationUnit.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

namespace Zorv {
namespace Update {
namespace GuiUnits {

using Localization::UpdateLocalizationManager;
using System::Delegate;
using namespace Zorv::GuiUnits;

UpdateProgressViewUnit::UpdateProgressViewUnit(QString const& id) : UpdateViewUnit(id), progress_(0) {}

void UpdateProgressViewUnit::Init()
{
    UpdateViewUnit::Init();
    if (ALARM_IF(!HasNode()))
        return;
    AddControlText(*GetNode(), "Controls.CancelButton", "Text",
                   UpdateLocalizationManager::GetUpdateWindow_CancelButtonTextKey());
    // SetProgress gives this unit its key together with the number.
    AddControlText(*GetNode(), "Controls.TextLabel", "Text", QString());
    PlaceUnit(*GetNode(), "Controls.ProgressBar", new GuiPropertiesUnit("Properties"));
    // Bound through the virtual member, so the skin's override runs.
    PlaceUnit(*GetNode(), "Actions",
              new GuiActionUnit("SetProgress", Delegate<void(int)>(this, &UpdateProgressViewUnit::SetProgress)));
}

bool UpdateProgressViewUnit::SetUpdateResult(UPDATE_RESULT result)
{
    UpdateFormUnit* form = Form();
    if (result != UPDATE_RESULT_UpdateDownloading && result != UPDATE_RESULT_FirmwareDownloading)
        return false;
    // Comes before the switch, so the view does not appear with the percentage of an earlier
    // download. The call is virtual and reaches the skin's override too.
    SetProgress(0);
    // A missing form skips only the switch; the result still counts as taken.
    if (form != nullptr)
        form->SetCurrentView(QStringLiteral("ProgressView"));
    // A firmware download cannot be stopped half-way.
    ShowCancelButton(result == UPDATE_RESULT_UpdateDownloading);
    return true;
}

void UpdateProgressViewUnit::SetProgress(int progress)
{
    if (ALARM_IF(!HasNode()))
        return;
    // Stored before the units are looked up, so GetProgress is right even if one of them is
    // missing. Without a node the old value stays.
    progress_ = progress;
    if (auto* bar = (*GetNode())["Controls.ProgressBar.Properties"].GetUnit<GuiPropertiesUnit>())
        bar->SetProperty<int>("Value", progress_);
    // The number is the argument of the format text: 42 sets the bar's "Value" to 42 and fills the
    // text with 42.
    if (GuiLocalizationUnit* text = ControlText("Controls.TextLabel"))
        text->SetId(UpdateLocalizationManager::GetUpdateWindow_DownloadingFormatKey(), progress_);
}

} // namespace GuiUnits
} // namespace Update
} // namespace Zorv
