#pragma once

#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryResultViewUnit.h"

namespace Zorv {
namespace Support {
namespace GUI {
class VltSummaryResultView;
} // namespace GUI

namespace GuiUnits {

// "App.SummaryForm.Views.ResultView" as the skin draws it.
class VltSummaryResultViewUnit : public SummaryResultViewUnit
{
public:
    explicit VltSummaryResultViewUnit(QString const& id);
    ~VltSummaryResultViewUnit() override;

    void updateLocalization() override;
    // The base's text and property, then the text shown.
    void SetResultCode(QString const& code) override;

protected:
    QWidget* CreateWidget() override;
    void InitWidget() override;

private:
    // The view once made, else null without a report.
    GUI::VltSummaryResultView* View();
};

} // namespace GuiUnits
} // namespace Support
} // namespace Zorv
