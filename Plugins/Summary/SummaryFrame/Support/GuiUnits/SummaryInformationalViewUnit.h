#pragma once

#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryViewUnit.h"

namespace Zorv {
namespace Support {
namespace GuiUnits {

// "InformationalView": why sending failed or stopped, with a button that
// opens the collected report. Takes the states 3 and 4.
class SummaryInformationalViewUnit : public SummaryViewUnit
{
public:
    explicit SummaryInformationalViewUnit(QString const& id);

    void Init() override;
    bool SetSummaryState(SUMMARY_STATE state) override;

protected:
    virtual void SetInformationalText(QString const& text) = 0;
};

} // namespace GuiUnits
} // namespace Support
} // namespace Zorv
