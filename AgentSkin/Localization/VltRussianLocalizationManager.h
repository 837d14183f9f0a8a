#pragma once

#include "AgentSkin/Localization/VltLocalizationManager.h"

namespace Zorv {
namespace Localization {

// The operator's texts in Russian: redefinitions, generated from the
// operator's Russian text table, of generic and operator keys.
class VltRussianLocalizationManager : public VltLocalizationManager
{
public:
    VltRussianLocalizationManager();
    ~VltRussianLocalizationManager() override;

#include "AgentSkin/Localization/OperatorRussianTextMembers.inc"
};

} // namespace Localization
} // namespace Zorv
