#include "Widgetry/GuiTestManager.h"

#include "Basis/System/Assert.h"
#include "Widgetry/GUI/Button.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>

namespace Zorv {

QPointer<GuiTestManager> GuiTestManager::instance_;

namespace {

char const NodePathProperty[] = "guiTestNodePath";

QString IdWithoutArgument(QString const& id)
{
    return id.section(QLatin1Char(':'), 0, 0);
}

QString IdArgument(QString const& id)
{
    return id.section(QLatin1Char(':'), 1);
}

// The page of a tab widget that holds the object, and that tab widget.
QWidget* HoldingTabPage(QObject* object, QTabWidget** tabs)
{
    for (QObject* o = object; o != nullptr && o->parent() != nullptr; o = o->parent())
    {
        auto* tabWidget = qobject_cast<QTabWidget*>(o->parent()->parent());
        if (tabWidget != nullptr && o->isWidgetType() && tabWidget->indexOf(static_cast<QWidget*>(o)) >= 0)
        {
            *tabs = tabWidget;
            return static_cast<QWidget*>(o);
        }
    }
    return nullptr;
}

bool IsControlEnabled(QObject* control)
{
    if (auto* action = qobject_cast<QAction*>(control))
        return action->isEnabled();
    return control->isWidgetType() && static_cast<QWidget*>(control)->isEnabled();
}

// A widget a user clicks as one: labels and line edits inside buttons or
// combo boxes count as the outer control.
bool IsClickable(QWidget* widget)
{
    return qobject_cast<QAbstractButton*>(widget) != nullptr || qobject_cast<GUI::ButtonBase*>(widget) != nullptr ||
           qobject_cast<QComboBox*>(widget) != nullptr || qobject_cast<QLineEdit*>(widget) != nullptr ||
           qobject_cast<QAbstractSpinBox*>(widget) != nullptr || qobject_cast<QTabBar*>(widget) != nullptr ||
           qobject_cast<QLabel*>(widget) != nullptr;
}

QWidget* OutermostClickable(QWidget* widget)
{
    QWidget* found = nullptr;
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget())
    {
        if (IsClickable(w))
            found = w;
        if (w->isWindow())
            break;
    }
    return found;
}

} // namespace

GuiTestManager::GuiTestManager(bool isEnabled, QObject* parent)
    : QObject(parent), isEnabled_(isEnabled), mode_(TEST_EXECUTION_MODE_START)
{
    instance_ = this;
    if (isEnabled_ && qApp != nullptr)
        qApp->installEventFilter(this);
}

GuiTestManager::~GuiTestManager() = default;

QPointer<GuiTestManager> GuiTestManager::getInstance()
{
    return instance_;
}

void GuiTestManager::registerWidget(QWidget* widget, QString const& nodePath)
{
    if (widget != nullptr)
        widget->setProperty(NodePathProperty, nodePath);
}

QString GuiTestManager::getControlId(QObject* control) const
{
    QStringList names;
    for (QObject* o = control; o != nullptr; o = o->parent())
    {
        QVariant const nodePath = o->property(NodePathProperty);
        if (nodePath.isValid())
        {
            names.prepend(nodePath.toString());
            break;
        }
        if (!o->objectName().isEmpty())
            names.prepend(o->objectName());
    }
    return names.join(QLatin1Char('.'));
}

QObject* GuiTestManager::FindControl(QString const& id) const
{
    // An unnamed object shares its nearest named ancestor's id (a combo box's
    // pop-up shares the combo box's); only the named one is the control.
    auto const isControl = [this, &id](QObject* o) {
        return (!o->objectName().isEmpty() || o->property(NodePathProperty).isValid()) && getControlId(o) == id;
    };
    for (QWidget* window : QApplication::topLevelWidgets())
    {
        if (isControl(window))
            return window;
        for (QObject* child : window->findChildren<QObject*>())
            if (isControl(child))
                return child;
    }
    return nullptr;
}

QObject* GuiTestManager::FindActionableControl(QString const& id) const
{
    if (ALARM_IF(!isEnabled_) || mode_ != TEST_EXECUTION_MODE_EXECUTE)
        return nullptr;
    QObject* control = FindControl(IdWithoutArgument(id));
    ALARM_IF(control == NULL);
    return control;
}

bool GuiTestManager::clickControl(QString const& id)
{
    QObject* control = FindActionableControl(id);
    if (control == nullptr || !IsControlEnabled(control))
        return false;
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->click();
    else if (auto* buttonBase = qobject_cast<GUI::ButtonBase*>(control))
        buttonBase->click();
    else if (auto* action = qobject_cast<QAction*>(control))
        action->trigger();
    else if (auto* label = qobject_cast<QLabel*>(control))
        emit label->linkActivated(IdArgument(id));
    else
    {
        QTabWidget* tabs = nullptr;
        QWidget* page = HoldingTabPage(control, &tabs);
        if (page == nullptr)
            return false;
        tabs->setCurrentWidget(page);
    }
    return true;
}

bool GuiTestManager::selectItem(QString const& id, int index)
{
    auto* combo = qobject_cast<QComboBox*>(FindActionableControl(id));
    if (combo == nullptr || !combo->isEnabled())
        return false;
    bool const wereBlocked = combo->blockSignals(true);
    combo->setCurrentIndex(index);
    combo->blockSignals(wereBlocked);
    return QMetaObject::invokeMethod(combo, "activated", Q_ARG(int, index));
}

QRect GuiTestManager::getControlRect(QString const& id)
{
    QObject* control = FindActionableControl(id);
    if (control == nullptr || !control->isWidgetType())
        return QRect();
    auto* widget = static_cast<QWidget*>(control);
    if (!widget->isVisible() || widget->window()->isMinimized())
        return QRect();
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

bool GuiTestManager::isControlVisible(QString const& id)
{
    QObject* control = FindActionableControl(id);
    if (auto* action = qobject_cast<QAction*>(control))
        return action->isVisible();
    return control != nullptr && control->isWidgetType() && static_cast<QWidget*>(control)->isVisible();
}

bool GuiTestManager::isControlDisabled(QString const& id)
{
    QObject* control = FindActionableControl(id);
    return control != nullptr && !IsControlEnabled(control);
}

bool GuiTestManager::isControlChecked(QString const& id)
{
    QObject* control = FindActionableControl(id);
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->isChecked();
    if (auto* action = qobject_cast<QAction*>(control))
        return action->isChecked();
    return false;
}

QSharedPointer<QString> GuiTestManager::getText(QString const& id)
{
    QObject* control = FindActionableControl(id);
    if (control == nullptr)
        return QSharedPointer<QString>();
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return QSharedPointer<QString>::create(combo->currentText());
    if (auto* button = qobject_cast<GUI::Button*>(control))
        return QSharedPointer<QString>::create(button->text());
    // Buttons, actions, labels, line edits and spin boxes have a "text".
    QVariant const text = control->property("text");
    if (text.isValid())
        return QSharedPointer<QString>::create(text.toString());
    QTabWidget* tabs = nullptr;
    QWidget* page = HoldingTabPage(control, &tabs);
    if (page == nullptr)
        return QSharedPointer<QString>();
    return QSharedPointer<QString>::create(tabs->tabText(tabs->indexOf(page)));
}

// A left release inside the widget that received it, seen once: the copies
// passed on to its parents have a child under the pointer.
bool GuiTestManager::eventFilter(QObject* watched, QEvent* event)
{
    if (mode_ != TEST_EXECUTION_MODE_RECORD || event->type() != QEvent::MouseButtonRelease ||
        !watched->isWidgetType())
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    auto* widget = static_cast<QWidget*>(watched);
    if (mouse->button() != Qt::LeftButton || !widget->rect().contains(mouse->pos()) ||
        widget->childAt(mouse->pos()) != nullptr)
        return false;
    QWidget* control = OutermostClickable(widget);
    QString const id = control != nullptr ? getControlId(control) : QString();
    if (!id.isEmpty())
        emit controlClicked(id, System::DateTime::Now());
    return false;
}

} // namespace Zorv
