#pragma once

#include "AgentFrame/GuiUnits/StackedViewsForm.h"
#include "AgentFrame/Support/SummaryKind.h"
#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryState.h"
#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryViewUnit.h"

namespace Zorv {
namespace Support {
namespace GuiUnits {

// "App.SummaryForm": the window of a summary's progress and outcome, with
// its views below "Views", one of them current (the property "CurrentView").
// The title follows the state and the summary kind; the skin shows it.
class SummaryFormUnit : public Zorv::GuiUnits::StackedViewsForm<SummaryViewUnit>
{
public:
    explicit SummaryFormUnit(QString const& id);

    void Init() override;

    // Read for the collecting state only.
    void SetSummaryKind(SUMMARY_KIND kind);
    // Sets the title for the state; false without a node.
    virtual bool SetSummaryState(SUMMARY_STATE state);

protected:
    virtual void SetTitleText(QString const& text) = 0;

private:
    SUMMARY_KIND kind_;
};

} // namespace GuiUnits
} // namespace Support
} // namespace Zorv
