#pragma once

#include "Plugins/Messages/MessagesSkin/Localization/VltMessagesLocalizationManager.h"

namespace Zorv {
namespace Localization {

// The messages skin's own texts in Russian: redefinitions generated from
// the skin's Russian table.
class VltRussianMessagesLocalizationManager : public VltMessagesLocalizationManager
{
public:
    VltRussianMessagesLocalizationManager();
    ~VltRussianMessagesLocalizationManager() override;

#include "Plugins/Messages/MessagesSkin/Localization/OperatorRussianTextMembers.inc"
};

} // namespace Localization
} // namespace Zorv
