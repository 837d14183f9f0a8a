#include "AgentSkin/AgentSkinExports.h"

#include "AgentSkin/Localization/VltLocalizationManager.h"
#include "AgentSkin/Localization/VltResourceManager.h"

using Zorv::Localization::LANGUAGE;
using Zorv::Localization::VltLocalizationManager;
using Zorv::Localization::VltResourceManager;

void CreateAgentResourceManager(LANGUAGE language)
{
    VltResourceManager::CreateInstance(language);
}

Zorv::Localization::ResourceManager* GetAgentResourceManager()
{
    return VltResourceManager::GetInstance();
}

void ResetAgentLocalizationManager(LANGUAGE language)
{
    VltLocalizationManager::ResetInstance(language);
}

Zorv::Localization::LocalizationManager* GetAgentLocalizationManager()
{
    return VltLocalizationManager::GetInstance();
}

void DeinitializeAgentExtension()
{
    VltResourceManager::DeleteInstance();
    VltLocalizationManager::DeleteInstance();
}
