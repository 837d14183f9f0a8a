/*
 * Runs a form's life through its node in the tree: actions call the unit, the unit drives the
 * widget, and the properties record the result. AddFormNodes needs a node and must run before the
 * widget is first made, because the creation event it subscribes to installs the widget's hooks
 * and applies the stored size. The hooks lead back from the widget to the unit by path, so a
 * Form's own hide or close request ends in the same Hide.
 */
#include "Widgetry/GuiUnits/GuiFormUnit.h"

#include "Widgetry/GUI/DialogForm.h"
#include "Widgetry/GUI/Form.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "Widgetry/GuiUnits/WidgetVariantConverter.h"

#include <QEvent>

namespace Zorv {
namespace GuiUnits {

namespace {

// The form unit at a path while the tree lives: the widget may outlive its unit.
GuiFormUnit* FormUnitAt(QString const& path)
{
    // Both tests come before Root(), so a widget that outlives the tree gets null here instead of
    // reaching into it.
    if (GuiUnitsTree::GetInstance() == nullptr || GuiUnitsTree::IsDisposing())
        return nullptr;
    return dynamic_cast<GuiFormUnit*>(GuiUnitsTree::Root()[path].GetUnit());
}

// Ties a form widget to its unit by path: hiding fires "Events.Closed", and a
// Form's own hide and close requests run the unit's Hide and Close.
class FormWidgetHooks : public QObject
{
public:
    // The widget is the parent, so the hooks die with it and each new widget gets its own.
    FormWidgetHooks(QWidget* widget, QString const& path) : QObject(widget), path_(path)
    {
        widget->installEventFilter(this);
        if (auto* form = qobject_cast<GUI::Form*>(widget))
        {
            connect(form, &GUI::Form::beforeHiding, this, [this] {
                if (GuiFormUnit* unit = FormUnitAt(path_))
                    unit->Hide();
            });
            connect(form, &GUI::Form::beforeClosing, this, [this] {
                if (GuiFormUnit* unit = FormUnitAt(path_))
                    unit->Close();
            });
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && watched == parent() && !GuiUnitsTree::IsDisposing() &&
            GuiUnitsTree::GetInstance() != nullptr)
            Executable::ExecuteChildren(path_ + ".Events.Closed");
        return false;
    }

private:
    QString path_;
};

} // namespace

GuiFormUnit::GuiFormUnit(QString const& id) : GuiFactoryUnit(id) {}

void GuiFormUnit::AddFormNodes(bool resizeAction)
{
    if (ALARM_IF(!HasNode()))
        return;
    GuiUnitsTreeNode& node = *GetNode();
    if (node["Properties"].GetUnit() == nullptr)
        node.AddChildUnit(new GuiPropertiesUnit("Properties"));
    GuiUnitsTreeNode& actions = node["Actions"];
    actions.AddChildUnit(new GuiActionUnit("Show", System::Delegate<void()>(this, &GuiFormUnit::Show)));
    actions.AddChildUnit(new GuiActionUnit("ShowModal", System::Delegate<int()>(this, &GuiFormUnit::ShowModal)));
    actions.AddChildUnit(new GuiActionUnit("Hide", System::Delegate<void()>(this, &GuiFormUnit::Hide)));
    actions.AddChildUnit(new GuiActionUnit("Minimize", System::Delegate<void()>(this, &GuiFormUnit::Minimize)));
    System::Delegate<void(int, int)> const resize = resizeAction
                                                        ? System::Delegate<void(int, int)>(this, &GuiFormUnit::Resize)
                                                        : System::Delegate<void(int, int)>();
    actions.AddChildUnit(new GuiActionUnit("Resize", resize));
    node["Events.Created"].AddChildUnit(
        new GuiActionUnit("GuiFormUnit", System::Delegate<void(QWidget*)>(this, &GuiFormUnit::OnWidgetCreated)));
}

void GuiFormUnit::OnWidgetCreated(QWidget* widget)
{
    if (ALARM_IF(widget == NULL))
        return;
    new FormWidgetHooks(widget, GetPathForLog());
    SetProperty("IsVisible", widget->isVisible());
    GuiPropertiesUnit* properties = (*GetNode())["Properties"].GetUnit<GuiPropertiesUnit>();
    // A Resize made before the widget existed takes effect here: Resize(640, 480) stored both
    // numbers, and ApplySize now uses them.
    if (properties != nullptr)
        ApplySize(widget, properties->GetProperty<int>("Width"), properties->GetProperty<int>("Height"));
}

void GuiFormUnit::Show()
{
    QWidget* widget = GetWidget();
    // Qt counts a minimized window as visible, so the isVisible() branch would not bring it back.
    // Its state still carries the full-screen or maximized flag next to the minimized one, which
    // tells what to restore.
    if (widget->isMinimized())
    {
        Qt::WindowStates const state = widget->windowState();
        if (state.testFlag(Qt::WindowFullScreen))
            widget->showFullScreen();
        else if (state.testFlag(Qt::WindowMaximized))
            widget->showMaximized();
        else
            widget->showNormal();
    }
    else if (!widget->isVisible())
    {
        widget->show();
    }
    widget->raise();
    widget->activateWindow();
    SetProperty("IsOpen", true);
    SetProperty("IsVisible", true);
}

int GuiFormUnit::ShowModal()
{
    auto* dialog = qobject_cast<QDialog*>(GetWidget());
    // Set before exec(), which does not return until the dialog ends, so handlers see the form as
    // open while it runs.
    SetProperty("IsOpen", true);
    SetProperty("IsVisible", true);
    int result = 0;
    if (!ALARM_IF(dialog == NULL))
        result = dialog->exec();
    SetProperty("IsOpen", false);
    SetProperty("IsVisible", false);
    // Hide ends a modal dialog with done(0), which comes out here as 0.
    return result == QDialog::Accepted ? 1 : 0;
}

void GuiFormUnit::Hide()
{
    if (!IsWidgetCreated())
        return;
    QWidget* widget = GetWidget();
    if (widget->isVisible())
    {
        // A modal dialog needs done(), which also ends the exec() loop that ShowModal waits in.
        // Either way the widget gets its Hide event now, so "Events.Closed" fires before the two
        // properties below turn false.
        if (widget->isModal())
        {
            auto* dialog = qobject_cast<QDialog*>(widget);
            if (!ALARM_IF(dialog == NULL))
                dialog->done(0);
        }
        else
        {
            widget->hide();
        }
    }
    SetProperty("IsVisible", false);
    SetProperty("IsOpen", false);
}

void GuiFormUnit::Close()
{
    Hide();
}

void GuiFormUnit::Minimize()
{
    // showMinimized() would also bring up a hidden window, hence the visibility test.
    if (IsWidgetCreated() && GetWidget()->isVisible())
        GetWidget()->showMinimized();
}

void GuiFormUnit::Resize(int width, int height)
{
    SetProperty("Width", width);
    SetProperty("Height", height);
    if (IsWidgetCreated())
        ApplySize(GetWidget(), width, height);
}

void GuiFormUnit::ApplySize(QWidget* widget, int width, int height)
{
    // Resize(0, 300) stores both values but leaves the widget as it is; a size it already has is
    // skipped too.
    if (width >= 1 && height >= 1 && widget->size() != QSize(width, height))
        widget->resize(width, height);
}

void GuiFormUnit::DisableReject(bool disabled)
{
    // Makes the widget when there is none; a form that is not a DialogForm is left alone.
    if (auto* dialog = qobject_cast<GUI::DialogForm*>(GetWidget()))
        dialog->setRejectDisabled(disabled);
}

QMap<QWidget*, QGraphicsEffect*> GuiFormUnit::ApplyEffects(QColor const&, double)
{
    return QMap<QWidget*, QGraphicsEffect*>();
}

void GuiFormUnit::RestoreEffects(QMap<QWidget*, QGraphicsEffect*> const&) {}

void GuiFormUnit::SetProperty(QString const& name, QVariant const& value)
{
    // Without a node or a properties unit the state is not recorded, and the callers carry on.
    if (!HasNode())
        return;
    if (GuiPropertiesUnit* properties = (*GetNode())["Properties"].GetUnit<GuiPropertiesUnit>())
        properties->SetPropertyVariant(name, value);
}

} // namespace GuiUnits
} // namespace Zorv
