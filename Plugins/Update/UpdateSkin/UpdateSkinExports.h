#pragma once

#include "Plugins/Update/UpdateFrame/Localization/UpdateLocalizationManager.h"
#include "Plugins/Update/UpdateFrame/Localization/UpdateResourceManager.h"

// The update skin's six entry points, bound by name by libUpdateFrame's
// extensions manager. They hand on to the skin's two managers and add its units.
#define UPDATE_SKIN_EXPORT extern "C" __attribute__((visibility("default")))

// A manager that existed before is reported and replaced.
UPDATE_SKIN_EXPORT void CreateUpdateResourceManager(Zorv::Localization::LANGUAGE language);
UPDATE_SKIN_EXPORT Zorv::Localization::UpdateResourceManager* GetUpdateResourceManager();
// A language other than English or Russian is refused before anything is deleted.
UPDATE_SKIN_EXPORT void ResetUpdateLocalizationManager(Zorv::Localization::LANGUAGE language);
UPDATE_SKIN_EXPORT Zorv::Localization::UpdateLocalizationManager* GetUpdateLocalizationManager();
// Adds the update form and its four views to the GUI-units tree; no widget
// yet. Units that a repeated call makes and the tree refuses are deleted.
UPDATE_SKIN_EXPORT void InitializeUpdateExtension();
// The resource manager first, then the text managers; nothing when none exists.
UPDATE_SKIN_EXPORT void DeinitializeUpdateExtension();
