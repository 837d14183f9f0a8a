/*
 * Makes a widget on demand and announces it: creation, derived set-up, registration with the test
 * manager, then the event. The guarded pointer turns null when the widget is destroyed elsewhere,
 * which makes the next GetWidget build another.
 */
#include "Widgetry/GuiUnits/GuiFactoryUnit.h"

#include "Widgetry/GuiTestManager.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "Widgetry/GuiUnits/WidgetVariantConverter.h"

namespace Zorv {
namespace GuiUnits {

GuiFactoryUnit::GuiFactoryUnit(QString const& id) : GuiUnitBase(id)
{
    qRegisterMetaType<QWidget*>();
}

GuiFactoryUnit::~GuiFactoryUnit()
{
    if (!widget_.isNull() && widget_->parent() == nullptr)
        delete widget_.data();
}

QWidget* GuiFactoryUnit::GetWidget()
{
    if (!widget_.isNull())
        return widget_;
    // Stored before InitWidget, so a GetWidget call from there returns this widget instead of
    // creating a second one.
    widget_ = CreateWidget();
    QWidget* const widget = widget_;
    InitWidget();
    if (ALARM_IF(!HasNode()))
        return widget;
    QString const path = GetNode()->GetNodePath();
    if (QPointer<GuiTestManager> manager = GuiTestManager::getInstance())
        manager->registerWidget(widget, path);
    Executable::ExecuteChildrenVariant(path + ".Events.Created",
                                       {System::VariantConverter<QWidget*>::ToVariant(widget)});
    return widget;
}

void GuiFactoryUnit::InitWidget() {}

} // namespace GuiUnits
} // namespace Zorv
