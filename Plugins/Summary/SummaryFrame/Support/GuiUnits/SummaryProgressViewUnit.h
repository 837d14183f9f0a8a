#pragma once

#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryViewUnit.h"

namespace Zorv {
namespace Support {
namespace GuiUnits {

// "ProgressView": what the report is doing, an animation and Cancel. Takes
// the states 1 and 2; its actions "Actions.OnProgress" and
// "Actions.ResetProgress" step and restart the animation.
class SummaryProgressViewUnit : public SummaryViewUnit
{
public:
    explicit SummaryProgressViewUnit(QString const& id);

    void Init() override;
    bool SetSummaryState(SUMMARY_STATE state) override;

    virtual void SetProgessText(QString const& text) = 0;
    // Back to the animation's first phase.
    virtual void ResetProgress() = 0;
    // On by one phase.
    virtual void OnProgress() = 0;
};

} // namespace GuiUnits
} // namespace Support
} // namespace Zorv
