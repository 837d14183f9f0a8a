/*
 * Sets up the PIN forms under the "App" node with recorded actions and starting properties, and
 * offers static helpers to open, fill and answer them. A test usually calls AllowOpening and then
 * Open, which collects the controls through View, shows the form and types the codes. The helpers
 * select everything by the form's id; View, Complete and FailureEvent treat an id other than the
 * first two as the reset form. A new form therefore needs its own branch in each of them.
 */
#pragma once

#include "AgentSkin/Network/GuiUnits/VltPasswordChangeFormUnit.h"
#include "AgentSkin/Network/GuiUnits/VltPasswordProtectionModeFormUnit.h"
#include "AgentSkin/Network/GuiUnits/VltPasswordResetFormUnit.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GuiUnits/GuiFactoryUnit.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/SkinHarness.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace Zorv {
namespace Testing {

// Stands in for the detailed main window, the forms' parent.
class StandInWindowUnit : public GuiUnits::GuiFactoryUnit
{
public:
    using GuiFactoryUnit::GuiFactoryUnit;
    void updateLocalization() override {}

protected:
    QWidget* CreateWidget() override
    {
        auto* window = new QWidget();
        // A fixed place, x 100 to 899 and y 50 to 649, makes positions worked out from the parent
        // the same in every run.
        window->setGeometry(100, 50, 800, 600);
        return window;
    }
};

// One PIN form's controls, found by their names.
struct PinFormView
{
    // The pointers are borrowed: the controls live in the unit's dialog, so a view must not be
    // used after that dialog is gone.
    GuiUnits::GuiFormUnit* unit;
    QDialog* dialog;
    // In typing order, with the code the device already knows first and the confirmation, where
    // there is one, last.
    QList<QLineEdit*> fields;
    // One entry for the mode form and two for the others, so index 1 is valid only for the
    // three-field forms.
    QList<GUI::Button*> tooltips;
    GUI::Button* ok;
    GUI::Button* cancel;
    GUI::Button* close;
    QLabel* tries;
    QLabel* title;
    QLabel* titleBg;
};

// The three PIN forms under "App" with a stand-in parent window, the agent
// core's actions recorded, and a running device whose PIN request is on.
class PinFormFixture : public SkinHarness
{
protected:
    // Passing false leaves out the "DetailedForm" node, so the forms have no parent window unit to
    // find.
    PinFormFixture(bool withWindow = true)
    {
        if (withWindow)
            Node("App").AddChildUnit(new StandInWindowUnit("DetailedForm"));
        Node("App").AddChildUnit(new Network::GuiUnits::VltPasswordProtectionModeFormUnit("PasswordProtectionModeForm"));
        Node("App").AddChildUnit(new Network::GuiUnits::VltPasswordResetFormUnit("PasswordResetForm"));
        Node("App").AddChildUnit(new Network::GuiUnits::VltPasswordChangeFormUnit("PasswordChangeForm"));
        // Recorded calls read as name and arguments, for example
        // "ChangeDevicePassword(1234,56789)" would be one entry of calls_.
        RecordActions({"DisableDevicePassword", "EnableDevicePassword", "ChangeDevicePassword", "ResetDevicePassword"});
        SetAppProperty("AppState", 3);
        SetAppProperty("MainState", 8);
        SetAppProperty("PasswordProtectionMode", 1);
    }

    static QStringList FormIds() { return {"PasswordProtectionModeForm", "PasswordChangeForm", "PasswordResetForm"}; }

    // Works before the form was ever shown, because GetWidget makes the dialog when needed. It
    // shows nothing itself.
    static PinFormView View(QString const& id)
    {
        PinFormView view;
        view.unit = Node("App." + id).GetUnit<GuiUnits::GuiFormUnit>();
        view.dialog = qobject_cast<QDialog*>(view.unit->GetWidget());
        QStringList fields;
        QStringList tooltips;
        QString title = "TitleLabel";
        if (id == "PasswordProtectionModeForm")
        {
            fields = QStringList{"PasswordLineEdit"};
            tooltips = QStringList{"ErrorTooltip"};
        }
        else if (id == "PasswordChangeForm")
        {
            fields = QStringList{"CurrentPasswordLineEdit", "NewPasswordLineEdit", "ConfirmNewPasswordLineEdit"};
            tooltips = QStringList{"CurrentPasswordErrorTooltip", "ConfirmNewPasswordErrorTooltip"};
            // This form names its title label differently from the other two.
            title = "Title";
        }
        else
        {
            fields = QStringList{"PukPasswordLineEdit", "PinPasswordLineEdit", "ConfirmPinPasswordLineEdit"};
            tooltips = QStringList{"PukPasswordErrorTooltip", "ConfirmPinPasswordErrorTooltip"};
        }
        // findChild gives null for a name it does not find, so renaming a control in a form means
        // changing the name here too.
        for (QString const& name : fields)
            view.fields << view.dialog->findChild<QLineEdit*>(name);
        for (QString const& name : tooltips)
            view.tooltips << view.dialog->findChild<GUI::Button*>(name);
        view.ok = view.dialog->findChild<GUI::Button*>("OkButton");
        view.cancel = view.dialog->findChild<GUI::Button*>("CancelButton");
        view.close = view.dialog->findChild<GUI::Button*>("CloseButton");
        view.tries = view.dialog->findChild<QLabel*>("TriesCountLabel");
        view.title = view.dialog->findChild<QLabel*>(title);
        view.titleBg = view.dialog->findChild<QLabel*>("TitleBg");
        return view;
    }

    // The form open without a modal run, its fields typed in order.
    static PinFormView Open(QString const& id, QStringList const& texts = {})
    {
        // Keys are sent after Show and one at a time, so they pass the field's own input handling
        // like a user's typing. There may be fewer texts than fields, which leaves the last ones
        // empty, but never more.
        PinFormView view = View(id);
        view.unit->Show();
        for (int i = 0; i < texts.size(); ++i)
            QTest::keyClicks(view.fields[i], texts[i]);
        return view;
    }

    // Codes that complete each field of the form, the new PIN twice alike.
    static QStringList Complete(QString const& id)
    {
        if (id == "PasswordProtectionModeForm")
            return {"1234"};
        if (id == "PasswordChangeForm")
            return {"1234", "56789", "56789"};
        return {"12345678", "4321", "4321"};
    }

    static QString FailureEvent(QString const& id)
    {
        // The mode form's event is the one for disabling, which fits mode 1 from the constructor.
        // A test in mode 2 has to name the enabling event itself.
        return id == "PasswordProtectionModeForm" ? "App.Events.DisableDevicePasswordFailed"
               : id == "PasswordChangeForm"       ? "App.Events.ChangeDevicePasswordFailed"
                                                  : "App.Events.ResetDevicePasswordFailed";
    }

    static QString SuccessEvent(QString const& id)
    {
        QString event = FailureEvent(id);
        // replace() edits the local string and returns it, so
        // "App.Events.ResetDevicePasswordFailed" gives "App.Events.ResetDevicePasswordSucceeded".
        return event.replace("Failed", "Succeeded");
    }

    static QString TriesProperty(QString const& id)
    {
        // The mode and change forms share one count, so setting it affects both.
        return id == "PasswordResetForm" ? "PukTriesRemained" : "PinTriesRemained";
    }

    // The states in which the form stays open.
    static void AllowOpening(QString const& id)
    {
        SetAppProperty("MainState", id == "PasswordResetForm" ? 16 : 8);
    }

    // ShowModal's result, with what runs inside its loop.
    static int RunModal(QString const& id, std::function<void(PinFormView const&)> const& inside)
    {
        PinFormView const view = View(id);
        // ShowModal blocks, so the callback is queued first and runs once the modal loop handles
        // events. The callback has to end the dialog, or ShowModal does not return. The view and
        // the callback are captured by copy, and the dialog as context drops the call if it is
        // destroyed first.
        QTimer::singleShot(0, view.dialog, [view, inside] { inside(view); });
        return view.unit->ShowModal();
    }
};

} // namespace Testing
} // namespace Zorv
