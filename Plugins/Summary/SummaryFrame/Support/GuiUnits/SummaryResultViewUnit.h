#pragma once

#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryViewUnit.h"

namespace Zorv {
namespace Support {
namespace GuiUnits {

// "ResultView": the report code the user quotes to Customer Care, or that
// sending succeeded. Takes the state 5; the code is set before it.
class SummaryResultViewUnit : public SummaryViewUnit
{
public:
    explicit SummaryResultViewUnit(QString const& id);

    void Init() override;
    bool SetSummaryState(SUMMARY_STATE state) override;

    // Sets the text for the code and publishes it as the property "Result"
    // (a null code removes it); switches no view. A skin's override calls
    // this first, then shows the text.
    virtual void SetResultCode(QString const& code);
};

} // namespace GuiUnits
} // namespace Support
} // namespace Zorv
