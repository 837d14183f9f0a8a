#include "Plugins/Messages/MessagesSkin/Localization/VltMessagesResourceManager.h"

#include "Basis/System/Assert.h"

namespace Zorv {
namespace Localization {

QScopedPointer<VltMessagesResourceManager> VltMessagesResourceManager::instance_;

VltMessagesResourceManager::VltMessagesResourceManager(LANGUAGE language) : MessagesResourceManager(language) {}

VltMessagesResourceManager::~VltMessagesResourceManager() = default;

void VltMessagesResourceManager::CreateInstance(LANGUAGE language)
{
    ALARM_IF_UNEQUAL(instance_.isNull(), true);
    // The old manager goes only once the new one is installed.
    QScopedPointer<VltMessagesResourceManager> previous(instance_.take());
    instance_.reset(new VltMessagesResourceManager(language));
}

VltMessagesResourceManager* VltMessagesResourceManager::GetInstance()
{
    ALARM_IF_UNEQUAL(!instance_.isNull(), true);
    return instance_.data();
}

void VltMessagesResourceManager::DeleteInstance()
{
    // Cleared first: nothing reaches a manager that is being destroyed.
    QScopedPointer<VltMessagesResourceManager> manager(instance_.take());
}

#define RESOURCE_CLASS VltMessagesResourceManager
#define RESOURCE_CATALOGUE "Plugins/Messages/MessagesSkin/Localization/MessagesBorrowedPictures.inc"
#include "AgentFrame/Localization/ResourceCatalogueDefinitions.h"

#define RESOURCE_CLASS VltMessagesResourceManager
#define RESOURCE_CATALOGUE "Plugins/Messages/MessagesSkin/Localization/MessagesResourceCatalogue.inc"
#include "AgentFrame/Localization/ResourceCatalogueDefinitions.h"

} // namespace Localization
} // namespace Zorv
