#pragma once

#include "Basis/Update/UpdateResult.h"
#include "Widgetry/GuiUnits/GuiFactoryUnit.h"

#include <functional>

namespace Zorv {
namespace GuiUnits {
class GuiLocalizationUnit;
} // namespace GuiUnits

namespace Update {
namespace GuiUnits {

class UpdateFormUnit;

// One of the update form's stacked views below "App.UpdateForm.Views". A
// view that takes a result sets its texts and makes itself the form's
// current view; the form runs the hooks around each switch.
class UpdateViewUnit : public Zorv::GuiUnits::GuiFactoryUnit
{
public:
    explicit UpdateViewUnit(QString const& id);

    // True when this view shows the result; here none.
    virtual bool SetUpdateResult(UPDATE_RESULT result);
    virtual void OnActivating();
    virtual void OnActivated();
    virtual void OnDeactivating();
    virtual void OnDeactivated();

protected:
    using ShowTexts = std::function<void(QString const& text, QString const& additional)>;

    // The form at "App.UpdateForm"; null, reported, when there is none there.
    static UpdateFormUnit* Form();
    // The localization unit "Text" below the control's node; null, reported.
    Zorv::GuiUnits::GuiLocalizationUnit* ControlText(QString const& control) const;
    // Places the empty texts "Controls.TextLabel" and
    // "Controls.AdditionalTextLabel" of a message view.
    void AddMessageTexts();
    // When the result's message belongs to the view named view: sets both
    // texts' keys, hands their texts to show and makes the view current.
    bool TakeMessage(UPDATE_RESULT result, QString const& view, ShowTexts const& show);
};

} // namespace GuiUnits
} // namespace Update
} // namespace Zorv
