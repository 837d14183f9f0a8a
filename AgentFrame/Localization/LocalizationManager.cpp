// The forwarders to the skin; the managers themselves are the skin's.
#include "AgentFrame/Localization/LocalizationManager.h"

#include "AgentFrame/GuiExtensionsManager.h"

namespace Zorv {
namespace Localization {

LocalizationManager* LocalizationManager::GetInstance()
{
    GuiExtensionsManager* skin = GuiExtensionsManager::GetBoundInstance("LocalizationManager::GetInstance");
    return skin != nullptr ? skin->GetAgentLocalizationManager() : nullptr;
}

void LocalizationManager::ResetInstance(LANGUAGE language)
{
    if (GuiExtensionsManager* skin = GuiExtensionsManager::GetBoundInstance("LocalizationManager::ResetInstance"))
        skin->ResetAgentLocalizationManager(language);
}

} // namespace Localization
} // namespace Zorv
