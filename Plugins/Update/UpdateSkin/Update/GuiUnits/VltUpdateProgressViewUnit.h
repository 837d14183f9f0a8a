#pragma once

#include "Plugins/Update/UpdateFrame/Update/GuiUnits/UpdateProgressViewUnit.h"

namespace Zorv {
namespace Update {
namespace GUI {
class VltUpdateFormProgressView;
} // namespace GUI

namespace GuiUnits {

// "App.UpdateForm.Views.ProgressView" as the skin draws it: Cancel fires
// "Controls.CancelButton.Events.Clicked".
class VltUpdateProgressViewUnit : public UpdateProgressViewUnit
{
public:
    explicit VltUpdateProgressViewUnit(QString const& id);
    ~VltUpdateProgressViewUnit() override;

    // The generic value and text, shown at once once the view exists; it
    // creates no view.
    void SetProgress(int progress) override;
    void ShowCancelButton(bool show) override;
    void OnActivated() override;
    void updateLocalization() override;

protected:
    QWidget* CreateWidget() override;
    void InitWidget() override;

private:
    // The view once made, else null without a report.
    GUI::VltUpdateFormProgressView* View();
    void UpdateProgress();
};

} // namespace GuiUnits
} // namespace Update
} // namespace Zorv
