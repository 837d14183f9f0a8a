#pragma once

#include "Widgetry/GuiUnits/GuiUnitBase.h"
#include "Widgetry/Localization/Localizable.h"

#include <QIcon>
#include <QPointer>
#include <QSharedPointer>
#include <QSystemTrayIcon>

class QMenu;

namespace Zorv {
namespace GUI {
class Notifier;
} // namespace GUI

namespace GuiUnits {

// The agent's status-area icon and its desktop notices, published in the tree
// as actions, properties and events. Both the icon and the notifier are made on
// first need. What the icon shows is a subclass's matter.
class GuiTrayIconUnit : public GuiUnitBase, public Localization::Localizable
{
public:
    explicit GuiTrayIconUnit(QString const& id);
    ~GuiTrayIconUnit() override;

    void Init() override;
    void updateLocalization() override;

    void SetToolTip(QString const& text);
    void SetIcon(QIcon const& icon);
    void ShowIcon();
    void HideIcon();
    // Only record the wish in "Menu.Properties"; the menu unit acts on it.
    void ShowMenu();
    void HideMenu();
    void trayMenuContainer_Deactivated();
    void ShowBalloonWithTitle(QString const& title, QString const& text, QString const& kind, QString const& context);
    void ShowBalloon(QString const& text, QString const& kind, QString const& context);
    // A notice already shown stays.
    void HideBalloon();

    // Null while the unit is unattached.
    QSystemTrayIcon* GetTrayIcon();
    GUI::Notifier* GetNotifier();

    static QIcon MergeIcons(QIcon const& icon, QIcon const& overlay);
    // English text first, Russian second, by the skin's language.
    static QString ChooseText(QString const& english, QString const& russian);

    // Tests hand in a notifier with a recording backend; null restores the desktop's.
    using NotifierFactory = GUI::Notifier* (*)();
    static void SetNotifierFactory(NotifierFactory factory);

protected:
    void CreateTrayIcon();
    void CreateNotifier();

private:
    QString PathOf(QString const& relative) const;
    void SetProperty(QString const& properties, QString const& name, QVariant const& value);
    // Pops the menu up beside the icon and follows its closing.
    void BindMenu(QMenu* menu);
    QMenu* MenuOfMenuUnit();

    QPointer<QSystemTrayIcon> trayIcon_;
    QPointer<GUI::Notifier> notifier_;
    QPointer<QMenu> boundMenu_;
    QMetaObject::Connection menuHidden_;
    // The menu unit told to pop up beside the icon; it lives on a node of its
    // own and may outlive this unit.
    QWeakPointer<GuiUnitBase> placedMenuUnit_;

    static NotifierFactory notifierFactory_;
};

} // namespace GuiUnits
} // namespace Zorv
