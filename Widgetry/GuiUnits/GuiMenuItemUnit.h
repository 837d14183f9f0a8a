#pragma once

#include "Widgetry/GuiUnits/GuiUnitBase.h"
#include "Widgetry/GuiUnits/UnitInterfaces.h"

#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QVariant>

#include <functional>

namespace Zorv {
namespace GuiUnits {

// An item of a menu: a sub-menu, a simple item or a separator. Its states come
// from delegates (an empty one means visible, enabled, not checked, default
// weight, no custom properties), its text from the localization unit "Text"
// under its node; choosing it fires its node's "Events.Triggered". A sub-menu
// lists the units under its ".Items" node, fires "Events.ItemChanged" when it
// is about to show, and pops up or hides when its "IsVisible" property turns.
class GuiMenuItemUnit : public GuiUnitBase, public Menuable
{
public:
    using Condition = System::Delegate<bool()>;
    using Weight = System::Delegate<int()>;
    using CustomProperties = System::Delegate<QMap<QString, QVariant>()>;

    static GuiMenuItemUnit* CreateSubMenu(QString const& name, Condition const& visible, Condition const& enabled,
                                          Condition const& checked);
    static GuiMenuItemUnit* CreateSimpleItem(QString const& name, Condition const& visible,
                                             Condition const& enabled, Condition const& checked,
                                             Weight const& fontWeight, CustomProperties const& customProperties);
    static GuiMenuItemUnit* CreateSeparator(QString const& name, Condition const& visible, Condition const& enabled,
                                            Condition const& checked);
    ~GuiMenuItemUnit() override;

    void Init() override;

    // Null unless this is a sub-menu whose menu was made.
    QMenu* GetMenu() override;
    // A sub-menu's menu, made when missing (its items' actions by the factory
    // when one is given), with its items brought up to date.
    QMenu* CreateMenu(System::Delegate<QAction*()> const& createAction) override;
    void UpdateState() override;

    // The item's action, made on first use.
    QAction* GetAction(System::Delegate<QAction*()> const& createAction);
    QString GetText() const;

    // Where a sub-menu of this size pops up; at the cursor while none is given.
    using PopupPosition = std::function<QPoint(QSize const&)>;
    void SetPopupPosition(PopupPosition const& position) { popupPosition_ = position; }

private:
    enum KIND
    {
        KIND_SubMenu,
        KIND_SimpleItem,
        KIND_Separator
    };

    GuiMenuItemUnit(KIND kind, QString const& name, Condition const& visible, Condition const& enabled,
                    Condition const& checked);

    void UpdateItems();
    void OnVisibilityChanged(QString const& name, QVariant const& value);

    KIND kind_;
    Condition visible_;
    Condition enabled_;
    Condition checked_;
    Weight fontWeight_;
    CustomProperties customProperties_;
    System::Delegate<QAction*()> createAction_;
    QPointer<QAction> action_;
    QPointer<QMenu> menu_;
    PopupPosition popupPosition_;
};

} // namespace GuiUnits
} // namespace Zorv
