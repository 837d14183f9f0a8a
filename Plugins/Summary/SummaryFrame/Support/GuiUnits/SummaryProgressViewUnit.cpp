#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryProgressViewUnit.h"

#include "Plugins/Summary/SummaryFrame/Localization/SummaryLocalizationManager.h"
#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryTextUnits.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"
#include "Widgetry/GuiUnits/GuiLocalizationUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

namespace Zorv {
namespace Support {
namespace GuiUnits {

using Localization::SummaryLocalizationManager;
using System::Delegate;
using namespace Zorv::GuiUnits;

SummaryProgressViewUnit::SummaryProgressViewUnit(QString const& id) : SummaryViewUnit(id) {}

void SummaryProgressViewUnit::Init()
{
    SummaryViewUnit::Init();
    if (ALARM_IF(!HasNode()))
        return;
    AddControlText(*this, "Controls.TextLabel", QString());
    AddControlText(*this, "Controls.CancelButton", SummaryLocalizationManager::GetSummaryWindow_CancelButtonTextKey());
    // Bound through the virtual members, so the skin's animation runs.
    GuiUnitsTreeNode& actions = (*GetNode())["Actions"];
    actions.AddChildUnit(new GuiActionUnit("OnProgress", Delegate<void()>(this, &SummaryProgressViewUnit::OnProgress)));
    actions.AddChildUnit(
        new GuiActionUnit("ResetProgress", Delegate<void()>(this, &SummaryProgressViewUnit::ResetProgress)));
}

bool SummaryProgressViewUnit::SetSummaryState(SUMMARY_STATE state)
{
    if (ALARM_IF(!HasNode()))
        return false;
    QString key;
    if (state == SUMMARY_STATE_Collecting)
        key = SummaryLocalizationManager::GetSummaryWindow_CollectingDataTextKey();
    else if (state == SUMMARY_STATE_Sending)
        key = SummaryLocalizationManager::GetSummaryWindow_SendingDataTextKey();
    else
        return false;
    return TakeState(key, [this](QString const& text) { SetProgessText(text); });
}

} // namespace GuiUnits
} // namespace Support
} // namespace Zorv
