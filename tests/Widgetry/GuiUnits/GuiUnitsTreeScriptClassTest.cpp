#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"
#include "Widgetry/GuiUnits/GuiScriptableUnit.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "Widgetry/GuiUnits/WidgetVariantConverter.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScriptingHostFixture.h"

using namespace Zorv::GuiUnits;
using Zorv::System::Delegate;

namespace {

// The script host's engine with the tree registered as "ApplicationTree".
class GuiUnitsTreeScriptClassTest : public Zorv::Testing::ScriptingHostFixture
{
protected:
    GuiUnitsTreeScriptClassTest()
    {
        GuiUnitsTree::CreateInstance();
        GuiUnitsTree::GetInstance()->RegisterForScripting("ApplicationTree", host_.getEngine());
    }
    ~GuiUnitsTreeScriptClassTest() override
    {
        if (GuiUnitsTree::GetInstance() != nullptr)
            GuiUnitsTree::DeleteInstance();
    }

    static GuiUnitsTreeNode& At(QString const& path) { return GuiUnitsTree::Root()[path]; }

    Zorv::Testing::LogCapture log_;
    Zorv::Testing::AssertRecorder asserts_;
    QStringList received_;
};

TEST_F(GuiUnitsTreeScriptClassTest, ScriptCallsReachHandlersWithConvertedArguments)
{
    At("App.Actions").AddChildUnit(new GuiActionUnit(
        "Join", Delegate<QString(int, QString const&)>([](int n, QString const& text) {
            return QString::number(n) + "/" + text;
        })));
    At("App.Actions").AddChildUnit(new GuiActionUnit(
        "IsOpen", Delegate<bool(QString const&)>([](QString const& url) { return url == "http://a/"; })));
    At("App.Actions").AddChildUnit(new GuiActionUnit(
        "EnterDevicePassword", Delegate<void(QString const&)>([this](QString const& pin) {
            received_ << (pin.isNull() ? "<null>" : pin);
        })));
    At("App").AddChildUnit(new GuiPropertiesUnit("Properties"));
    At("App.Actions").AddChildUnit(new GuiActionUnit("NoDelegate", Zorv::System::DynamicDelegate()));
    At("App.Actions").AddChildUnit(new GuiActionUnit("Thrower", Delegate<bool()>([]() -> bool { throw 0; })));

    ExpectCases({
        {"typeof ApplicationTree.App.Actions.NoDelegate(1)", "undefined"},
        {"typeof ApplicationTree.App.Actions.Thrower()", "undefined"},
        {"ApplicationTree.App.Actions.Join(1, 'a')", "1/a"},
        {"ApplicationTree.App.Actions.Join(2.9, 7, 'surplus')", "2/7"},
        {"typeof ApplicationTree.App.Actions.IsOpen('http://a/')", "boolean"},
        {"ApplicationTree.App.Actions.IsOpen('http://b/')", "false"},
        {"typeof ApplicationTree.App.Actions.Missing()", "undefined"},
        {"typeof ApplicationTree.App.Properties()", "undefined"},
        {"ApplicationTree.App.Properties.setProperty('Mode', 'x')", "true"},
        {"ApplicationTree.App.Properties.getProperty('Mode')", "x"},
        {"typeof ApplicationTree.App.Properties.getProperty('Absent')", "undefined"},
        {"ApplicationTree.App.Actions.setProperty('Mode', 1)", "false"},
        {"String(ApplicationTree.App.Actions.Join)", "[GuiUnitsTreeNode App.Actions.Join]"},
        {"'' + ApplicationTree.App", "[GuiUnitsTreeNode App]"},
    });
    Evaluate("ApplicationTree.App.Actions.EnterDevicePassword();"
             "ApplicationTree.App.Actions.EnterDevicePassword(undefined);"
             "ApplicationTree.App.Actions.EnterDevicePassword(1234)");

    EXPECT_EQ(received_, QStringList({"<null>", "<null>", "1234"}));
    EXPECT_TRUE(log_.ReadAll().contains("\"App.Actions.Thrower\" failed: int 0"));
    QScriptValue scriptable = At("App.Actions.Join").GetUnit()->GetScriptable(host_.getEngine());
    EXPECT_EQ(scriptable.call(QScriptValue(), {QScriptValue(3), QScriptValue("b")}).toString(), "3/b");
    EXPECT_EQ(At("App.Actions.Join").GetUnit()->CreateScriptableUnit(), nullptr);
    EXPECT_EQ(At("App.Properties").GetUnit<GuiPropertiesUnit>()->GetPropertyVariant("Mode"), QVariant("x"));
    EXPECT_TRUE(asserts_.GetReports().isEmpty());
}

TEST_F(GuiUnitsTreeScriptClassTest, AMessageOfAnUnknownKindEndsTheCallWithAnErrorLine)
{
    QStringList sent;
    At("App.Actions").AddChildUnit(new GuiActionUnit(
        "SendNetworkMessage", Delegate<void(QSharedPointer<Zorv::Network::Message>)>(
                                  [&sent](QSharedPointer<Zorv::Network::Message> message) {
                                      sent << message->GetContent();
                                  })));

    Evaluate("ApplicationTree.App.Actions.SendNetworkMessage({kind: 11, content: 'lost'});"
             "ApplicationTree.App.Actions.SendNetworkMessage({content: 'kept'})");
    Executable::Execute("App.Actions.SendNetworkMessage", QVariant(QVariantMap{{"kind", -1}}));

    EXPECT_EQ(sent, QStringList({"kept"}));
    QString const logText = log_.ReadAll();
    EXPECT_EQ(logText.count("\"App.Actions.SendNetworkMessage\" failed: int 0"), 2) << logText.toStdString();
}

TEST_F(GuiUnitsTreeScriptClassTest, MethodNamesWinOverChildNamesAndPrintingRunsNoUnit)
{
    int runs = 0;
    for (char const* name : {"toString", "valueOf", "getProperty"})
        At("App.Odd").AddChildUnit(new GuiActionUnit(name, Delegate<void()>([&runs] { ++runs; })));
    At("").AddChildUnit(new GuiActionUnit("App", Delegate<void()>([&runs] { ++runs; })));

    ExpectCases({{"typeof ApplicationTree.App.Odd.toString", "function"},
                 {"ApplicationTree.App.Odd.toString()", "[GuiUnitsTreeNode App.Odd]"},
                 {"typeof ApplicationTree.App.Odd.getProperty('x')", "undefined"},
                 {"String(ApplicationTree.App)", "[GuiUnitsTreeNode App]"}});
    EXPECT_EQ(runs, 0);
    Evaluate("ApplicationTree.App()");
    EXPECT_EQ(runs, 1);
}

TEST_F(GuiUnitsTreeScriptClassTest, ScriptableUnitsSubscribeToEventsAndProperties)
{
    auto* properties = new GuiPropertiesUnit("Properties");
    At("App").AddChildUnit(properties);
    Evaluate("var seen = [];"
             "ApplicationTree.App.Events.Connected.addScriptable('Logger', function (a, b) {"
             "  seen.push('event:' + a + ',' + b); });"
             "ApplicationTree.App.Events.Connected.addScriptable('Exec', {"
             "  prefix: 'exec', execute: function (a) { seen.push(this.prefix + ':' + a); return 'done'; } });"
             "ApplicationTree.App.Properties.Events.PropertyChanged.addScriptable('Lang', {"
             "  propertyName: 'Language', execute: function (name, value) { seen.push(name + '=' + value); } });"
             "ApplicationTree.App.Properties.Events.PropertyChanged.addScriptable('Any', function (name) {"
             "  seen.push('any:' + name); });");
    EXPECT_EQ(Text("ApplicationTree.App.Events.Connected.addScriptable('Logger', {})"), "false");

    Executable::ExecuteChildren("App.Events.Connected", QString("wifi"), true);
    properties->SetProperty("Language", 2);
    properties->SetProperty("Width", 10);
    QVariant result;
    EXPECT_TRUE(Executable::TryExecuteVariant("App.Events.Connected.Exec", {QString("direct")}, &result));

    EXPECT_EQ(result, QVariant("done"));
    EXPECT_EQ(Text("seen.join('|')"),
              "event:wifi,true|exec:wifi|Language=2|any:Language|any:Width|exec:direct");
}

TEST_F(GuiUnitsTreeScriptClassTest, ScriptsChangeTheEventObjectAndThrowOnlyIntoTheLog)
{
    Evaluate("ApplicationTree.App.Events.BeforeUrlOpening.addScriptable('Rewrite', function (event) {"
             "  event.url = event.url + '?lang=ru'; });"
             "ApplicationTree.App.Events.BeforeUrlOpening.addScriptable('Broken', function () {"
             "  throw new Error('bad handler'); });"
             "ApplicationTree.App.Events.BeforeUrlOpening.addScriptable('After', function (event) {"
             "  event.seenAfter = true; });");
    QScriptValue event = host_.getEngine()->newObject();
    event.setProperty("url", "http://example.test/");

    Executable::ExecuteChildrenScriptable("App.Events.BeforeUrlOpening", {event});

    EXPECT_EQ(event.property("url").toString(), "http://example.test/?lang=ru");
    EXPECT_TRUE(event.property("seenAfter").toBool());
    EXPECT_FALSE(host_.getEngine()->hasUncaughtException());
    QString const logText = log_.ReadAll();
    EXPECT_TRUE(logText.contains("\"App.Events.BeforeUrlOpening.Broken\"")) << logText.toStdString();
    EXPECT_TRUE(logText.contains("bad handler"));
}

TEST_F(GuiUnitsTreeScriptClassTest, CreatedHandlersReceiveTheWidgetFromBothSides)
{
    QWidget widget;
    QList<QWidget*> received;
    At("App.Form.Events.Created")
        .AddChildUnit(new GuiActionUnit("Skin", Delegate<void(QWidget*)>([&](QWidget* w) { received << w; })));
    host_.getEngine()->globalObject().setProperty("formWidget", host_.getEngine()->newQObject(&widget));

    Executable::ExecuteChildren("App.Form.Events.Created", &widget);
    Evaluate("ApplicationTree.App.Form.Events.Created.Skin(formWidget);"
             "ApplicationTree.App.Form.Events.Created.Skin({})");

    EXPECT_EQ(received, QList<QWidget*>({&widget, &widget, nullptr}));
}

TEST_F(GuiUnitsTreeScriptClassTest, AfterTheTreeIsGoneEveryAccessIsUndefined)
{
    Evaluate("var kept = ApplicationTree.App.Actions;");
    GuiUnitsTree::DeleteInstance();

    ExpectCases({{"typeof ApplicationTree.App", "undefined"},
                 {"typeof kept.Connect", "undefined"},
                 {"typeof kept()", "undefined"},
                 {"typeof kept.addScriptable('X', function () {})", "undefined"},
                 {"typeof kept.getProperty('X')", "undefined"},
                 {"kept.setProperty('X', 1)", "false"}});
    EXPECT_TRUE(asserts_.GetReports().isEmpty());

    GuiUnitsTree::CreateInstance();
    ExpectCases({{"typeof kept.Connect", "function"}});
    EXPECT_TRUE(GuiUnitsTree::Root().GetChildNodes().contains("App"));
    EXPECT_FALSE(GuiUnitsTree::Root()["App.Actions"].GetChildNodes().contains("X"));
}

} // namespace
