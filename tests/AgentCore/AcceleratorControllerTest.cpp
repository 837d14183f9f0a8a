#include "tests/AgentCore/AcceleratorControllerFixture.h"

#include "Widgetry/GUI/Form.h"
#include "Widgetry/GuiUnits/GuiAcceleratorUnit.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/LogCapture.h"

#include <QTest>

namespace {

using namespace Zorv;

using AcceleratorControllerTest = Testing::AcceleratorControllerFixture;

TEST_F(AcceleratorControllerTest, KeysOnAFocusedFormRunTheirUnitsUnlessLocked)
{
    GUI::Form form(nullptr, "App.TestForm", "");
    GuiUnits::AddAccelerators("App", &form);
    form.show();

    struct Case
    {
        char const* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool locked;
        char const* call;
        bool troubleshooter;
    };
    Qt::KeyboardModifiers const ctrl = Qt::ControlModifier;
    Qt::KeyboardModifiers const ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    Case const cases[] = {
        {"Ctrl-W", Qt::Key_W, ctrl, false, "App.TestForm.Actions.Hide()", false},
        {"Ctrl-M hides as Ctrl-W", Qt::Key_M, ctrl, false, "App.TestForm.Actions.Hide()", false},
        {"Ctrl-W while locked", Qt::Key_W, ctrl, true, "App.TestForm.Actions.Hide()", false},
        {"Ctrl-Shift-W", Qt::Key_W, ctrlShift, false, nullptr, false},
        {"Ctrl-Alt-M", Qt::Key_M, ctrl | Qt::AltModifier, false, "App.Events.HideAllFormsRaised()", false},
        {"Ctrl-Alt-M while locked", Qt::Key_M, ctrl | Qt::AltModifier, true, nullptr, false},
        {"Ctrl+Shift+G", Qt::Key_G, ctrlShift, false, "App.Actions.RestartService()", false},
        {"Ctrl+Shift+G while locked", Qt::Key_G, ctrlShift, true, nullptr, false},
        {"Ctrl+Shift+H", Qt::Key_H, ctrlShift, false, "App.Actions.StopService()", false},
        {"Ctrl+Shift+H while locked", Qt::Key_H, ctrlShift, true, nullptr, false},
        {"Ctrl+Shift+Alt+H", Qt::Key_H, ctrlShift | Qt::AltModifier, false, nullptr, false},
        {"Ctrl+Shift+8 while locked", Qt::Key_8, ctrlShift, true, nullptr, true},
        {"Ctrl+Shift+Alt+8", Qt::Key_8, ctrlShift | Qt::AltModifier, false, nullptr, false},
        {"Ctrl+Shift+keypad 8", Qt::Key_8, ctrlShift | Qt::KeypadModifier, false, nullptr, false},
    };
    int starts = 0;
    for (Case const& c : cases)
    {
        application_->lock(c.locked);
        TakeCalls();
        QTest::keyClick(&form, c.key, c.modifiers);
        QStringList const expected = c.call != nullptr ? QStringList{c.call} : QStringList();
        EXPECT_EQ(TakeCalls(), expected) << c.name;
        if (c.troubleshooter)
        {
            ++starts;
            EXPECT_TRUE(Testing::RunUntil([&] { return StandInLog().count("started") == starts; })) << c.name;
        }
    }
    // Every start happened with no arguments, and nothing started the stand-in besides.
    EXPECT_EQ(StandInLog(), QString("started 0\n").repeated(starts));
}

TEST_F(AcceleratorControllerTest, TheTroubleshooterActionAndLateOrMissingUnits)
{
    GUI::Form form(nullptr, "App.TestForm", "");
    GuiUnits::AddAccelerators("App", &form);
    form.show();

    // A unit added after the form was set up is not bound to it.
    GuiUnits::GuiUnitsTree::Root()["App.Accelerators"].AddChildUnit(new GuiUnits::GuiAcceleratorUnit(
        "Late", AcceleratorTable::KEY_L, Qt::ControlModifier,
        System::Delegate<void()>([this] { calls_ << "Late"; })));
    QTest::keyClick(&form, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(TakeCalls(), QStringList());

    application_->lock(true);
    GuiUnits::Executable::Execute("App.Actions.ShowTroubleshooting");
    EXPECT_TRUE(Testing::RunUntil([] { return StandInLog() == "started 0\n"; })) << StandInLog().toStdString();

    // Missing units: the framework reports each, nothing else happens.
    application_->lock(false);
    GuiUnits::GuiUnitsTree::Root()["App.Actions"].RemoveChildUnit("StopService");
    GUI::Form bare(nullptr, "App.BareForm", "");
    GuiUnits::AddAccelerators("App", &bare);
    bare.show();
    Testing::AssertRecorder asserts;
    QTest::keyClick(&form, Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&bare, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(asserts.GetReports().size(), 2) << asserts.GetReports().join("\n").toStdString();
    EXPECT_EQ(TakeCalls(), QStringList());
}

// An installation without FixAssist: the shortcut does nothing the user sees,
// so the log says which program is missing.
TEST_F(AcceleratorControllerTest, AMissingTroubleshooterIsLoggedByItsPath)
{
    Testing::LogCapture log;
    QString const missing = System::RuntimePaths::GetRoot() + "/no such folder/FixAssist";
    GUI::AcceleratorController::SetTroubleshooterProgram(missing);
    GuiUnits::Executable::Execute("App.Actions.ShowTroubleshooting");
    EXPECT_TRUE(log.ReadAll().contains("ERROR DesktopLaunch: cannot start the program '" + missing + "'"))
        << qPrintable(log.ReadAll());
}

} // namespace
