#pragma once

#include "Plugins/Summary/SummaryFrame/Support/GuiUnits/SummaryState.h"
#include "Widgetry/GuiUnits/GuiFactoryUnit.h"

#include <functional>

namespace Zorv {
namespace Support {
namespace GuiUnits {

class SummaryFormUnit;

// One of the summary form's stacked views below "App.SummaryForm.Views". A
// view that takes a state sets its text and makes itself the form's current
// view; the form runs the hooks around each switch.
class SummaryViewUnit : public Zorv::GuiUnits::GuiFactoryUnit
{
public:
    explicit SummaryViewUnit(QString const& id);

    // True when this view shows the state; here none.
    virtual bool SetSummaryState(SUMMARY_STATE state);
    virtual void OnActivated();
    virtual void OnDeactivated();
    virtual void OnActivating();
    virtual void OnDeactivating();

protected:
    // The form at "App.SummaryForm"; null, reported, when there is none there.
    static SummaryFormUnit* Form();
    // Gives "Controls.TextLabel" the key, hands its text to show and makes
    // this view the form's current one; false, reported, without the form.
    bool TakeState(QString const& key, std::function<void(QString const&)> const& show);
};

} // namespace GuiUnits
} // namespace Support
} // namespace Zorv
