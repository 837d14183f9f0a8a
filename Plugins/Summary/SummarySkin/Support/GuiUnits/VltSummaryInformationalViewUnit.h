#pragma once

#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryInformationalViewUnit.h"

namespace Zorv {
namespace Support {
namespace GUI {
class VltSummaryInformationalView;
} // namespace GUI

namespace GuiUnits {

// "App.SummaryForm.Views.InformationalView" as the skin draws it; its
// button fires "Controls.ShowSummaryButton.Events.Clicked".
class VltSummaryInformationalViewUnit : public SummaryInformationalViewUnit
{
public:
    explicit VltSummaryInformationalViewUnit(QString const& id);
    ~VltSummaryInformationalViewUnit() override;

    void updateLocalization() override;

protected:
    QWidget* CreateWidget() override;
    void InitWidget() override;
    void SetInformationalText(QString const& text) override;

private:
    // The view once made, else null without a report.
    GUI::VltSummaryInformationalView* View();
};

} // namespace GuiUnits
} // namespace Support
} // namespace Zorv
