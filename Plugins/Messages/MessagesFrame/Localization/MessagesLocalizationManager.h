#pragma once

#include "Widgetry/Localization/LocalizationManagerBase.h"

namespace Zorv {
namespace Localization {

// The messages plug-in's generic texts: one public property per key, defined
// with its English text, and the key's static Get<Key>Key and Get<Key>Value
// functions, generated from the skin's generic messages table. The skin's
// managers derive from it; this library reaches the skin's current manager
// through the forwarders.
class MessagesLocalizationManager : public LocalizationManagerBase
{
public:
    explicit MessagesLocalizationManager(LANGUAGE language);
    ~MessagesLocalizationManager() override;

    // Forwarded to the bound skin; without one they call nothing and give null.
    static void ResetInstance(LANGUAGE language);
    static MessagesLocalizationManager* GetInstance();

#include "Plugins/Messages/MessagesFrame/Localization/GenericTextMembers.inc"
};

} // namespace Localization
} // namespace Zorv
