#include "Plugins/Summary/SummarySkin/Localization/VltSummaryResourceManager.h"

#include "Basis/System/Assert.h"

namespace Zorv {
namespace Localization {

QScopedPointer<VltSummaryResourceManager> VltSummaryResourceManager::instance_;

VltSummaryResourceManager::VltSummaryResourceManager(LANGUAGE language) : SummaryResourceManager(language) {}

VltSummaryResourceManager::~VltSummaryResourceManager() = default;

void VltSummaryResourceManager::CreateInstance(LANGUAGE language)
{
    ALARM_IF_UNEQUAL(instance_.isNull(), true);
    // The old manager goes only once the new one is installed.
    QScopedPointer<VltSummaryResourceManager> previous(instance_.take());
    instance_.reset(new VltSummaryResourceManager(language));
}

VltSummaryResourceManager* VltSummaryResourceManager::GetInstance()
{
    ALARM_IF_UNEQUAL(!instance_.isNull(), true);
    return instance_.data();
}

void VltSummaryResourceManager::DeleteInstance()
{
    // Cleared first: nothing reaches a manager that is being destroyed.
    QScopedPointer<VltSummaryResourceManager> manager(instance_.take());
}

#define RESOURCE_CLASS VltSummaryResourceManager
#define RESOURCE_CATALOGUE "Plugins/Summary/SummarySkin/Localization/SummaryResourceCatalogue.inc"
#include "AgentFrame/Localization/ResourceCatalogueDefinitions.h"

} // namespace Localization
} // namespace Zorv
