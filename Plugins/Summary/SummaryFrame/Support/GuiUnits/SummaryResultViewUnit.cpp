#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryResultViewUnit.h"

#include "Plugins/Summary/SummaryFrame/Localization/SummaryLocalizationManager.h"
#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryFormUnit.h"
#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryTextUnits.h"
#include "Widgetry/GuiUnits/GuiLocalizationUnit.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

namespace Zorv {
namespace Support {
namespace GuiUnits {

using Localization::SummaryLocalizationManager;
using namespace Zorv::GuiUnits;

SummaryResultViewUnit::SummaryResultViewUnit(QString const& id) : SummaryViewUnit(id) {}

void SummaryResultViewUnit::Init()
{
    SummaryViewUnit::Init();
    if (ALARM_IF(!HasNode()))
        return;
    GetNode()->AddChildUnit(new GuiPropertiesUnit("Properties"));
    AddControlText(*this, "Controls.TextLabel", QString());
}

bool SummaryResultViewUnit::SetSummaryState(SUMMARY_STATE state)
{
    if (state != SUMMARY_STATE_SendingResult)
        return false;
    SummaryFormUnit* form = Form();
    if (form == nullptr)
        return false;
    form->SetCurrentView(GetId());
    return true;
}

void SummaryResultViewUnit::SetResultCode(QString const& code)
{
    if (ALARM_IF(!HasNode()))
        return;
    if (GuiLocalizationUnit* text = ControlText(*this, "Controls.TextLabel"))
    {
        if (code.isEmpty())
            text->SetId(SummaryLocalizationManager::GetSummaryWindow_SendingSucceededTextKey());
        else
            text->SetId(SummaryLocalizationManager::GetSummaryWindow_SummaryCodeFormatKey(), code);
    }
    if (auto* properties = (*GetNode())["Properties"].GetUnit<GuiPropertiesUnit>())
        properties->SetProperty<QString>("Result", code);
}

} // namespace GuiUnits
} // namespace Support
} // namespace Zorv
