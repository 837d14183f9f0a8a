#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryFormUnit.h"

#include "AgentFrame/Localization/LocalizationManager.h"
#include "Plugins/Summary/SummaryFrame/Localization/SummaryLocalizationManager.h"
#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryTextUnits.h"
#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryViewUnit.h"
#include "Widgetry/GuiUnits/GuiLocalizationUnit.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

namespace Zorv {
namespace Support {
namespace GuiUnits {

using Localization::LocalizationManager;
using Localization::SummaryLocalizationManager;
using namespace Zorv::GuiUnits;

SummaryFormUnit::SummaryFormUnit(QString const& id) : StackedViewsForm(id), kind_(SUMMARY_KIND_Notepad) {}

void SummaryFormUnit::Init()
{
    StackedViewsForm::Init();
    if (ALARM_IF(!HasNode()))
        return;
    GetNode()->AddChildUnit(new GuiPropertiesUnit("Properties"));
    // The close button's tooltip and text are both the generic "Close".
    QString const close = LocalizationManager::GetMainWindow_CloseButtonToolTipKey();
    (*GetNode())["Controls.CloseButton"].AddChildUnit(new GuiLocalizationUnit("ToolTip", close));
    AddControlText(*this, "Controls.TitleLabel", QString());
    AddControlText(*this, "Controls.CloseButton", close);
}

void SummaryFormUnit::SetSummaryKind(SUMMARY_KIND kind)
{
    kind_ = kind;
}

bool SummaryFormUnit::SetSummaryState(SUMMARY_STATE state)
{
    if (ALARM_IF(!HasNode()))
        return false;
    GuiLocalizationUnit* title = ControlText(*this, "Controls.TitleLabel");
    if (title == nullptr)
        return false;
    // Only a diagnostic report goes on to sending, so every other title is its.
    title->SetId(state == SUMMARY_STATE_Collecting && kind_ != SUMMARY_KIND_DiagnosticReport
                     ? SummaryLocalizationManager::GetSummaryWindow_SummaryTitleTextKey()
                     : SummaryLocalizationManager::GetSummaryWindow_DiagnosticSummaryTitleTextKey());
    SetTitleText(title->GetText());
    return true;
}

} // namespace GuiUnits
} // namespace Support
} // namespace Zorv
