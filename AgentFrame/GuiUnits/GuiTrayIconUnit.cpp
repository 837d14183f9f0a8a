/*
 * Creates a tray icon and a notifier on first use and offers them to the units tree as actions.
 * Init adds the action and property units to the node; later calls record visibility and the
 * balloon's context in those properties. The menu belongs to another unit: this one borrows it,
 * gives it a pop-up position and listens for its closing, and the destructor undoes these ties.
 * Signal adapters and events take their paths from the unit's place in the tree, so creation needs
 * a node.
 */
#include "AgentFrame/GuiUnits/GuiTrayIconUnit.h"

#include "AgentFrame/GuiUnits/TrayPlacement.h"
#include "AgentFrame/Localization/LocalizationManager.h"
#include "Basis/System/Assert.h"
#include "Basis/System/Delegate.h"
#include "Widgetry/GUI/Notifier.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"
#include "Widgetry/GuiUnits/GuiMenuItemUnit.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "Widgetry/GuiUnits/SignalAdapters.h"

#include <QMenu>
#include <QPainter>

namespace Zorv {
namespace GuiUnits {

namespace {

QString const ProductName = QStringLiteral("Velanta Internet");

// Letter case is ignored and an unknown or empty kind counts as information: "WARN" gives Warning,
// "note" gives Information.
QSystemTrayIcon::MessageIcon MessageIconOf(QString const& kind)
{
    QString const lower = kind.toLower();
    if (lower == "warn" || lower == "warning")
        return QSystemTrayIcon::Warning;
    if (lower == "error" || lower == "critical")
        return QSystemTrayIcon::Critical;
    return QSystemTrayIcon::Information;
}

} // namespace

GuiTrayIconUnit::NotifierFactory GuiTrayIconUnit::notifierFactory_ = nullptr;

GuiTrayIconUnit::GuiTrayIconUnit(QString const& id) : GuiUnitBase(id) {}

GuiTrayIconUnit::~GuiTrayIconUnit()
{
    // The menu belongs to its own unit and may hide or pop up after this one is gone.
    QObject::disconnect(menuHidden_);
    // The weak reference yields null when the menu's unit has gone already; otherwise the position
    // callback, which captures this, is cleared.
    if (auto* menuItem = dynamic_cast<GuiMenuItemUnit*>(placedMenuUnit_.toStrongRef().data()))
        menuItem->SetPopupPosition(nullptr);
    if (!trayIcon_.isNull())
    {
        trayIcon_->hide();
        // The menu belongs to its unit, not to the icon.
        trayIcon_->setContextMenu(nullptr);
        // An icon with a parent is left for that parent to delete; the notifier below follows the
        // same rule.
        if (trayIcon_->parent() == nullptr)
            delete trayIcon_.data();
    }
    if (!notifier_.isNull() && notifier_->parent() == nullptr)
        delete notifier_.data();
}

void GuiTrayIconUnit::SetNotifierFactory(NotifierFactory factory)
{
    notifierFactory_ = factory;
}

void GuiTrayIconUnit::Init()
{
    GuiUnitBase::Init();
    if (ALARM_IF(!HasNode()))
        return;
    GuiUnitsTreeNode& node = *GetNode();
    GuiUnitsTreeNode& actions = node["Actions"];
    actions.AddChildUnit(
        new GuiActionUnit("SetToolTip", System::Delegate<void(QString const&)>(this, &GuiTrayIconUnit::SetToolTip)));
    actions.AddChildUnit(new GuiActionUnit(
        "ShowBalloon",
        System::Delegate<void(QString const&, QString const&, QString const&)>(this, &GuiTrayIconUnit::ShowBalloon)));
    actions.AddChildUnit(new GuiActionUnit(
        "ShowBalloonWithTitle", System::Delegate<void(QString const&, QString const&, QString const&, QString const&)>(
                                    this, &GuiTrayIconUnit::ShowBalloonWithTitle)));
    actions.AddChildUnit(new GuiActionUnit("HideBalloon", System::Delegate<void()>(this, &GuiTrayIconUnit::HideBalloon)));
    actions.AddChildUnit(new GuiActionUnit("Show", System::Delegate<void()>(this, &GuiTrayIconUnit::ShowIcon)));
    actions.AddChildUnit(new GuiActionUnit("Hide", System::Delegate<void()>(this, &GuiTrayIconUnit::HideIcon)));
    GuiUnitsTreeNode& menuActions = node["Menu.Actions"];
    menuActions.AddChildUnit(new GuiActionUnit("Show", System::Delegate<void()>(this, &GuiTrayIconUnit::ShowMenu)));
    menuActions.AddChildUnit(new GuiActionUnit("Hide", System::Delegate<void()>(this, &GuiTrayIconUnit::HideMenu)));
    node.AddChildUnit(new GuiPropertiesUnit("Properties"));
    node["Menu"].AddChildUnit(new GuiPropertiesUnit("Properties"));
}

void GuiTrayIconUnit::updateLocalization() {}

QString GuiTrayIconUnit::PathOf(QString const& relative) const
{
    return GetPathForLog() + "." + relative;
}

// Silently does nothing without a node or without a properties unit at that path, so callers need
// no check of their own.
void GuiTrayIconUnit::SetProperty(QString const& properties, QString const& name, QVariant const& value)
{
    if (!HasNode())
        return;
    if (GuiPropertiesUnit* unit = (*GetNode())[properties].GetUnit<GuiPropertiesUnit>())
        unit->SetPropertyVariant(name, value);
}

QSystemTrayIcon* GuiTrayIconUnit::GetTrayIcon()
{
    if (!trayIcon_.isNull())
        return trayIcon_;
    CreateTrayIcon();
    if (ALARM_IF(!HasNode()))
        return trayIcon_;
    // Runs once per created icon, after trayIcon_ is set, so handlers that set the icon or the
    // tooltip get this icon and do not start a second creation.
    Executable::ExecuteChildren(PathOf("Events.Created"));
    return trayIcon_;
}

void GuiTrayIconUnit::CreateTrayIcon()
{
    if (ALARM_IF(trayIcon_ != NULL))
        return;
    if (ALARM_IF(!HasNode()))
        return;
    QString const path = GetPathForLog();
    trayIcon_ = new QSystemTrayIcon;
    if (QMenu* menu = MenuOfMenuUnit())
        trayIcon_->setContextMenu(menu);
    new TrayIconActivatedSignalAdapter(path, trayIcon_);
    new MessageClickedSignalAdapter(path, trayIcon_);
}

// Callers check HasNode first, because the node is used at once. Gives null when the menu node
// holds no unit that can supply a menu. The unit's existing menu is preferred; one is created only
// if it has none.
QMenu* GuiTrayIconUnit::MenuOfMenuUnit()
{
    auto* menuUnit = dynamic_cast<Menuable*>((*GetNode())["Menu"].GetUnit());
    if (menuUnit == nullptr)
        return nullptr;
    QMenu* menu = menuUnit->GetMenu();
    if (menu == nullptr)
        menu = menuUnit->CreateMenu(System::Delegate<QAction*()>());
    BindMenu(menu);
    if (auto* item = dynamic_cast<GuiMenuItemUnit*>(menuUnit))
    {
        // trayIcon_ is read when the position is asked for, not now, so an icon created later is
        // still found; until then the placement gets null.
        item->SetPopupPosition([this](QSize const& size) { return TrayPlacement::TopLeftFor(size, trayIcon_.data()); });
        placedMenuUnit_ = (*GetNode())["Menu"].GetUnitShare();
    }
    return menu;
}

void GuiTrayIconUnit::BindMenu(QMenu* menu)
{
    // ShowMenu and CreateTrayIcon both lead here; a menu already bound keeps its one connection.
    if (menu == nullptr || boundMenu_ == menu)
        return;
    boundMenu_ = menu;
    // A menu closed by a click elsewhere must read as closed, or the next
    // request to show it changes nothing.
    QObject::disconnect(menuHidden_);
    // The menu is the context object, so the connection ends with it; menuHidden_ lets the
    // destructor end it earlier, as the lambda captures this.
    menuHidden_ = QObject::connect(menu, &QMenu::aboutToHide, menu, [this] { trayMenuContainer_Deactivated(); });
}

GUI::Notifier* GuiTrayIconUnit::GetNotifier()
{
    if (notifier_.isNull())
        CreateNotifier();
    return notifier_;
}

void GuiTrayIconUnit::CreateNotifier()
{
    if (ALARM_IF(notifier_ != NULL))
        return;
    if (ALARM_IF(!HasNode()))
        return;
    notifier_ = notifierFactory_ != nullptr ? notifierFactory_() : GUI::Notifier::Create(nullptr);
    if (ALARM_IF(notifier_ == NULL))
        return;
    new MessageClickedSignalAdapter(GetPathForLog(), notifier_);
}

void GuiTrayIconUnit::SetToolTip(QString const& text)
{
    if (QSystemTrayIcon* icon = GetTrayIcon())
        icon->setToolTip(text);
}

void GuiTrayIconUnit::SetIcon(QIcon const& image)
{
    if (QSystemTrayIcon* icon = GetTrayIcon())
        icon->setIcon(image);
}

void GuiTrayIconUnit::ShowIcon()
{
    QSystemTrayIcon* icon = GetTrayIcon();
    if (icon == nullptr)
        return;
    icon->setVisible(true);
    SetProperty("Properties", "IsVisible", true);
}

void GuiTrayIconUnit::HideIcon()
{
    // Uses the member rather than GetTrayIcon, so hiding does not create an icon.
    if (!trayIcon_.isNull())
        trayIcon_->setVisible(false);
    SetProperty("Properties", "IsVisible", false);
}

void GuiTrayIconUnit::ShowMenu()
{
    // Binding comes first, so the closing handler and the position are in place before the
    // property asks for the menu.
    if (HasNode())
        MenuOfMenuUnit();
    SetProperty("Menu.Properties", "IsVisible", true);
}

void GuiTrayIconUnit::HideMenu()
{
    SetProperty("Menu.Properties", "IsVisible", false);
}

void GuiTrayIconUnit::trayMenuContainer_Deactivated()
{
    HideMenu();
}

void GuiTrayIconUnit::ShowBalloonWithTitle(QString const& title, QString const& text, QString const& kind,
                                           QString const& context)
{
    // A null text would remove the property rather than store the empty context.
    SetProperty("Properties", "BalloonContext", context.isNull() ? QStringLiteral("") : context);
    QSystemTrayIcon::MessageIcon const icon = MessageIconOf(kind);
    // The context is stored before the message appears, so a click on the balloon can find it; it
    // stays stored even when there is no notifier.
    GUI::Notifier* notifier = GetNotifier();
    if (notifier == nullptr)
        return;
    notifier->ShowMessage(title.isEmpty() ? ProductName : title, text, icon);
}

void GuiTrayIconUnit::ShowBalloon(QString const& text, QString const& kind, QString const& context)
{
    ShowBalloonWithTitle(QString(), text, kind, context);
}

void GuiTrayIconUnit::HideBalloon() {}

// Draws the overlay over each size the icon offers. Sizes for which either icon has no pixmap are
// left out, so an empty overlay gives an empty icon, not the plain one.
QIcon GuiTrayIconUnit::MergeIcons(QIcon const& icon, QIcon const& overlay)
{
    QIcon merged;
    for (QSize const& size : icon.availableSizes(QIcon::Normal, QIcon::Off))
    {
        QPixmap base = icon.pixmap(size, QIcon::Normal, QIcon::Off);
        // QIcon does not enlarge pixmaps: an overlay holding only 16x16 covers just the top left
        // quarter of a 32x32 base.
        QPixmap const top = overlay.pixmap(size, QIcon::Normal, QIcon::Off);
        if (base.isNull() || top.isNull())
            continue;
        QPainter painter(&base);
        painter.drawPixmap(0, 0, top);
        // Painting must end before the pixmap is copied into the merged icon.
        painter.end();
        merged.addPixmap(base, QIcon::Normal, QIcon::Off);
    }
    return merged;
}

QString GuiTrayIconUnit::ChooseText(QString const& english, QString const& russian)
{
    Localization::LANGUAGE const language = Localization::LocalizationManager::GetInstance()->GetLanguage();
    switch (language)
    {
    case Localization::LANGUAGE_English:
        return english;
    case Localization::LANGUAGE_Russian:
        return russian;
    }
    UNEXPECTED_SWITCH_VALUE(language);
}

} // namespace GuiUnits
} // namespace Zorv
