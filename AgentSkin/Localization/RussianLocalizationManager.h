#pragma once

#include "AgentFrame/Localization/LocalizationManager.h"

namespace Zorv {
namespace Localization {

// The generic texts in Russian: a generic manager for Russian whose members,
// generated from the Russian text table, redefine the keys that have a
// Russian text; the others keep their English texts.
class RussianLocalizationManager : public LocalizationManager
{
public:
    RussianLocalizationManager();
    ~RussianLocalizationManager() override;

#include "AgentSkin/Localization/RussianTextMembers.inc"
};

} // namespace Localization
} // namespace Zorv
