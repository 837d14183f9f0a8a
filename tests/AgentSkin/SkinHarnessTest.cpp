// The harness's stand-ins for the agent core, as the skin's units will use them.
#include "tests/support/QtPrinters.h"
#include "tests/support/SkinHarness.h"

namespace {

class SkinHarnessTest : public Zorv::Testing::SkinHarness
{
};

TEST_F(SkinHarnessTest, RecordersNoteActionsAndEventsReachEveryUnitOfTheirNode)
{
    ASSERT_NE(Zorv::Plugin::InterfaceProvider::GetInterface<Zorv::System::SynchronizeInvoke>(), nullptr);
    RecordActions({"ShowMainForm", "ChangeLanguage"});
    Zorv::GuiUnits::Executable::Execute("App.Actions.ShowMainForm");
    // The recorder writes the argument between the parentheses, so this call is noted as
    // ChangeLanguage(2) and the one without an argument as ShowMainForm().
    Zorv::GuiUnits::Executable::Execute("App.Actions.ChangeLanguage", QString("2"));
    EXPECT_EQ(calls_, QStringList({"ShowMainForm()", "ChangeLanguage(2)"}));

    QStringList seen;
    for (QString const label : {"first", "second"})
    {
        // The delegate runs only at FireEvent, after the loop has ended: label is copied because
        // the loop variable is gone by then, while seen is a reference so that both units append
        // to one list.
        Zorv::System::Delegate<void(QString const&)> const note([&seen, label](QString const& value) {
            seen << label + ":" + value;
        });
        Node("App.Events.Initialized").AddChildUnit(new Zorv::GuiUnits::GuiActionUnit(label, note));
    }
    FireEvent("App.Events.Initialized", QString("x"));
    EXPECT_EQ(seen, QStringList({"first:x", "second:x"}));
}

TEST_F(SkinHarnessTest, PropertyWritesAreTypedAndTheLanguageSwitchWritesTheLanguage)
{
    SetAppProperty("MainState", 3);
    // The stored type is checked, not the value: a 3 kept as the text "3" would fail here.
    EXPECT_EQ(AppProperties()->GetPropertyVariant("MainState").type(), QVariant::Int);
    SwitchLanguage(Zorv::Localization::LANGUAGE_Russian);
    // One switch must reach the property, the texts and the resources alike.
    EXPECT_EQ(AppProperties()->GetProperty<QString>("LanguageName"), "ru_ru");
    EXPECT_EQ(Texts()->GetLanguage(), Zorv::Localization::LANGUAGE_Russian);
    EXPECT_EQ(Resources()->GetLanguage(), Zorv::Localization::LANGUAGE_Russian);
}

} // namespace
