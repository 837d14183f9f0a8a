#include "Plugins/Update/UpdateSkin/Localization/VltUpdateResourceManager.h"

#include "Basis/System/Assert.h"

namespace Zorv {
namespace Localization {

QScopedPointer<VltUpdateResourceManager> VltUpdateResourceManager::instance_;

VltUpdateResourceManager::VltUpdateResourceManager(LANGUAGE language) : UpdateResourceManager(language) {}

VltUpdateResourceManager::~VltUpdateResourceManager() = default;

void VltUpdateResourceManager::CreateInstance(LANGUAGE language)
{
    ALARM_IF_UNEQUAL(instance_.isNull(), true);
    // The old manager goes only once the new one is installed.
    QScopedPointer<VltUpdateResourceManager> previous(instance_.take());
    instance_.reset(new VltUpdateResourceManager(language));
}

VltUpdateResourceManager* VltUpdateResourceManager::GetInstance()
{
    ALARM_IF_UNEQUAL(!instance_.isNull(), true);
    return instance_.data();
}

void VltUpdateResourceManager::DeleteInstance()
{
    // Cleared first: nothing reaches a manager that is being destroyed.
    QScopedPointer<VltUpdateResourceManager> manager(instance_.take());
}

#define RESOURCE_CLASS VltUpdateResourceManager
#define RESOURCE_CATALOGUE "Plugins/Update/UpdateFrame/Localization/UpdateResourceCatalogue.inc"
#include "AgentFrame/Localization/ResourceCatalogueDefinitions.h"

} // namespace Localization
} // namespace Zorv
