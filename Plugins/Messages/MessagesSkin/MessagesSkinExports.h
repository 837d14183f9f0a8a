#pragma once

#include "Plugins/Messages/MessagesFrame/Localization/MessagesLocalizationManager.h"
#include "Plugins/Messages/MessagesFrame/Localization/MessagesResourceManager.h"

// The messages skin's six entry points, bound by name by libMessagesFrame's
// extensions manager. They hand on to the skin's two managers and add its units.
#define MESSAGES_SKIN_EXPORT extern "C" __attribute__((visibility("default")))

// A manager that existed before is reported and replaced.
MESSAGES_SKIN_EXPORT void CreateMessagesResourceManager(Zorv::Localization::LANGUAGE language);
MESSAGES_SKIN_EXPORT Zorv::Localization::MessagesResourceManager* GetMessagesResourceManager();
// A language other than English or Russian is refused before anything is deleted.
MESSAGES_SKIN_EXPORT void ResetMessagesLocalizationManager(Zorv::Localization::LANGUAGE language);
MESSAGES_SKIN_EXPORT Zorv::Localization::MessagesLocalizationManager* GetMessagesLocalizationManager();
// Adds the USSD, New SMS and Open SMS forms below "App" and the messages tab
// below "App.DetailedForm.Tabs"; no widget yet. Units of a repeated call that
// the tree refuses, since their places are taken, are deleted.
MESSAGES_SKIN_EXPORT void InitializeMessagesExtension();
// The resource manager first, then the text manager; nothing when none exists.
MESSAGES_SKIN_EXPORT void DeinitializeMessagesExtension();
