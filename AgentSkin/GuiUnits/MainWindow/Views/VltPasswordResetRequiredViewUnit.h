#pragma once

#include "AgentSkin/GUI/DetailedMainWindow/Views/SimCodeViews.h"
#include "AgentSkin/GuiUnits/MainWindow/Views/ViewDressing.h"

namespace Zorv {
namespace GuiUnits {
namespace MainWindow {
namespace Views {

// The PIN is blocked: "Enter PUK" opens the PIN reset form while PUK tries
// remain (or the device gave no count); with none left, the call centre.
class VltPasswordResetRequiredViewUnit
    : public TypedViewUnit<GUI::DetailedMainWindow::Views::VltDetailedPasswordResetRequiredView>
{
public:
    using TypedViewUnit::TypedViewUnit;

    void Init() override;
    void updateLocalization() override;
    void PukTriesRemained_Changed(QString const& propertyName, int tries);
    void EnterButton_Clicked();

protected:
    void InitWidget() override;
};

} // namespace Views
} // namespace MainWindow
} // namespace GuiUnits
} // namespace Zorv
