#pragma once

#include "Plugins/Update/UpdateSkin/Localization/VltUpdateLocalizationManager.h"

namespace Zorv {
namespace Localization {

// The skin's manager for Russian: its properties share the Russian
// manager's texts, as it is built after it, and it puts the operator's
// Russian wording over the operator's English one.
class VltRussianUpdateLocalizationManager : public VltUpdateLocalizationManager
{
public:
    VltRussianUpdateLocalizationManager();
    ~VltRussianUpdateLocalizationManager() override;

#include "Plugins/Update/UpdateSkin/Localization/OperatorRussianTextMembers.inc"
};

} // namespace Localization
} // namespace Zorv
