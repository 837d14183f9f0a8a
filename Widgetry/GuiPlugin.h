#pragma once

#include "Widgetry/Localization/Language.h"

namespace Zorv {

// The base of the agent's GUI plug-ins; every operation does nothing by default.
class GuiPlugin
{
public:
    virtual ~GuiPlugin() = default;
    virtual void Initialize() {}
    virtual void Deinitialize() {}
    virtual void ChangeLanguage(Localization::LANGUAGE language) { (void)language; }
};

} // namespace Zorv
