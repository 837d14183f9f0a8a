#pragma once

#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryProgressViewUnit.h"

namespace Zorv {
namespace Support {
namespace GUI {
class VltSummaryProgressView;
} // namespace GUI

namespace GuiUnits {

// "App.SummaryForm.Views.ProgressView" as the skin draws it: the animation
// has no timer of its own, the summary core steps it. Cancel fires
// "Controls.CancelButton.Events.Clicked".
class VltSummaryProgressViewUnit : public SummaryProgressViewUnit
{
public:
    explicit VltSummaryProgressViewUnit(QString const& id);
    ~VltSummaryProgressViewUnit() override;

    void updateLocalization() override;
    void SetProgessText(QString const& text) override;
    void ResetProgress() override;
    void OnProgress() override;

protected:
    QWidget* CreateWidget() override;
    void InitWidget() override;

private:
    // The view once made, else null without a report.
    GUI::VltSummaryProgressView* View();
};

} // namespace GuiUnits
} // namespace Support
} // namespace Zorv
