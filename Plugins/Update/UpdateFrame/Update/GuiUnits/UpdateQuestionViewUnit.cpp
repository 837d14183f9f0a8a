/*
 * Places the button and message texts of the question view and leaves the handling of results to
 * the base class's TakeMessage.
 */
#include "Plugins/Update/UpdateFrame/Update/GuiUnits/UpdateQuestionViewUnit.h"

#include "Plugins/Update/UpdateFrame/Localization/UpdateLocalizationManager.h"
#include "Plugins/Update/UpdateFrame/Update/GuiUnits/UpdateControlTexts.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

namespace Zorv {
namespace Update {
namespace GuiUnits {

using Localization::UpdateLocalizationManager;

UpdateQuestionViewUnit::UpdateQuestionViewUnit(QString const& id) : UpdateViewUnit(id) {}

void UpdateQuestionViewUnit::Init()
{
    UpdateViewUnit::Init();
    if (ALARM_IF(!HasNode()))
        return;
    // The button texts are fixed here and stay the same for every question; only the message texts
    // follow the result.
    AddControlText(*GetNode(), "Controls.NoButton", "Text", UpdateLocalizationManager::GetUpdateWindow_NoButtonTextKey());
    AddControlText(*GetNode(), "Controls.YesButton", "Text",
                   UpdateLocalizationManager::GetUpdateWindow_YesButtonTextKey());
    AddMessageTexts();
}

bool UpdateQuestionViewUnit::SetUpdateResult(UPDATE_RESULT result)
{
    // The table gives this view three results: an available update, one ready to install and an
    // available firmware update. For others this returns false and the form's current view stays.
    return TakeMessage(result, QStringLiteral("QuestionView"),
                       [this](QString const& text, QString const& additional) { SetText(text, additional); });
}

} // namespace GuiUnits
} // namespace Update
} // namespace Zorv
