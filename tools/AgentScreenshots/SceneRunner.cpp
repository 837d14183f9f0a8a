/*
 * Plays each scene against the running agent: it sets the language, carries out the steps, lets
 * pending events run, then grabs the scene's widget into a PNG. Afterwards it may check the grab's
 * texts and the widgets' tooltips, and it compares one property of the unit with the value the
 * scene expects. Reasons for failure are collected as strings and do not stop the remaining
 * scenes. Agent properties are not reset between scenes, so a scene has to set every value it
 * depends on.
 */
#include "tools/AgentScreenshots/SceneRunner.h"

#include "AgentCore/AgentApplication.h"
#include "AgentFrame/Localization/ResourceManager.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiCollectionUnit.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "Widgetry/GuiUnits/UnitInterfaces.h"
#include "tools/ToolSupport/TooltipCheck.h"
#include "tools/ToolSupport/WindowTextCheck.h"

#include <QAbstractItemView>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolTip>

#include <memory>

namespace Zorv {
namespace Tools {

using GuiUnits::GuiUnitsTree;

namespace {

// The unit's widget; of a collection of windows (one new-SMS window per
// message), the one shown.
QWidget* SceneWidget(QString const& unitPath)
{
    GuiUnits::GuiUnitBase* unit = GuiUnitsTree::Root()[unitPath].GetUnit();
    if (auto* widgetable = dynamic_cast<GuiUnits::Widgetable*>(unit))
        return widgetable->GetWidget();
    // A collection has no widget of its own. Its first visible window in the order of the keys is
    // taken, and null is returned when none is visible.
    auto* collection = dynamic_cast<GuiUnits::GuiCollectionUnit*>(unit);
    if (collection == nullptr)
        return nullptr;
    for (QString const& key : collection->GetKeys())
    {
        auto* window = qobject_cast<QWidget*>(collection->FindItem(key));
        if (window != nullptr && window->isVisible())
            return window;
    }
    return nullptr;
}

// The grab with the tooltip shown over the window, if any, drawn where it stands.
QImage WithTooltip(QImage const& grab, QWidget* window)
{
    std::unique_ptr<QLabel> const tooltip(ShownTooltip());
    if (tooltip == nullptr || !tooltip->isVisible())
        return grab;
    // The copy detaches once it is painted on, so the caller's grab stays without the tooltip, and
    // that is the one whose texts are checked.
    QImage picture = grab;
    QPainter painter(&picture);
    // A tooltip is a top-level window with a position in screen coordinates. Taking off the
    // window's origin gives the place in the picture: a tooltip at (500, 320) over a window at
    // (400, 300) is drawn at (100, 20).
    painter.drawPixmap(tooltip->pos() - window->mapToGlobal(QPoint(0, 0)), tooltip->grab());
    return picture;
}

} // namespace

SceneRunner::SceneRunner(AgentApplication& application, QString const& folder, bool checkTexts)
    : application_(application), folder_(folder), checkTexts_(checkTexts)
{
}

QStringList SceneRunner::Run(QList<Scene> const& scenes)
{
    QStringList failures;
    for (Scene const& scene : scenes)
    {
        for (QString const& failure : RunScene(scene))
            failures << scene.name + ": " + failure;
        // Done after failed scenes too, so that the next one does not start with this one's forms
        // open.
        application_.hideAllForms();
    }
    return failures;
}

// A missing unit or control, or a picture that cannot be written, ends the scene at once with one
// reason. Faults found after the picture is saved are gathered, so one scene can report several.
QStringList SceneRunner::RunScene(Scene const& scene)
{
    if (Localization::ResourceManager::GetInstance()->GetLanguage() != scene.language)
        application_.changeLanguage(scene.language);
    for (SceneStep const& step : scene.steps)
    {
        // The steps already carried out are not undone.
        if (!RunStep(step, scene.unitPath))
            return {"no unit or control at " + step.path};
    }
    // Lets queued signals, layouts and repaints from the steps take effect before the widget is
    // looked up and grabbed.
    QCoreApplication::processEvents();
    QWidget* widget = SceneWidget(scene.unitPath);
    if (widget == nullptr)
        return {"no unit at " + scene.unitPath};
    QImage const grab = widget->grab().toImage();
    if (!WithTooltip(grab, widget).save(QDir(folder_).filePath(scene.name + ".png"), "PNG"))
        return {"cannot write the picture"};
    QStringList failures;
    if (checkTexts_)
        failures << CheckWindowTexts(widget, grab) << tooltips_.Check(widget);
    // Windows of a collection stay out of the agent's hiding of all forms.
    if (GuiUnitsTree::Root()[scene.unitPath].GetUnit<GuiUnits::Widgetable>() == nullptr)
        widget->hide();
    // With no properties unit the shown value counts as empty, so a scene that expects nothing
    // passes and one that expects a value fails.
    auto* properties = GuiUnitsTree::Root()[scene.unitPath + ".Properties"].GetUnit<GuiUnits::GuiPropertiesUnit>();
    QString const shown = properties != nullptr ? properties->GetProperty<QString>(scene.expectedProperty) : QString();
    if (shown != scene.expectedValue)
        failures << QString("%1 is \"%2\", not \"%3\"").arg(scene.expectedProperty, shown, scene.expectedValue);
    return failures;
}

// What step.path means depends on the kind: a property's name, a unit's full path, or the object
// name of a widget inside the scene's own widget.
bool SceneRunner::RunStep(SceneStep const& step, QString const& unitPath)
{
    // Looked up only when a step needs it, because an earlier step may have created or shown the
    // window that holds the control.
    auto control = [&step, &unitPath]() -> QWidget* {
        QWidget* widget = SceneWidget(unitPath);
        return widget == nullptr ? nullptr : widget->findChild<QWidget*>(step.path);
    };
    switch (step.kind)
    {
    case SceneStep::SetAppProperty:
        GuiUnitsTree::Root()["App.Properties"].GetUnit<GuiUnits::GuiPropertiesUnit>()->SetPropertyVariant(
            step.path, step.arguments.value(0));
        return true;
    case SceneStep::FireEvent:
        // The event's outcome is not looked at, so a wrong event path does not fail the step; it
        // can only show later in the picture or the expected value.
        GuiUnits::Executable::ExecuteChildrenVariant(step.path, step.arguments);
        return true;
    case SceneStep::RunUnit:
        return GuiUnits::Executable::TryExecuteVariant(step.path, step.arguments, nullptr);
    case SceneStep::EnterText:
        // The comma operator runs the setter, which returns nothing, and then yields true. A
        // control that is neither kind of editor falls through to false.
        if (auto* edit = qobject_cast<QLineEdit*>(control()))
            return edit->setText(step.arguments.value(0).toString()), true;
        if (auto* edit = qobject_cast<QPlainTextEdit*>(control()))
            return edit->setPlainText(step.arguments.value(0).toString()), true;
        return false;
    case SceneStep::SetText:
        if (auto* label = qobject_cast<QLabel*>(control()))
            return label->setText(step.arguments.value(0).toString()), true;
        return false;
    case SceneStep::Click:
        if (QWidget* button = control())
            return QMetaObject::invokeMethod(button, "clicked");
        return false;
    case SceneStep::SelectRow:
        if (auto* view = qobject_cast<QAbstractItemView*>(control()))
        {
            // A row outside the model gives an invalid index, which fails the step on return.
            // Column 0 is enough, as the Rows flag widens the selection to the whole row.
            QModelIndex const row = view->model()->index(step.arguments.value(0).toInt(), 0);
            view->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            return row.isValid();
        }
        return false;
    case SceneStep::ShowTooltip:
        if (QWidget* widget = control())
        {
            // A label takes its elision tooltip when it is drawn.
            widget->grab();
            // Shown at the widget's centre in screen coordinates, without waiting for a mouse. Qt
            // hides the tooltip instead when the text is empty.
            QToolTip::showText(widget->mapToGlobal(widget->rect().center()), widget->toolTip(), widget);
            return ShownTooltip() != nullptr;
        }
        return false;
    case SceneStep::ShowWidget:
        // Here the path names a unit in the tree, not a control of the scene's widget, so a step
        // can show a unit other than the one being grabbed.
        if (auto* widgetable = GuiUnitsTree::Root()[step.path].GetUnit<GuiUnits::Widgetable>())
        {
            widgetable->GetWidget()->show();
            return true;
        }
        return false;
    }
    return false;
}

} // namespace Tools
} // namespace Zorv
