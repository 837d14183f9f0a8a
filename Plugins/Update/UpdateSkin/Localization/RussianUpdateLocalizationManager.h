#pragma once

#include "Plugins/Update/UpdateFrame/Localization/UpdateLocalizationManager.h"

namespace Zorv {
namespace Localization {

// The update texts in Russian: redefinitions generated from the Russian
// update table; the keys with an empty English text keep it.
class RussianUpdateLocalizationManager : public UpdateLocalizationManager
{
public:
    RussianUpdateLocalizationManager();
    ~RussianUpdateLocalizationManager() override;

#include "Plugins/Update/UpdateSkin/Localization/RussianTextMembers.inc"
};

} // namespace Localization
} // namespace Zorv
