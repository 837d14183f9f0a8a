#pragma once

#include "Widgetry/Localization/LocalizationManagerBase.h"

namespace Zorv {
namespace Localization {

// The update plug-in's texts: one public property per key, defined with its
// English text, and the key's static Get<Key>Key and Get<Key>Value
// functions, generated from the skin's generic update table. The skin
// derives it and keeps the current manager; this library reaches it through
// the forwarders below.
class UpdateLocalizationManager : public LocalizationManagerBase
{
public:
    explicit UpdateLocalizationManager(LANGUAGE language);
    ~UpdateLocalizationManager() override;

    // Forwarded to the bound skin; without one they call nothing and give null.
    static void ResetInstance(LANGUAGE language);
    static UpdateLocalizationManager* GetInstance();

#include "Plugins/Update/UpdateFrame/Localization/GenericTextMembers.inc"
};

} // namespace Localization
} // namespace Zorv
