// The PIN forms' road to the service and back: the real agent with the real
// skin, the fake service program on the agent pipe. One request per OK, the
// answer shown, and none of the typed codes in the log or a report.
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiFactoryUnit.h"
#include "tests/AgentCore/AgentApplicationFixture.h"
#include "tests/AgentCore/Communication/FakeServiceProcess.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtPrinters.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

using namespace Zorv;
using namespace Zorv::Testing;

namespace {

// Stands in for the detailed main window where the skin has none yet.
class RoadWindowUnit : public GuiUnits::GuiFactoryUnit
{
public:
    using GuiFactoryUnit::GuiFactoryUnit;
    void updateLocalization() override {}

protected:
    QWidget* CreateWidget() override { return new QWidget(); }
};

// One try of a form: the codes typed, the call the fake must receive, and the
// service's answer.
struct PinTry
{
    // One code for each name in RunTries' fieldNames, in the same order; RunTries indexes this
    // list by field, so it must not be shorter.
    QStringList codes;
    // The text awaited in the fake's output, with string arguments in quotes.
    QString received;
    // Push commands without the word "push", sent in this order. The statistics come before the
    // verdict, so the tries label is up to date by the time the form closes or shows its error.
    QStringList answer;
};

class PinFormsRoadTest : public AgentApplicationFixture
{
protected:
    PinFormsRoadTest() { GuiExtensionsManager::SetLibraryFileName("libAgentSkin.so"); }
    // The link settings are static and outlive the fixture, so the 10 that StartAgent sets must
    // not carry over into the next test.
    ~PinFormsRoadTest() override { AgentApplication::SetServiceLink(2500, QString()); }

    static GuiUnits::GuiUnitsTreeNode& Node(QString const& path) { return GuiUnits::GuiUnitsTree::Root()[path]; }
    // Needs an initialized agent, because the properties unit is used without a null check.
    static QVariant AppProperty(QString const& name)
    {
        return Node("App.Properties").GetUnit<GuiUnits::GuiPropertiesUnit>()->GetPropertyVariant(name);
    }

    // The agent running on the fake, with the device in the given state and the PIN request on.
    void StartAgent(int mainState)
    {
        QString const script = System::RuntimePaths::GetRoot() + "/push-device";
        // The starting counts differ from those in the answers, so a label reading 2 after a
        // failure proves that the answer arrived and was shown.
        ASSERT_TRUE(WriteTestFile(script, "push SetNetworkStatisticsMain stats:{\"passwordProtectionMode\":1,"
                                          "\"pinTriesRemained\":3,\"pukTriesRemained\":10}\n"
                                          "push SetState i:" +
                                              QByteArray::number(mainState) + "\n"));
        service_.Start({"--script", script});
        AgentApplication::SetServiceLink(10, QString());
        MakeApplication();
        ASSERT_TRUE(application_->initialize(false, true));
        // The agent has pointed the log at its own file by now.
        log_.reset(new LogCapture());
        if (Node("App.DetailedForm").GetUnit() == nullptr)
            Node("App").AddChildUnit(new RoadWindowUnit("DetailedForm"));
        GuiUnits::Executable::ExecuteChildren("App.Events.Initialized");
        application_->start(false);
        // The two properties are fed by separate pushes, so both are awaited before a test opens a
        // form.
        ASSERT_TRUE(RunUntil([mainState] {
            return AppProperty("MainState").toInt() == mainState && AppProperty("PasswordProtectionMode").toInt() == 1;
        }));
    }

    // Opens the form modally and makes each try inside its run; gives ShowModal's result.
    int RunTries(QString const& form, QStringList const& fieldNames, QList<PinTry> const& tries, QString const& tooltipName)
    {
        auto* dialog = qobject_cast<QDialog*>(Node("App." + form).GetUnit<GuiUnits::GuiFactoryUnit>()->GetWidget());
        // ShowModal blocks until the dialog ends, so the tries are queued first and run from the
        // dialog's own event loop. With the dialog as context, the call is dropped if the dialog
        // is destroyed.
        QTimer::singleShot(0, dialog, [this, dialog, fieldNames, tries, tooltipName] {
            for (PinTry const& attempt : tries)
            {
                // Typing adds to whatever a field holds. The second try's expected call therefore
                // also proves that the first code is gone: with leftovers it would read
                // "7395826048173" and not "6048173".
                for (int i = 0; i < fieldNames.size(); ++i)
                    QTest::keyClicks(dialog->findChild<QLineEdit*>(fieldNames[i]), attempt.codes[i]);
                // Return in the last field submits the form, in place of a click on OK.
                QTest::keyClick(dialog->findChild<QLineEdit*>(fieldNames.last()), Qt::Key_Return);
                EXPECT_TRUE(service_.WaitForOutput(attempt.received)) << qPrintable(service_.Output());
                for (QString const& call : attempt.answer)
                    service_.Command("push " + call);
                auto* tooltip = dialog->findChild<GUI::Button*>(tooltipName);
                // A try ends in one of two ways: the form closes or its error tooltip appears. On
                // a timeout the run goes on and the entry below reads "no error".
                EXPECT_TRUE(RunUntil([&] { return !dialog->isVisible() || tooltip->isVisible(); }));
                // The label's wording depends on the language, so all but its digits is removed:
                // "Tries left: 2" becomes "2". This string hides the captured list of the same
                // name, which the loop is already walking.
                QString tries = dialog->findChild<QLabel*>("TriesCountLabel")->text();
                tries.remove(QRegularExpression("\\D"));
                // The closed dialog is tested first, since a tooltip inside it is no longer
                // visible either.
                shown_ << (!dialog->isVisible()     ? QString("closed")
                           : tooltip->isVisible() ? "error, tries " + tries
                                                  : "no error, tries " + tries);
            }
            // Without this a form left open by its last try would keep ShowModal from returning,
            // and the test would hang where it should fail.
            if (dialog->isVisible())
                dialog->reject();
        });
        // The result is the dialog's own: 1 for accepted, 0 for rejected.
        return GuiUnits::Executable::ExecuteVariant("App." + form + ".Actions.ShowModal", {}).toInt();
    }

    // None of the codes in the agent's log or in an assertion report.
    void ExpectNoCodeLeaked(QStringList const& codes)
    {
        QString const written = log_->ReadAll() + asserts_.GetReports().join("\n");
        // An empty capture would hold no codes either, so the search below would prove nothing
        // without this check.
        EXPECT_FALSE(written.isEmpty());
        for (QString const& code : codes)
            EXPECT_FALSE(written.contains(code)) << qPrintable(code);
    }

    // Null until StartAgent has initialized the agent; ExpectNoCodeLeaked relies on it being set.
    QScopedPointer<LogCapture> log_;
    AssertRecorder asserts_;
    FakeServiceProcess service_;
    // One entry for each try, in order: "closed", or the error state with the tries left.
    QStringList shown_;
};

TEST_F(PinFormsRoadTest, TheProtectionModeFormSwitchesThePinRequestOff)
{
    StartAgent(8);
    QList<PinTry> const tries = {
        {{"739582"},
         "received DisableDevicePassword(\"739582\")",
         {"SetNetworkStatisticsMain stats:{\"passwordProtectionMode\":1,\"pinTriesRemained\":2}",
          "ProcessDisableDevicePasswordFailed"}},
        {{"6048173"},
         "received DisableDevicePassword(\"6048173\")",
         {"SetNetworkStatisticsMain stats:{\"passwordProtectionMode\":1,\"pinTriesRemained\":3}",
          "ProcessDisableDevicePasswordSucceeded"}},
    };
    EXPECT_EQ(RunTries("PasswordProtectionModeForm", {"PasswordLineEdit"}, tries, "ErrorTooltip"), 1);
    EXPECT_EQ(shown_, QStringList({"error, tries 2", "closed"}));
    // WaitForOutput is also content when a request was sent twice; the total of 2 shows one
    // request for each try.
    EXPECT_EQ(service_.Output().count("received DisableDevicePassword("), 2);
    // The agent is stopped before the log is read, so what it writes while shutting down is
    // searched too.
    application_->stop();
    ExpectNoCodeLeaked({"739582", "6048173"});
}

TEST_F(PinFormsRoadTest, TheChangeFormChangesThePin)
{
    StartAgent(8);
    QStringList const fields = {"CurrentPasswordLineEdit", "NewPasswordLineEdit", "ConfirmNewPasswordLineEdit"};
    // Three codes are typed but two are sent, because the confirmation stays in the form. The two
    // tries share no code, so the first try's output cannot satisfy the second's wait.
    QList<PinTry> const tries = {
        {{"739582", "4061937", "4061937"},
         "received ChangeDevicePassword(\"739582\", \"4061937\")",
         {"SetNetworkStatisticsMain stats:{\"passwordProtectionMode\":1,\"pinTriesRemained\":1}",
          "ProcessChangeDevicePasswordFailed"}},
        {{"5170394", "28461", "28461"},
         "received ChangeDevicePassword(\"5170394\", \"28461\")",
         {"SetNetworkStatisticsMain stats:{\"passwordProtectionMode\":1,\"pinTriesRemained\":3}",
          "ProcessChangeDevicePasswordSucceeded"}},
    };
    EXPECT_EQ(RunTries("PasswordChangeForm", fields, tries, "CurrentPasswordErrorTooltip"), 1);
    EXPECT_EQ(shown_, QStringList({"error, tries 1", "closed"}));
    EXPECT_EQ(service_.Output().count("received ChangeDevicePassword("), 2);
    application_->stop();
    ExpectNoCodeLeaked({"739582", "4061937", "5170394", "28461"});
}

TEST_F(PinFormsRoadTest, TheResetFormUnblocksTheSimWithThePuk)
{
    StartAgent(16);
    QStringList const fields = {"PukPasswordLineEdit", "PinPasswordLineEdit", "ConfirmPinPasswordLineEdit"};
    // The label of this form follows the PUK count: it falls from the initial 10 to 9, while the
    // answers leave the PIN count out.
    QList<PinTry> const tries = {
        {{"51739264", "4061937", "4061937"},
         "received ResetDevicePassword(\"51739264\", \"4061937\")",
         {"SetNetworkStatisticsMain stats:{\"passwordProtectionMode\":1,\"pukTriesRemained\":9}",
          "ProcessResetDevicePasswordFailed"}},
        {{"93847261", "28461", "28461"},
         "received ResetDevicePassword(\"93847261\", \"28461\")",
         {"SetNetworkStatisticsMain stats:{\"passwordProtectionMode\":1,\"pukTriesRemained\":10}",
          "ProcessResetDevicePasswordSucceeded"}},
    };
    EXPECT_EQ(RunTries("PasswordResetForm", fields, tries, "PukPasswordErrorTooltip"), 1);
    EXPECT_EQ(shown_, QStringList({"error, tries 9", "closed"}));
    EXPECT_EQ(service_.Output().count("received ResetDevicePassword("), 2);
    application_->stop();
    ExpectNoCodeLeaked({"51739264", "4061937", "93847261", "28461"});
}

} // namespace
