#pragma once

#include "AgentFrame/Localization/LocalizationManager.h"
#include "AgentFrame/Localization/ResourceManager.h"

#include <QString>

// The skin's six entry points, bound by name by libAgentFrame's skin loader.
// They hand on to the skin's two managers and to the assembly of its units.
#define AGENT_SKIN_EXPORT extern "C" __attribute__((visibility("default")))

AGENT_SKIN_EXPORT void CreateAgentResourceManager(Zorv::Localization::LANGUAGE language);
AGENT_SKIN_EXPORT Zorv::Localization::ResourceManager* GetAgentResourceManager();
// A language other than English or Russian is refused before anything is deleted.
AGENT_SKIN_EXPORT void ResetAgentLocalizationManager(Zorv::Localization::LANGUAGE language);
AGENT_SKIN_EXPORT Zorv::Localization::LocalizationManager* GetAgentLocalizationManager();
// Sets up the web engine and adds the skin's units to the GUI-units tree;
// called once, after both managers exist and the tree has been created.
AGENT_SKIN_EXPORT void InitializeAgentExtension(QString const& storageFolder, bool developerExtras);
// The resource manager first, then the text manager; nothing when none exists.
AGENT_SKIN_EXPORT void DeinitializeAgentExtension();
