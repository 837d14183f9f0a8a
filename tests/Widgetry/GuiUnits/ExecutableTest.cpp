#include "Widgetry/GuiUnits/Executable.h"
#include "tests/Widgetry/GuiUnits/GuiUnitsTreeFixture.h"

using namespace Zorv::GuiUnits;
using Zorv::System::Delegate;
using Zorv::Testing::GuiUnitsTreeFixture;

namespace {

class ExecutableTest : public GuiUnitsTreeFixture
{
protected:
    template <typename Signature>
    void AddAction(QString const& parent, QString const& id, Delegate<Signature> const& delegate)
    {
        Node(parent).AddChildUnit(new GuiActionUnit(id, delegate));
    }
};

TEST_F(ExecutableTest, AMissingUnitGivesAnInvalidResultAndOnlyExecuteVariantReports)
{
    Node("App.Actions").AddChildUnit(new GuiUnitBase("NotExecutable"));
    for (char const* path : {"App.Actions.Missing", "App.Actions.NotExecutable"})
    {
        int const reported = asserts_.GetReports().size();
        QVariant result(7);
        EXPECT_FALSE(Executable::TryExecuteVariant(path, {}, &result));
        EXPECT_EQ(result, QVariant(7));
        EXPECT_FALSE(Executable::TryExecute(path, QString("a")));
        EXPECT_EQ(asserts_.GetReports().size(), reported);

        EXPECT_FALSE(Executable::ExecuteVariant(path, {}).isValid());
        ASSERT_EQ(asserts_.GetReports().size(), reported + 1) << path;
        EXPECT_TRUE(asserts_.GetReports().last().contains(
            "Expression: TryExecuteVariant(GuiUnitsTree::Root()[path].GetUnit(), args, &result)"));
    }
}

TEST_F(ExecutableTest, TypedCallsPackTheirArgumentsInOrder)
{
    AddRecorder("App.Actions.ChangeDevicePassword", "change");
    Executable::Execute("App.Actions.ChangeDevicePassword", QString("old"), QString("new"));
    EXPECT_TRUE(Executable::TryExecute("App.Actions.ChangeDevicePassword", QString("1"), QString("2"), QString("3")));
    Executable::Execute("App.Actions.ChangeDevicePassword");

    QStringList lists;
    AddAction("App.Actions", "RestartAgent", Delegate<void(QStringList const&)>([&](QStringList const& list) {
                  lists << list.join('|');
              }));
    unsigned int selected = 0;
    AddAction("App.Actions", "SelectNetwork", Delegate<void(unsigned int)>([&](unsigned int id) { selected = id; }));
    Executable::Execute("App.Actions.RestartAgent", QStringList({"/minimized", "x"}));
    Executable::Execute("App.Actions.SelectNetwork", 4000000000u);

    EXPECT_EQ(calls_, QStringList({"change:old,new", "change:1,2", "change:,"}));
    EXPECT_EQ(lists, QStringList({"/minimized|x"}));
    EXPECT_EQ(selected, 4000000000u);
    EXPECT_TRUE(asserts_.GetReports().isEmpty());
}

TEST_F(ExecutableTest, ResultsConvertToTheAskedType)
{
    struct Case
    {
        QVariant returned;
        bool asBool;
        QString asText;
    };
    for (Case const& c : {Case{true, true, "true"}, Case{QVariant(0), false, "0"}, Case{QString("yes"), true, "yes"}, Case{QString("false"), false, "false"},
                          Case{QVariant(), false, QString()}, Case{QVariant::fromValue(QSize(1, 2)), false, QString()}})
    {
        GuiUnitsTree::DeleteInstance();
        GuiUnitsTree::CreateInstance();
        AddAction("App.Actions", "Ask", Delegate<QVariant()>([&c] { return c.returned; }));
        bool flag = !c.asBool;
        QString text("unchanged");
        EXPECT_TRUE(Executable::TryExecuteWithResult("App.Actions.Ask", &flag));
        EXPECT_TRUE(Executable::TryExecuteWithResult("App.Actions.Ask", &text));
        EXPECT_TRUE(Executable::TryExecuteWithResult<bool>("App.Actions.Ask", nullptr));
        EXPECT_EQ(flag, c.asBool) << c.returned.typeName();
        EXPECT_EQ(text, c.asText) << c.returned.typeName();
    }

    bool untouched = true;
    EXPECT_FALSE(Executable::TryExecuteWithResult("App.Actions.Missing", &untouched));
    EXPECT_TRUE(untouched);
    EXPECT_TRUE(asserts_.GetReports().isEmpty());
    Executable::ExecuteWithResult("App.Actions.Missing", &untouched);
    ASSERT_EQ(asserts_.GetReports().size(), 1);
    EXPECT_TRUE(asserts_.GetReports().at(0).contains("Expression: TryExecuteWithResult(path, result)"));
}

TEST_F(ExecutableTest, FiringRunsTheChildrenInOrderAndLateSubscribersFromTheNextFiring)
{
    QString const event = "App.Events.StateChanged";
    AddRecorder(event + ".First", "first");
    Node(event).AddChildUnit(new GuiUnitBase("Plain"));
    bool added = false;
    AddAction(event, "Subscriber", Delegate<void()>([&] {
                  if (!added)
                      added = Node(event).AddChildUnit(new GuiActionUnit(
                                  "Late", Delegate<void(QString const&)>(
                                              [this](QString const& a) { calls_ << "late:" + a; }))) != nullptr;
              }));

    Executable::ExecuteChildren(event, QString("1"), QString("x"));
    Executable::ExecuteChildrenVariant(event, {QString("2")});
    Executable::ExecuteChildren("App.Events.Nobody");

    EXPECT_EQ(calls_, QStringList({"first:1,x", "first:2,", "late:2"}));
    EXPECT_TRUE(asserts_.GetReports().isEmpty());
}

TEST_F(ExecutableTest, AThrowingUnitIsLoggedAndItsSiblingsStillRun)
{
    QString const event = "App.Events.DeviceChanged";
    AddRecorder(event + ".Before", "before");
    AddAction(event, "Thrower", Delegate<void()>([] { throw 0; }));
    AddRecorder(event + ".After", "after");
    AddAction("App.Actions", "Empty", Delegate<bool()>());
    AddAction("App.Actions", "Failing", Delegate<QString()>([]() -> QString { throw std::runtime_error("broken"); }));

    Executable::ExecuteChildren(event, QString("a"), QString("b"));
    QVariant result(1);
    EXPECT_TRUE(Executable::TryExecuteVariant("App.Actions.Empty", {}, &result));
    EXPECT_EQ(result, QVariant(1));
    EXPECT_FALSE(Executable::ExecuteVariant("App.Actions.Failing", {}).isValid());

    EXPECT_EQ(calls_, QStringList({"before:a,b", "after:a,b"}));
    QStringList const errors = ErrorLines();
    ASSERT_EQ(errors.size(), 3) << errors.join('\n').toStdString();
    EXPECT_TRUE(errors.at(0).contains("\"App.Events.DeviceChanged.Thrower\"") && errors.at(0).contains("int 0"));
    EXPECT_TRUE(errors.at(1).contains("\"App.Actions.Empty\"") && errors.at(1).contains("An empty delegate is called"));
    EXPECT_TRUE(errors.at(2).contains("\"App.Actions.Failing\"") && errors.at(2).contains("broken"));
}

} // namespace
