#pragma once

#include "Basis/System/Assert.h"
#include "Widgetry/GuiUnits/GuiUnitBase.h"
#include "Widgetry/GuiUnits/UnitInterfaces.h"
#include "Widgetry/Localization/Localizable.h"

#include <QPointer>
#include <QWidget>

namespace Zorv {
namespace GuiUnits {

// A unit that makes its widget on first use and makes it again once it was
// destroyed; "Events.Created" fires with each new widget.
class GuiFactoryUnit : public GuiUnitBase, public Widgetable, public Localization::Localizable
{
public:
    explicit GuiFactoryUnit(QString const& id);
    // Deletes a widget without parent; one with a parent goes with its parent.
    ~GuiFactoryUnit() override;

    QWidget* GetWidget() override;
    template <typename T>
    T* GetWidget()
    {
        T* t = dynamic_cast<T*>(GetWidget());
        ALARM_IF_UNEQUAL(t != NULL, true);
        return t;
    }
    bool IsWidgetCreated() const { return !widget_.isNull(); }

protected:
    virtual QWidget* CreateWidget() = 0;
    // Runs with each new widget, before "Events.Created".
    virtual void InitWidget();

private:
    QPointer<QWidget> widget_;
};

} // namespace GuiUnits
} // namespace Zorv
