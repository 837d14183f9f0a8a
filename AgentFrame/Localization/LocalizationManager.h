#pragma once

#include "Basis/Network/LinkEnums.h"
#include "Widgetry/Localization/LocalizationManagerBase.h"

namespace Zorv {
namespace Localization {

// The agent's generic text manager: one public property per generic key,
// defined with its English text, and the key's static Get<Key>Key and
// Get<Key>Value functions, all generated from the English text table. The
// skin's text managers derive from it. Its constructor, destructor and
// virtual operations are the skin's; libAgentFrame provides only the two
// static accessors, which reach the skin's current manager.
class LocalizationManager : public LocalizationManagerBase
{
public:
    explicit LocalizationManager(LANGUAGE language);
    ~LocalizationManager() override;

    // Months count from 1; any other number gives an empty text.
    virtual QString GetMonthName(int month) const;
    // U+2014 in every language.
    virtual QString GetInvalidSignText();
    // Levels 0 to 5 (0 reads as 1); any other level reports and throws int 0.
    virtual QString StatusTooltip_SignalQualityText(Network::SIGNAL_LEVEL level) const;

    // The skin's current text manager; null while no skin is bound.
    static LocalizationManager* GetInstance();
    // Rebuilds the skin's text managers for the language.
    static void ResetInstance(LANGUAGE language);

#include "AgentFrame/Localization/GenericTextMembers.inc"
};

} // namespace Localization
} // namespace Zorv
