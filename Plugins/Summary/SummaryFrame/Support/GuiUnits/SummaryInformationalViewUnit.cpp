#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryInformationalViewUnit.h"

#include "Plugins/Summary/SummaryFrame/Localization/SummaryLocalizationManager.h"
#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryTextUnits.h"

namespace Zorv {
namespace Support {
namespace GuiUnits {

using Localization::SummaryLocalizationManager;

SummaryInformationalViewUnit::SummaryInformationalViewUnit(QString const& id) : SummaryViewUnit(id) {}

void SummaryInformationalViewUnit::Init()
{
    SummaryViewUnit::Init();
    if (ALARM_IF(!HasNode()))
        return;
    AddControlText(*this, "Controls.TextLabel", QString());
    AddControlText(*this, "Controls.SummaryButton", SummaryLocalizationManager::GetSummaryWindow_ShowSummaryButtonTextKey());
}

bool SummaryInformationalViewUnit::SetSummaryState(SUMMARY_STATE state)
{
    if (ALARM_IF(!HasNode()))
        return false;
    QString key;
    if (state == SUMMARY_STATE_SendingFailed)
        key = SummaryLocalizationManager::GetSummaryWindow_SendingFailedTextKey();
    else if (state == SUMMARY_STATE_SendingCanceled)
        key = SummaryLocalizationManager::GetSummaryWindow_SendingCanceledTextKey();
    else
        return false;
    return TakeState(key, [this](QString const& text) { SetInformationalText(text); });
}

} // namespace GuiUnits
} // namespace Support
} // namespace Zorv
