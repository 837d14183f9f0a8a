#pragma once

#include "Plugins/Summary/SummaryFrame/Localization/SummaryLocalizationManager.h"
#include "Plugins/Summary/SummaryFrame/Localization/SummaryResourceManager.h"

// The summary skin's six entry points, bound by name by libSummaryFrame's
// extensions manager. They hand on to the skin's two managers and add its units.
#define SUMMARY_SKIN_EXPORT extern "C" __attribute__((visibility("default")))

// A manager that existed before is reported and replaced.
SUMMARY_SKIN_EXPORT void CreateSummaryResourceManager(Zorv::Localization::LANGUAGE language);
SUMMARY_SKIN_EXPORT Zorv::Localization::SummaryResourceManager* GetSummaryResourceManager();
// A language other than English or Russian is refused before anything is deleted.
SUMMARY_SKIN_EXPORT void ResetSummaryLocalizationManager(Zorv::Localization::LANGUAGE language);
SUMMARY_SKIN_EXPORT Zorv::Localization::SummaryLocalizationManager* GetSummaryLocalizationManager();
// Adds the summary form and its three views to the GUI-units tree; no widget yet.
SUMMARY_SKIN_EXPORT void InitializeSummaryExtension();
// The resource manager first, then the text manager; nothing when none exists.
SUMMARY_SKIN_EXPORT void DeinitializeSummaryExtension();
