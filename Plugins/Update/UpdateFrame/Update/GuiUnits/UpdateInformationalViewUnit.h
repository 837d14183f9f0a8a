#pragma once

#include "Plugins/Update/UpdateFrame/Update/GuiUnits/UpdateViewUnit.h"

namespace Zorv {
namespace Update {
namespace GuiUnits {

// "InformationalView": a message and an OK button, which shows for a
// succeeded firmware update only.
class UpdateInformationalViewUnit : public UpdateViewUnit
{
public:
    explicit UpdateInformationalViewUnit(QString const& id);

    void Init() override;
    bool SetUpdateResult(UPDATE_RESULT result) override;
    void OnActivated() override;

    virtual void ShowButton(bool show) = 0;
    virtual void SetText(QString const& text, QString const& additional) = 0;
};

} // namespace GuiUnits
} // namespace Update
} // namespace Zorv
