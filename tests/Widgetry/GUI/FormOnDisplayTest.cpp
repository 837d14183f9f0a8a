// Real X events on an Xvfb display: run by velanta_add_display_test, never on offscreen.
#include "Widgetry/GUI/Form.h"
#include "Widgetry/GuiUnits/GuiAcceleratorUnit.h"
#include "tests/Widgetry/GuiUnits/GuiUnitsTreeFixture.h"
#include "tests/support/DisplayInput.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QKeyEvent>
#include <QProcess>
#include <QTest>
#include <functional>

using namespace Zorv::GuiUnits;
using Zorv::AcceleratorTable;
using Zorv::GUI::Form;

namespace {

// Runs forms against a real display, with input sent through the xdotool helper. Input arrives
// asynchronously, so each test hands XdoTool a condition that tells when its last event has come
// in.
class OnDisplayFormTest : public Zorv::Testing::GuiUnitsTreeFixture
{
protected:
    static void XdoTool(QStringList const& arguments, std::function<bool()> const& arrived)
    {
        Zorv::Testing::DisplayInput::XdoTool(arguments, arrived);
    }
    static void ShowActive(Form& form) { Zorv::Testing::DisplayInput::ShowActive(form); }

    // Its keys and buttons counters give the tests something to wait on: they note a counter
    // before sending input and wait until it has grown.
    Zorv::Testing::DisplayInput releases_;
};

TEST_F(OnDisplayFormTest, KeysFromTheXServerRunTheFormsAccelerators)
{
    struct Binding
    {
        char const* id;
        AcceleratorTable::KEY_VIRTUAL_CODE key;
        Qt::KeyboardModifiers modifiers;
    };
    for (Binding const& b : {Binding{"Hide", AcceleratorTable::KEY_W, Qt::ControlModifier},
                             Binding{"HideAllForms", AcceleratorTable::KEY_M, Qt::ControlModifier | Qt::AltModifier},
                             Binding{"ShowTroubleshooting", AcceleratorTable::KEY_8, Qt::MetaModifier}})
    {
        QString const id = b.id;
        // The id is captured by copy because the delegate runs long after this loop iteration has
        // ended.
        Zorv::System::Delegate<void(QString const&, QString const&)> const record(
            [this, id](QString const& first, QString const& second) { calls_ << id + ":" + first + "," + second; });
        Node("App.Accelerators").AddChildUnit(new GuiAcceleratorUnit(id, b.key, b.modifiers, record));
    }
    Form form(nullptr, "App.Form", "");
    AddAccelerators("App", &form);
    ShowActive(form);

    struct Case
    {
        char const* keys;
        char const* call;
    };
    // A null call means that no accelerator may run: an extra Shift must not match Ctrl+W, and the
    // keypad 8 must not stand in for the 8 of the main row. The binding declared with MetaModifier
    // is expected to answer to Ctrl+Shift+8.
    Case const cases[] = {
        {"ctrl+w", "Hide"},
        {"ctrl+shift+w", nullptr},
        {"ctrl+alt+m", "HideAllForms"},
        {"ctrl+shift+8", "ShowTroubleshooting"},
        {"ctrl+shift+KP_8", nullptr},
    };
    for (Case const& c : cases)
    {
        calls_.clear();
        int const before = releases_.keys;
        // Waiting for the key release, not for the call, also works for the cases that expect no
        // call. The release follows the press, so an accelerator would have been recorded by then.
        XdoTool({"key", c.keys}, [&] { return releases_.keys > before; });
        QStringList const expected = c.call != nullptr ? QStringList{QString(c.call) + ":App.Form,"} : QStringList();
        EXPECT_EQ(calls_, expected) << c.keys;
    }
}

TEST_F(OnDisplayFormTest, AFormFollowsADragByItsBackground)
{
    Form form(nullptr, "App.Form", "");
    ShowActive(form);
    QPoint const start = form.pos();
    QPoint const press = form.mapToGlobal(QPoint(30, 30));
    int const before = releases_.buttons;
    // The drag stops once at (20, 10) before it ends at (40, 30). The form must end up moved by
    // the final offset, not by the sum of both stops, which would be (60, 40).
    XdoTool({"mousemove", QString::number(press.x()), QString::number(press.y()), "mousedown", "1", "mousemove",
             QString::number(press.x() + 20), QString::number(press.y() + 10), "mousemove",
             QString::number(press.x() + 40), QString::number(press.y() + 30), "mouseup", "1"},
            [&] { return releases_.buttons > before; });
    EXPECT_EQ(form.pos(), start + QPoint(40, 30));
}

} // namespace
