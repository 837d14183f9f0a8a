#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/UnitInterfaces.h"
#include "Widgetry/Localization/Localizable.h"
#include "tests/Widgetry/GuiUnits/GuiUnitsTreeFixture.h"

#include <QWidget>

using namespace Zorv::GuiUnits;
using Zorv::Testing::GuiUnitsTreeFixture;

namespace {

QStringList treeEvents;

// Notes its Init, its updateLocalization and its destruction.
class NotingUnit : public GuiUnitBase, public Zorv::Localization::Localizable
{
public:
    explicit NotingUnit(QString const& id) : GuiUnitBase(id) {}
    ~NotingUnit() override { treeEvents << "deleted:" + GetId() + (GuiUnitsTree::IsDisposing() ? ":disposing" : ""); }
    void Init() override { treeEvents << "init:" + GetId(); }
    void updateLocalization() override { treeEvents << "localize:" + GetPathForLog(); }
};

class WidgetUnit : public GuiUnitBase, public Widgetable
{
public:
    WidgetUnit() : GuiUnitBase("Form") {}
    QWidget* GetWidget() override { return &widget_; }

private:
    QWidget widget_;
};

class GuiUnitsTreeTest : public GuiUnitsTreeFixture
{
protected:
    void SetUp() override { treeEvents.clear(); }
};

TEST_F(GuiUnitsTreeTest, PathsNameNodesBelowTheRoot)
{
    struct Case
    {
        char const* lookup;
        char const* path;
    };
    for (Case const c : {Case{"App.Actions.Connect", "App.Actions.Connect"}, Case{"App..Actions", "App.Actions"},
                         Case{".App.", "App"}, Case{"", ""}, Case{"app", "app"}})
        EXPECT_EQ(Node(c.lookup).GetNodePath(), c.path) << c.lookup;

    EXPECT_EQ(&Node("App")["Actions.Connect"], &Node("App.Actions.Connect"));
    EXPECT_EQ(&Node("App")[""], &Node("App"));
    EXPECT_NE(&Node("App"), &Node("app"));
    EXPECT_EQ(Node("App").GetChildNodes().keys(), QStringList({"Actions"}));
    EXPECT_TRUE(asserts_.GetReports().isEmpty());
}

TEST_F(GuiUnitsTreeTest, AddChildUnitPlacesTakesAndOrdersUnits)
{
    GuiUnitsTreeNode& menu = Node("App.Menu");
    EXPECT_EQ(menu.AddChildUnit(nullptr), nullptr);
    ASSERT_EQ(asserts_.GetReports().size(), 1);
    EXPECT_TRUE(asserts_.GetReports().at(0).contains("unit == NULL"));

    auto* first = new NotingUnit("SelfCare");
    EXPECT_EQ(menu.AddChildUnit(first), first);
    EXPECT_EQ(first->GetNode(), &Node("App.Menu.SelfCare"));
    GuiUnitBase* const exit = menu.AddChildUnit(new NotingUnit("Exit"));
    EXPECT_EQ(exit, Node("App.Menu.Exit").GetUnit());

    NotingUnit occupied("SelfCare");
    EXPECT_EQ(menu.AddChildUnit(&occupied), nullptr);
    EXPECT_FALSE(occupied.HasNode());
    EXPECT_EQ(Node("App.Menu.SelfCare").GetUnit(), first);

    auto* separator = new NotingUnit("Separator1");
    separator->SetOrder("SelfCare", "Exit");
    menu.AddChildUnit(separator);
    auto* beforeExit = new NotingUnit("Help");
    beforeExit->SetOrder("Missing", "Exit");
    menu.AddChildUnit(beforeExit);

    QStringList ids;
    for (GuiUnitBase* unit : menu.GetChildUnits())
        ids << unit->GetId();
    EXPECT_EQ(ids, QStringList({"SelfCare", "Separator1", "Help", "Exit"}));
    EXPECT_EQ(treeEvents, QStringList({"init:SelfCare", "init:Exit", "init:Separator1", "init:Help"}));
    EXPECT_EQ(asserts_.GetReports().size(), 1);
}

TEST_F(GuiUnitsTreeTest, GetUnitOfTypeIsSilentOnEmptyNodesAndReportsOtherTypes)
{
    Node("App").AddChildUnit(new GuiPropertiesUnit("Properties"));
    Node("App").AddChildUnit(new WidgetUnit);

    EXPECT_EQ(Node("App.Empty").GetUnit<GuiPropertiesUnit>(), nullptr);
    EXPECT_TRUE(asserts_.GetReports().isEmpty());

    EXPECT_NE(Node("App.Properties").GetUnit<GuiPropertiesUnit>(), nullptr);
    EXPECT_NE(Node("App.Form").GetUnit<Widgetable>(), nullptr);
    EXPECT_TRUE(asserts_.GetReports().isEmpty());

    EXPECT_EQ(Node("App.Properties").GetUnit<Widgetable>(), nullptr);
    ASSERT_EQ(asserts_.GetReports().size(), 1);
    EXPECT_TRUE(asserts_.GetReports().at(0).contains("Expression: t != NULL"));
}

TEST_F(GuiUnitsTreeTest, LocalizationVisitsAUnitBeforeItsChildrenByName)
{
    Node("").AddChildUnit(new NotingUnit("App"));
    Node("App.Forms").AddChildUnit(new NotingUnit("Main"));
    Node("App").AddChildUnit(new NotingUnit("About"));
    Node("App.Forms.Main").AddChildUnit(new NotingUnit("Tab"));
    Node("App").AddChildUnit(new GuiPropertiesUnit("Properties"));
    treeEvents.clear();

    GuiUnitsTree::GetInstance()->updateLocalization();

    EXPECT_EQ(treeEvents, QStringList({"localize:App", "localize:App.About", "localize:App.Forms.Main",
                                       "localize:App.Forms.Main.Tab"}));
}

TEST_F(GuiUnitsTreeTest, DeletingTheTreeDisposesEveryUnitAndLeavesAScratchRoot)
{
    Node("App").AddChildUnit(new NotingUnit("A"));
    Node("App.A").AddChildUnit(new NotingUnit("B"));
    EXPECT_FALSE(GuiUnitsTree::IsDisposing());
    treeEvents.clear();

    GuiUnitsTree::DeleteInstance();

    treeEvents.sort();
    EXPECT_EQ(treeEvents, QStringList({"deleted:A:disposing", "deleted:B:disposing"}));
    EXPECT_FALSE(GuiUnitsTree::IsDisposing());
    EXPECT_EQ(GuiUnitsTree::GetInstance(), nullptr);

    EXPECT_EQ(GuiUnitsTree::Root()["App.A"].GetUnit(), nullptr);
    ASSERT_FALSE(asserts_.GetReports().isEmpty());
    EXPECT_TRUE(asserts_.GetReports().at(0).contains("instance == NULL"));
    GuiUnitsTree::CreateInstance();
}

} // namespace
