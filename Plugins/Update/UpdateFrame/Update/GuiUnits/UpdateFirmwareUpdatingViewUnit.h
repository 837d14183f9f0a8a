#pragma once

#include "Plugins/Update/UpdateFrame/Update/GuiUnits/UpdateViewUnit.h"

namespace Zorv {
namespace Update {
namespace GuiUnits {

// "FirmwareUpdatingView": a message and an animation while the modem's
// firmware is installed; its action "Actions.OnProgress" steps the animation.
class UpdateFirmwareUpdatingViewUnit : public UpdateViewUnit
{
public:
    explicit UpdateFirmwareUpdatingViewUnit(QString const& id);

    void Init() override;
    bool SetUpdateResult(UPDATE_RESULT result) override;

    // Back to the animation's first phase.
    virtual void ResetProgress() = 0;
    // On by one phase.
    virtual void OnProgress() = 0;
    virtual void SetText(QString const& text, QString const& additional) = 0;
};

} // namespace GuiUnits
} // namespace Update
} // namespace Zorv
