#pragma once

#include "AgentFrame/Support/SummaryKind.h"
#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryState.h"
#include "Widgetry/GuiUnits/GuiFactoryUnit.h"

namespace Zorv {
namespace Support {
namespace GuiUnits {

class SummaryViewUnit;

// "App.SummaryForm": the window of a summary's progress and outcome, with
// its views below "Views", one of them current (the property "CurrentView").
// The title follows the state and the summary kind; the skin shows it.
class SummaryFormUnit : public Zorv::GuiUnits::GuiFactoryUnit
{
public:
    explicit SummaryFormUnit(QString const& id);

    void Init() override;

    // Read for the collecting state only.
    void SetSummaryKind(SUMMARY_KIND kind);
    // Sets the title for the state; false without a node.
    virtual bool SetSummaryState(SUMMARY_STATE state);
    // Deactivates and hides the current view, then shows and activates the
    // one of that name below "Views"; an empty name shows none.
    void SetCurrentView(QString const& name);

protected:
    virtual void SetTitleText(QString const& text) = 0;
    virtual void OnUnitActivating(SummaryViewUnit* view);
    virtual void OnUnitActivated(SummaryViewUnit* view);
    virtual void OnUnitDeactivating(SummaryViewUnit* view);
    virtual void OnUnitDeactivated(SummaryViewUnit* view);

private:
    // The view of that name below "Views"; null, reported, when there is none.
    SummaryViewUnit* View(QString const& name) const;

    QString currentView_;
    SUMMARY_KIND kind_;
};

} // namespace GuiUnits
} // namespace Support
} // namespace Zorv
