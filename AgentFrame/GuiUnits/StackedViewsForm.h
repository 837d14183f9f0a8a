#pragma once

#include "Basis/System/Assert.h"
#include "Widgetry/GuiUnits/GuiFactoryUnit.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

#include <QWidget>

namespace Zorv {
namespace GuiUnits {

// A plug-in form whose views are units of the class View below its node
// "Views", one of them current: its name is the form's property
// "CurrentView" of the unit "Properties" below the form's node, which the
// form places. View offers OnActivating, OnActivated, OnDeactivating and
// OnDeactivated.
template <typename View>
class StackedViewsForm : public GuiFactoryUnit
{
public:
    explicit StackedViewsForm(QString const& id) : GuiFactoryUnit(id) {}

    // Deactivates and hides the current view, then shows and activates the
    // one of that name; an empty name shows none. The same name again runs
    // the hooks but neither hides nor shows.
    void SetCurrentView(QString const& name)
    {
        bool const same = name == currentView_;
        if (ALARM_IF(!HasNode()))
            return;
        if (!currentView_.isEmpty())
        {
            View* old = ViewNamed(currentView_);
            if (old == nullptr)
                return;
            OnUnitDeactivating(old);
            old->OnDeactivating();
            if (!same)
                old->GetWidget()->setVisible(false);
            old->OnDeactivated();
            OnUnitDeactivated(old);
        }
        currentView_ = name;
        if (auto* properties = (*GetNode())["Properties"].template GetUnit<GuiPropertiesUnit>())
            properties->template SetProperty<QString>("CurrentView", name);
        if (name.isEmpty())
            return;
        View* view = ViewNamed(name);
        if (view == nullptr)
            return;
        OnUnitActivating(view);
        view->OnActivating();
        if (!same)
            view->GetWidget()->setVisible(true);
        view->OnActivated();
        OnUnitActivated(view);
    }

protected:
    virtual void OnUnitActivating(View*) {}
    virtual void OnUnitActivated(View*) {}
    virtual void OnUnitDeactivating(View*) {}
    virtual void OnUnitDeactivated(View*) {}

private:
    // The view of that name below "Views"; null, reported, when there is none.
    View* ViewNamed(QString const& name) const
    {
        // Looked up without creating nodes for names that designate nothing.
        QSharedPointer<GuiUnitsTreeNode> const node = (*GetNode())["Views"].GetChildNodes().value(name);
        View* unit = node.isNull() ? nullptr : node->template GetUnit<View>();
        ALARM_IF(unit == NULL);
        return unit;
    }

    QString currentView_;
};

} // namespace GuiUnits
} // namespace Zorv
