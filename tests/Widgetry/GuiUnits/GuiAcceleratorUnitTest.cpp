#include "Widgetry/GUI/DialogForm.h"
#include "Widgetry/GUI/Form.h"
#include "Widgetry/GuiUnits/GuiAcceleratorUnit.h"
#include "tests/Widgetry/GuiUnits/GuiUnitsTreeFixture.h"

#include <QKeyEvent>
#include <QTest>

using namespace Zorv::GuiUnits;
using Zorv::AcceleratorTable;
using Zorv::GUI::DialogForm;
using Zorv::GUI::Form;
using Zorv::Testing::GuiUnitsTreeFixture;

namespace {

Qt::KeyboardModifiers const AcceleratorCtrl = Qt::ControlModifier;
Qt::KeyboardModifiers const AcceleratorCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// A form whose event handler the test calls directly.
class AcceleratorTestForm : public Form
{
public:
    AcceleratorTestForm() : Form(nullptr, "App.Form", "") {}
    using Form::event;
};

// The agent's accelerators under "App", and the form's own Ctrl-W under "App.Form".
class GuiAcceleratorUnitTest : public GuiUnitsTreeFixture
{
protected:
    void SetUp() override
    {
        AddAccelerator("App", "Hide", AcceleratorTable::KEY_W, Qt::ControlModifier);
        AddAccelerator("App", "HideAllForms", AcceleratorTable::KEY_M, Qt::ControlModifier | Qt::AltModifier);
        AddAccelerator("App", "Minimize", AcceleratorTable::KEY_M, Qt::ControlModifier);
        AddAccelerator("App", "ShowTroubleshooting", AcceleratorTable::KEY_8, Qt::MetaModifier);
        AddAccelerator("App", "GenerateSummary", AcceleratorTable::KEY_5, Qt::MetaModifier);
        AddAccelerator("App.Form", "Hide", AcceleratorTable::KEY_W, Qt::ControlModifier);
    }

    void AddAccelerator(QString const& owner, QString const& id, AcceleratorTable::KEY_VIRTUAL_CODE key,
                        Qt::KeyboardModifiers modifiers)
    {
        QString const label = owner + "." + id;
        Zorv::System::Delegate<void(QString const&, QString const&)> const record(
            [this, label](QString const& first, QString const& second) {
                calls_ << label + ":" + first + "," + second;
            });
        Node(owner + ".Accelerators").AddChildUnit(new GuiAcceleratorUnit(id, key, modifiers, record));
    }

    template <typename F>
    void Bind(F& form)
    {
        AddAccelerators("App", &form);
        AddAccelerators("App.Form", &form);
    }
};

TEST_F(GuiAcceleratorUnitTest, ShortcutOverrideEventsRunTheBoundUnitWithTheFormsStrings)
{
    AcceleratorTestForm form;
    Bind(form);
    AddAccelerator("App", "Late", AcceleratorTable::KEY_L, Qt::ControlModifier);

    struct Case
    {
        char const* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        quint32 scanCode;
        char const* call;
    };
    Case const cases[] = {
        {"Ctrl-W, the form's own", Qt::Key_W, AcceleratorCtrl, 25, "App.Form.Hide"},
        {"Ctrl-Shift-W", Qt::Key_W, AcceleratorCtrlShift, 25, nullptr},
        {"Ctrl-M", Qt::Key_M, AcceleratorCtrl, 58, "App.Minimize"},
        {"Ctrl-Alt-M", Qt::Key_M, AcceleratorCtrl | Qt::AltModifier, 58, "App.HideAllForms"},
        {"Ctrl+Shift+8 under X", Qt::Key_Asterisk, AcceleratorCtrlShift, 17, "App.ShowTroubleshooting"},
        {"Ctrl+Shift+8 without scan code", Qt::Key_8, AcceleratorCtrlShift, 0, "App.ShowTroubleshooting"},
        {"Ctrl+Shift+5 under X", Qt::Key_Percent, AcceleratorCtrlShift, 14, "App.GenerateSummary"},
        {"Ctrl+Shift+keypad 8", Qt::Key_8, AcceleratorCtrlShift | Qt::KeypadModifier, 80, nullptr},
        {"Ctrl-8 without Shift", Qt::Key_8, AcceleratorCtrl, 17, nullptr},
        {"added after binding", Qt::Key_L, AcceleratorCtrl, 46, nullptr},
    };
    for (Case const& c : cases)
    {
        calls_.clear();
        QKeyEvent event(QEvent::ShortcutOverride, c.key, c.modifiers, c.scanCode, 0, 0);
        event.ignore();
        form.event(&event);
        QStringList const expected = c.call != nullptr ? QStringList{QString(c.call) + ":App.Form,"} : QStringList();
        EXPECT_EQ(calls_, expected) << c.name;
        EXPECT_EQ(event.isAccepted(), c.call != nullptr) << c.name;
    }

    calls_.clear();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_W, AcceleratorCtrl, 25, 0, 0);
    form.event(&press);
    EXPECT_TRUE(calls_.isEmpty());
    EXPECT_TRUE(asserts_.GetReports().isEmpty());
}

TEST_F(GuiAcceleratorUnitTest, KeysTypedIntoAFormOrADialogReachTheirAccelerators)
{
    Form form(nullptr, "App.Form", "");
    DialogForm dialog(nullptr, "App.Dialog", "second");
    Bind(form);
    AddAccelerators("App", &dialog);
    for (QWidget* widget : {static_cast<QWidget*>(&form), static_cast<QWidget*>(&dialog)})
    {
        widget->show();
        QTest::keyClick(widget, Qt::Key_W, Qt::ControlModifier);
        QTest::keyClick(widget, Qt::Key_8, Qt::ControlModifier | Qt::ShiftModifier);
    }
    EXPECT_EQ(calls_, QStringList({"App.Form.Hide:App.Form,", "App.ShowTroubleshooting:App.Form,",
                                   "App.Hide:App.Dialog,second", "App.ShowTroubleshooting:App.Dialog,second"}));
}

} // namespace
