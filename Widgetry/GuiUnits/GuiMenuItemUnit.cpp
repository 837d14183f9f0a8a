/*
 * Builds Qt menus from units in the tree and brings them up to date on request. CreateMenu makes
 * the QMenu if it is missing, then UpdateState refills it from the "Items" node: each menu item
 * there supplies its cached action through GetAction and refreshes it from its delegates, and
 * sub-menus do the same one level down. Actions and menus sit in guarded pointers, so one
 * destroyed elsewhere is made again at the next request.
 */
#include "Widgetry/GuiUnits/GuiMenuItemUnit.h"

#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiLocalizationUnit.h"
#include "Widgetry/GuiUnits/GuiPropertyChangeUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace Zorv {
namespace GuiUnits {

namespace {

bool Ask(System::Delegate<bool()> const& condition, bool byDefault)
{
    return condition.IsEmpty() ? byDefault : condition();
}

// Events fire by path, so a menu outliving its unit stays harmless.
void FireEvent(QString const& eventPath)
{
    if (GuiUnitsTree::GetInstance() != nullptr && !GuiUnitsTree::IsDisposing())
        Executable::ExecuteChildren(eventPath);
}

} // namespace

GuiMenuItemUnit::GuiMenuItemUnit(KIND kind, QString const& name, Condition const& visible, Condition const& enabled,
                                 Condition const& checked)
    : GuiUnitBase(name), kind_(kind), visible_(visible), enabled_(enabled), checked_(checked)
{
}

GuiMenuItemUnit::~GuiMenuItemUnit()
{
    // A sub-menu's action is its QMenu's own menuAction(), which goes with the menu, so it is not
    // deleted here. A menu that was given a parent is left to that parent.
    if (kind_ != KIND_SubMenu)
        delete action_.data();
    if (!menu_.isNull() && menu_->parent() == nullptr)
        delete menu_.data();
}

GuiMenuItemUnit* GuiMenuItemUnit::CreateSubMenu(QString const& name, Condition const& visible,
                                                Condition const& enabled, Condition const& checked)
{
    return new GuiMenuItemUnit(KIND_SubMenu, name, visible, enabled, checked);
}

GuiMenuItemUnit* GuiMenuItemUnit::CreateSimpleItem(QString const& name, Condition const& visible,
                                                   Condition const& enabled, Condition const& checked,
                                                   Weight const& fontWeight, CustomProperties const& customProperties)
{
    auto* item = new GuiMenuItemUnit(KIND_SimpleItem, name, visible, enabled, checked);
    item->fontWeight_ = fontWeight;
    item->customProperties_ = customProperties;
    return item;
}

GuiMenuItemUnit* GuiMenuItemUnit::CreateSeparator(QString const& name, Condition const& visible,
                                                  Condition const& enabled, Condition const& checked)
{
    return new GuiMenuItemUnit(KIND_Separator, name, visible, enabled, checked);
}

void GuiMenuItemUnit::Init()
{
    if (kind_ != KIND_SubMenu)
        return;
    (*GetNode())["Properties.Events.PropertyChanged"].AddChildUnit(new GuiPropertyChangeUnit(
        this, "IsVisible",
        System::Delegate<void(QString const&, QVariant const&)>(this, &GuiMenuItemUnit::OnVisibilityChanged)));
}

void GuiMenuItemUnit::OnVisibilityChanged(QString const&, QVariant const& value)
{
    // The empty factory counts only when the menu is not there yet. CreateMenu also refills the
    // items, so sizeHint() below measures the current ones.
    QMenu* menu = CreateMenu(System::Delegate<QAction*()>());
    // A removed property arrives as a null variant, which reads as false and hides the menu.
    if (value.toBool())
        menu->popup(popupPosition_ ? popupPosition_(menu->sizeHint()) : QCursor::pos());
    else
        menu->hide();
}

QMenu* GuiMenuItemUnit::GetMenu()
{
    return menu_;
}

QMenu* GuiMenuItemUnit::CreateMenu(System::Delegate<QAction*()> const& createAction)
{
    if (kind_ != KIND_SubMenu)
        return nullptr;
    if (menu_.isNull())
    {
        // Remembered together with the menu: while that lives, a different factory passed later is
        // ignored.
        createAction_ = createAction;
        menu_ = new QMenu;
        QString const eventPath = GetPathForLog() + ".Events.ItemChanged";
        QObject::connect(menu_, &QMenu::aboutToShow, menu_, [eventPath] { FireEvent(eventPath); });
    }
    UpdateState();
    return menu_;
}

QAction* GuiMenuItemUnit::GetAction(System::Delegate<QAction*()> const& createAction)
{
    if (!action_.isNull())
        return action_;
    if (kind_ == KIND_SubMenu)
    {
        action_ = CreateMenu(createAction)->menuAction();
        return action_;
    }
    action_ = createAction.IsEmpty() ? new QAction(nullptr) : createAction();
    if (kind_ == KIND_Separator)
        action_->setSeparator(true);
    QString const eventPath = GetPathForLog() + ".Events.Triggered";
    QObject::connect(action_, &QAction::triggered, action_, [eventPath] { FireEvent(eventPath); });
    return action_;
}

void GuiMenuItemUnit::UpdateState()
{
    // Items are refilled even without an action, as for a menu that pops up on its own and never
    // had GetAction called.
    if (kind_ == KIND_SubMenu && !menu_.isNull())
        UpdateItems();
    if (action_.isNull())
        return;
    if (kind_ != KIND_Separator)
        action_->setText(GetText());
    action_->setVisible(Ask(visible_, true));
    action_->setEnabled(Ask(enabled_, true));
    // Checkable goes first, since a check has no effect on an action that is not checkable.
    action_->setCheckable(!checked_.IsEmpty());
    action_->setChecked(Ask(checked_, false));
    if (!fontWeight_.IsEmpty())
    {
        QFont font = action_->font();
        font.setWeight(fontWeight_());
        action_->setFont(font);
    }
    action_->setData(customProperties_.IsEmpty() ? QVariant() : QVariant(customProperties_()));
}

void GuiMenuItemUnit::UpdateItems()
{
    // actions() returns a copy, so removing inside the loop does not disturb it. removeAction()
    // takes the action off the menu without deleting it, so cached ones can be added again below
    // in the order of the child units.
    for (QAction* action : menu_->actions())
        menu_->removeAction(action);
    for (GuiUnitBase* unit : (*GetNode())["Items"].GetChildUnits())
    {
        auto* item = dynamic_cast<GuiMenuItemUnit*>(unit);
        if (item == nullptr)
            continue;
        QAction* action = item->GetAction(createAction_);
        menu_->addAction(action);
        // Comes after GetAction, because without an action UpdateState would return before setting
        // text or states.
        item->UpdateState();
    }
}

QString GuiMenuItemUnit::GetText() const
{
    if (!HasNode())
        return QString();
    GuiUnitBase* unit = (*GetNode())["Text"].GetUnit();
    auto* text = dynamic_cast<GuiLocalizationUnit*>(unit);
    return text != nullptr ? text->GetText() : QString();
}

} // namespace GuiUnits
} // namespace Zorv
