#include "Widgetry/GuiUnits/GuiCollectionUnit.h"
#include "Widgetry/GuiUnits/GuiLocalizationUnit.h"
#include "Widgetry/GuiUnits/GuiMenuItemUnit.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/Localization/LocalizationManagerBase.h"
#include "tests/Widgetry/GuiUnits/GuiUnitsTreeFixture.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

using namespace Zorv::GuiUnits;
using Zorv::System::Delegate;
using Zorv::Testing::GuiUnitsTreeFixture;

namespace {

QString MenuOpenKey()
{
    return "MainMenu_OpenText";
}
QString MenuOpenValue()
{
    return "Open %1";
}
QString MenuExitKey()
{
    return "MainMenu_ExitText";
}
QString MenuExitValue()
{
    return "Exit";
}
QString MenuExitRussian()
{
    return QString::fromUtf8("Выход");
}

class MenuTexts : public Zorv::Localization::LocalizationManagerBase
{
public:
    MenuTexts() : LocalizationManagerBase(Zorv::Localization::LANGUAGE_English) {}
    Zorv::Localization::LocalizationProperty Open;
    Zorv::Localization::LocalizationPropertyDefiner<&MenuOpenKey, &MenuOpenValue> OpenDefiner;
    Zorv::Localization::LocalizationProperty Exit;
    Zorv::Localization::LocalizationPropertyDefiner<&MenuExitKey, &MenuExitValue> ExitDefiner;
};

class MenuTextsRussian : public MenuTexts
{
public:
    Zorv::Localization::LocalizationPropertyRedefiner<&MenuExitKey, &MenuExitRussian> ExitRedefiner;
};

class GuiMenuItemUnitTest : public GuiUnitsTreeFixture
{
protected:
    // The tray's layout: items under "Menu.Items", each with its "Text" unit.
    void AddItem(GuiMenuItemUnit* item, QString const& key = QString())
    {
        QString const name = item->GetId();
        Node("App.Tray.Menu.Items").AddChildUnit(item);
        if (!key.isEmpty())
        {
            auto* text = new GuiLocalizationUnit("Text", key);
            Node("App.Tray.Menu.Items." + name).AddChildUnit(text);
            if (name == "Open")
                text->SetId(key, QString("Velanta Internet"));
        }
        AddRecorder("App.Tray.Menu.Items." + name + ".Events.Triggered." + name, name);
    }

    static QStringList Shown(QMenu* menu)
    {
        QStringList items;
        for (QAction* action : menu->actions())
        {
            if (action->isVisible())
                items << (action->isSeparator() ? "-" : action->text() + (action->isChecked() ? "*" : ""));
        }
        return items;
    }

    MenuTexts texts_;
};

TEST_F(GuiMenuItemUnitTest, TheMenuFollowsItsItemsDelegatesAndTexts)
{
    bool connected = false;
    Delegate<bool()> const whenConnected([&] { return connected; });
    Delegate<bool()> const whenDisconnected([&] { return !connected; });
    Node("App.Tray").AddChildUnit(GuiMenuItemUnit::CreateSubMenu("Menu", {}, {}, {}));
    AddItem(GuiMenuItemUnit::CreateSimpleItem("Open", {}, {}, {}, Delegate<int()>([] { return int(QFont::Bold); }), {}),
            "MainMenu_OpenText");
    AddItem(GuiMenuItemUnit::CreateSimpleItem("Disconnect", whenConnected, {}, whenConnected, {},
                                              Delegate<QMap<QString, QVariant>()>([] {
                                                  return QMap<QString, QVariant>{{"role", "link"}};
                                              })),
            "MainMenu_ExitText");
    auto* separator = GuiMenuItemUnit::CreateSeparator("Separator1", whenDisconnected, {}, {});
    separator->SetOrder("Open", "");
    AddItem(separator);
    AddItem(GuiMenuItemUnit::CreateSimpleItem("Exit", {}, Delegate<bool()>([] { return false; }), {}, {}, {}),
            "MainMenu_ExitText");

    auto* menuUnit = Node("App.Tray.Menu").GetUnit<GuiMenuItemUnit>();
    Menuable* menuable = Node("App.Tray.Menu").GetUnit<Menuable>();
    ASSERT_NE(menuable, nullptr);
    EXPECT_EQ(menuable->GetMenu(), nullptr);
    QMenu* menu = menuable->CreateMenu(Delegate<QAction*()>());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menuable->GetMenu(), menu);
    EXPECT_EQ(Shown(menu), QStringList({"Open Velanta Internet", "-", "Exit"}));
    EXPECT_EQ(menu->actions().at(0)->font().weight(), int(QFont::Bold));
    EXPECT_FALSE(menu->actions().at(3)->isEnabled());

    connected = true;
    MenuTextsRussian russian;
    menuUnit->UpdateState();
    EXPECT_EQ(Shown(menu),
              QStringList({"Open Velanta Internet", QString::fromUtf8("Выход*"), QString::fromUtf8("Выход")}));
    EXPECT_EQ(menu->actions().at(2)->data().toMap().value("role"), "link");

    menu->actions().at(3)->trigger();
    EXPECT_EQ(calls_, QStringList({"Exit:,"}));
    EXPECT_TRUE(asserts_.GetReports().isEmpty());
}

TEST_F(GuiMenuItemUnitTest, ShowingTheMenuFiresItemChangedAndIsVisiblePopsItUp)
{
    Node("App.Tray").AddChildUnit(GuiMenuItemUnit::CreateSubMenu("Menu", {}, {}, {}));
    AddItem(GuiMenuItemUnit::CreateSimpleItem("Exit", {}, {}, {}, {}, {}), "MainMenu_ExitText");
    AddRecorder("App.Tray.Menu.Events.ItemChanged.Refresh", "ItemChanged");
    Node("App.Tray.Menu").AddChildUnit(new GuiPropertiesUnit("Properties"));
    auto* properties = Node("App.Tray.Menu.Properties").GetUnit<GuiPropertiesUnit>();

    properties->SetProperty("IsVisible", true);
    QMenu* menu = Node("App.Tray.Menu").GetUnit<Menuable>()->GetMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(calls_, QStringList({"ItemChanged:,"}));

    properties->SetProperty("IsVisible", false);
    EXPECT_FALSE(menu->isVisible());

    // A given place takes the menu's size into account.
    QSize asked;
    Node("App.Tray.Menu").GetUnit<GuiMenuItemUnit>()->SetPopupPosition([&asked](QSize const& size) {
        asked = size;
        return QPoint(40, 60);
    });
    properties->SetProperty("IsVisible", true);
    EXPECT_EQ(asked, menu->sizeHint());
    EXPECT_EQ(menu->pos(), QPoint(40, 60));
}

// Makes plain objects as items and notes what it is asked.
class MenuCollectionFactory : public GuiCollectionFactoryUnit
{
public:
    MenuCollectionFactory() : GuiCollectionFactoryUnit("Messages") {}
    QStringList notes;
    bool fail = false;

protected:
    QObject* CreateItemInternal(QString const& key) override
    {
        notes << "create";
        return fail ? nullptr : new QObject(&owner_);
        Q_UNUSED(key);
    }
    void InitItem(QString const&) override { notes << "init"; }
    void UpdateLocalization(QString const& key) override { notes << "localize:" + key; }

private:
    QObject owner_;
};

TEST_F(GuiMenuItemUnitTest, CollectionsHandOutKeysAndForgetDeletedItems)
{
    auto* factory = new MenuCollectionFactory;
    Node("App").AddChildUnit(factory);
    QStringList created;
    Node("App.Messages.Events.ItemCreated")
        .AddChildUnit(
            new GuiActionUnit("Note", Delegate<void(QString const&)>([&](QString const& key) { created << key; })));

    QString const first = factory->CreateItem();
    QString const second = factory->CreateItem();
    EXPECT_EQ(created, QStringList({first, second}));
    EXPECT_EQ(first, first.toLower());
    EXPECT_EQ(first.size(), 36);
    EXPECT_EQ(factory->notes, QStringList({"create", "init", "create", "init"}));

    delete factory->FindItem(first);
    QStringList expectedKeys{second};
    EXPECT_EQ(factory->GetKeys(), expectedKeys);
    factory->notes.clear();
    GuiUnitsTree::GetInstance()->updateLocalization();
    EXPECT_EQ(factory->notes, QStringList({"localize:" + second}));

    EXPECT_EQ(factory->FindItem("unknown"), nullptr);
    EXPECT_TRUE(asserts_.GetReports().isEmpty());
    EXPECT_EQ(factory->GetItem<QTimer>(second), nullptr);
    EXPECT_EQ(factory->AddItem(nullptr, "x"), "");
    factory->fail = true;
    EXPECT_EQ(factory->CreateItem(), "");
    EXPECT_EQ(asserts_.GetReports().filter("obj == NULL").size(), 3);
    EXPECT_EQ(factory->GetKeys(), expectedKeys);
}

} // namespace
