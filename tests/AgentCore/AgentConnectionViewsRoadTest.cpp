// The main road through the connection views: the real agent with the real
// skin, the fake service program on the agent pipe, real key presses.
#include "AgentFrame/GuiUnits/ViewUnit.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "tests/AgentCore/AgentApplicationFixture.h"
#include "tests/AgentCore/Communication/FakeServiceProcess.h"
#include "tests/support/QtPrinters.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace Zorv;
using namespace Zorv::Testing;

namespace {

// Drives the PIN entry with key presses in the compact window, then plays the service's answers
// through the fake's command input and reads the labels the user would see.
class AgentConnectionViewsRoadTest : public AgentApplicationFixture
{
protected:
    AgentConnectionViewsRoadTest() { GuiExtensionsManager::SetLibraryFileName("libAgentSkin.so"); }
    ~AgentConnectionViewsRoadTest() override { AgentApplication::SetServiceLink(2500, QString()); }

    // A child of a view's widget; the skin is loaded at run time, so by its Qt class.
    template <typename Child>
    static Child* Part(QString const& window, QString const& view, QString const& name)
    {
        // Builds a path such as App.CompactForm.MainViews.ConnectedView. The view has to be in the
        // tree already, so the test calls this after the application has started.
        auto* unit = GuiUnits::GuiUnitsTree::Root()["App." + window + ".MainViews." + view]
                         .GetUnit<GuiUnits::MainWindow::Views::ViewUnit>();
        // Matches both the object name and the class, at any depth below the view's widget; null
        // when there is no such child.
        return unit->GetWidget()->findChild<Child*>(name);
    }

    // The entry of the PIN view and its warning in one window.
    struct PinEntry
    {
        QLineEdit* field;
        GUI::Button* warning;
    };
    // Looks the two widgets up once; the pointers stay usable as long as the view's widget keeps
    // these children.
    static PinEntry Pin(QString const& window)
    {
        return {Part<QLineEdit>(window, "PasswordRequiredView", "PasswordLineEdit"),
                Part<GUI::Button>(window, "PasswordRequiredView", "ErrorTooltip")};
    }

    // Reads the compact window's property, so ShowsView says nothing about the view in the
    // detailed window.
    static QString CurrentMainView()
    {
        return GuiUnits::GuiUnitsTree::Root()["App.CompactForm.Properties"]
            .GetUnit<GuiUnits::GuiPropertiesUnit>()
            ->GetProperty<QString>("CurrentMainView");
    }

    // Polls instead of checking once, because a pushed state reaches the window some time after
    // the command is written.
    bool ShowsView(QString const& id)
    {
        return RunUntil([&id] { return CurrentMainView() == id; });
    }
};

TEST_F(AgentConnectionViewsRoadTest, APinReachesTheServiceOnceAndTheConnectedViewShowsTheLink)
{
    QString const script = System::RuntimePaths::GetRoot() + "/ask-for-pin";
    ASSERT_TRUE(WriteTestFile(script, "push SetState i:15\n"));
    AgentApplication::SetServiceLink(10, QString());
    MakeApplication();
    // Made after the application, so that its output arrives while events run.
    QScopedPointer<FakeServiceProcess> service(new FakeServiceProcess());
    service->Start({"--script", script});
    ASSERT_TRUE(application_->initialize(false, true));
    application_->changeLanguage(Localization::LANGUAGE_English);
    GuiUnits::Executable::ExecuteChildren("App.Events.Initialized");
    application_->start(false);

    ASSERT_TRUE(ShowsView("PasswordRequiredView")) << CurrentMainView().toStdString();
    PinEntry const compact = Pin("CompactForm");
    PinEntry const detailed = Pin("DetailedForm");
    QTest::keyClicks(compact.field, "1234");
    QTest::keyClick(compact.field, Qt::Key_Return);
    // The second Return comes while the first entry is still unanswered and must not send the PIN
    // again; the count of 1 below checks this.
    QTest::keyClick(compact.field, Qt::Key_Return);
    // Holds takes what has arrived without blocking. WaitForOutput would stop the GUI thread,
    // which the agent needs to send this very call.
    ASSERT_TRUE(RunUntil([&] { return service->Holds("received EnterDevicePassword(\"1234\")"); }))
        << qPrintable(service->Output());

    service->Command("push ProcessEnterDevicePasswordFailed");
    ASSERT_TRUE(RunUntil([&] { return compact.warning->isVisible(); }));
    EXPECT_EQ(compact.warning->text(), "Wrong PIN");
    // The warning belongs to the window where the PIN was typed, while the loop below expects the
    // entry to be emptied and enabled in both windows.
    EXPECT_FALSE(detailed.warning->isVisible());
    for (PinEntry const& entry : {compact, detailed})
    {
        EXPECT_TRUE(entry.field->text().isEmpty());
        EXPECT_TRUE(entry.field->isEnabled());
    }
    // Counted after the failure was handled, so a delayed second call would have had time to show
    // up in the output.
    EXPECT_EQ(service->Output().count("EnterDevicePassword"), 1) << qPrintable(service->Output());

    // The statistics go out before the state, and the title is still awaited, as the view may turn
    // before its label has the network name.
    service->Command("push SetNetworkStatisticsMain stats:{\"networkName\":\"Velanta-4G\",\"signalQuality\":60}");
    service->Command("push SetState i:2");
    ASSERT_TRUE(ShowsView("ReadyToConnectView"));
    auto* name = Part<QLabel>("CompactForm", "ReadyToConnectView", "TitleLabel");
    EXPECT_TRUE(RunUntil([&] { return name->text() == "Velanta-4G"; })) << qPrintable(name->text());

    // The incoming speed 3.456 is to be shown rounded to two decimals, as 3.46 Mbps; the outgoing
    // 0.2 does not appear in that label.
    service->Command("push SetNetworkStatisticsMain stats:{\"networkName\":\"Velanta-4G\",\"signalQuality\":60,"
                     "\"currentIncomingSpeed\":3.456,\"currentOutgoingSpeed\":0.2,\"connectionMode\":11}");
    // The space inside the balance is written as %20 because spaces part the arguments of a
    // command line; the label shows it as a space again.
    service->Command("push SetBalance s:7%20567 t:1700000000");
    service->Command("push SetState i:8");
    ASSERT_TRUE(ShowsView("ConnectedView"));
    auto* speed = Part<QLabel>("CompactForm", "ConnectedView", "InformationalLabel");
    EXPECT_TRUE(RunUntil([&] { return speed->text() == "3.46 Mbps"; })) << qPrintable(speed->text());
    EXPECT_EQ(Part<QLabel>("CompactForm", "ConnectedView", "TitleLabel")->text(), "Velanta-4G");
    EXPECT_EQ(Part<QLabel>("CompactForm", "ConnectedView", "BalanceValueLabel")->text(), "7 567 rub.");
    application_->stop();
}

} // namespace
