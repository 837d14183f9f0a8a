#pragma once

#include "Plugins/Update/UpdateFrame/Update/GuiUnits/UpdateFormUnit.h"

namespace Zorv {
namespace Update {
namespace GUI {
class VltUpdateForm;
} // namespace GUI

namespace GuiUnits {

// "App.UpdateForm" as the skin draws it: the window takes each view into its
// placeholder the first time the view is shown. Hiding the window fires
// "Events.BeforeHiding", the close button "Controls.CloseButton.Events.Clicked".
class VltUpdateFormUnit : public UpdateFormUnit
{
public:
    explicit VltUpdateFormUnit(QString const& id);
    ~VltUpdateFormUnit() override;

    void ShowCloseButton(bool show) override;
    // The generic title, then the heading and the window title show it.
    bool SetUpdateResult(UPDATE_RESULT result) override;
    void updateLocalization() override;

protected:
    QWidget* CreateWidget() override;
    void InitWidget() override;
    void OnUnitActivating(UpdateViewUnit* view) override;

private:
    // The window once made, else null without a report.
    GUI::VltUpdateForm* Form();
    void ShowTitle();
};

} // namespace GuiUnits
} // namespace Update
} // namespace Zorv
