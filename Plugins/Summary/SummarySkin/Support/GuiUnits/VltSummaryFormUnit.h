#pragma once

#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryFormUnit.h"

namespace Zorv {
namespace Support {
namespace GUI {
class VltSummaryForm;
} // namespace GUI

namespace GuiUnits {

// "App.SummaryForm" as the skin draws it: the window takes each view into
// its placeholder the first time the view is shown. Hiding the window fires
// "Events.BeforeHiding", the close button "Controls.CloseButton.Events.Clicked".
class VltSummaryFormUnit : public SummaryFormUnit
{
public:
    explicit VltSummaryFormUnit(QString const& id);
    ~VltSummaryFormUnit() override;

    void updateLocalization() override;

protected:
    QWidget* CreateWidget() override;
    void InitWidget() override;
    // The heading and the window title.
    void SetTitleText(QString const& text) override;
    void OnUnitActivating(SummaryViewUnit* view) override;

private:
    // The window once made, else null without a report.
    GUI::VltSummaryForm* Form();
};

} // namespace GuiUnits
} // namespace Support
} // namespace Zorv
