#include "Plugins/Summary/SummaryFrame/Localization/SummaryResourceManager.h"

#include "AgentFrame/Localization/ResourceManager.h"
#include "Basis/System/Assert.h"

namespace Zorv {
namespace Localization {

QString const& SummaryResourceManager::DetailedReportFileContent()
{
    return LazyInitText(detailedReportFileContent_, QStringLiteral(":/Resources/detailed_report.sh"));
}

int SummaryResourceManager::SummaryFormProgressAnimationPhasesCount() const
{
    ResourceManager* agent = ResourceManager::GetInstance();
    return ALARM_IF(agent == NULL) ? 0 : agent->FormProgressAnimationPhasesCount();
}

QPixmap const& SummaryResourceManager::SummaryFormProgressAnimationBitmap(int phase)
{
    ResourceManager* agent = ResourceManager::GetInstance();
    return ALARM_IF(agent == NULL) ? noFrame_ : agent->FormProgressAnimationBitmap(phase);
}

} // namespace Localization
} // namespace Zorv
