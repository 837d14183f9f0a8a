// The forwarders to the skin; the getters themselves are the skin's.
#include "AgentFrame/Localization/ResourceManager.h"

#include "AgentFrame/GuiExtensionsManager.h"

namespace Zorv {
namespace Localization {

void ResourceManager::CreateInstance(LANGUAGE language)
{
    if (GuiExtensionsManager* skin = GuiExtensionsManager::GetBoundInstance("ResourceManager::CreateInstance"))
        skin->CreateAgentResourceManager(language);
}

ResourceManager* ResourceManager::GetInstance()
{
    GuiExtensionsManager* skin = GuiExtensionsManager::GetBoundInstance("ResourceManager::GetInstance");
    return skin != nullptr ? skin->GetAgentResourceManager() : nullptr;
}

} // namespace Localization
} // namespace Zorv
