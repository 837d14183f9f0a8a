// The road of a service state to the compact window: the real agent with the
// real skin, the fake service program on the agent pipe.
#include "Widgetry/GuiUnits/GuiPropertyChangeUnit.h"
#include "tests/AgentCore/AgentApplicationFixture.h"
#include "tests/AgentCore/Communication/FakeServiceProcess.h"
#include "tests/support/QtPrinters.h"

using namespace Zorv;
using namespace Zorv::Testing;

namespace {

// Sets the skin library's name in the constructor, so it is in place before the test body makes
// the application.
class AgentCompactWindowRoadTest : public AgentApplicationFixture
{
protected:
    AgentCompactWindowRoadTest() { GuiExtensionsManager::SetLibraryFileName("libAgentSkin.so"); }
    // The link settings are static, so the value 10 set by the test would otherwise stay for later
    // tests.
    ~AgentCompactWindowRoadTest() override { AgentApplication::SetServiceLink(2500, QString()); }
};

TEST_F(AgentCompactWindowRoadTest, TheServiceStatesTurnTheCompactWindowsView)
{
    QString const script = System::RuntimePaths::GetRoot() + "/push-states";
    // The pushed states map in order to the views checked below: 8 to ConnectedView, 1 to
    // ScanningView and 13 to HardwareOffView.
    ASSERT_TRUE(WriteTestFile(script, "push SetState i:8\npush SetState i:1\npush SetState i:13\n"));
    QScopedPointer<FakeServiceProcess> service(new FakeServiceProcess());
    service->Start({"--script", script});
    AgentApplication::SetServiceLink(10, QString());
    MakeApplication();
    ASSERT_TRUE(application_->initialize(false, true));
    QStringList views;
    System::Delegate<void(QString const&, QVariant const&)> const note(
        [&views](QString const&, QVariant const& value) { views << value.toString(); });
    // Hooked up before the Initialized event and the start, so no view change after them is
    // missed.
    GuiUnits::GuiUnitsTree::Root()["App.CompactForm.Properties.Events.PropertyChanged"].AddChildUnit(
        new GuiUnits::GuiPropertyChangeUnit("Road", "CurrentMainView", note));
    GuiUnits::Executable::ExecuteChildren("App.Events.Initialized");
    application_->start(false);

    EXPECT_TRUE(RunUntil([&] { return views.endsWith("HardwareOffView"); })) << views.join(",").toStdString();
    // Compares just the last three entries, as views shown before the first push may stand ahead
    // of them.
    EXPECT_EQ(views.mid(views.size() - 3), QStringList({"ConnectedView", "ScanningView", "HardwareOffView"}));
    // Destroying the fake closes its input and waits for its end, which the agent must notice as a
    // lost service.
    service.reset();
    EXPECT_TRUE(RunUntil([&] { return views.endsWith("ServiceStoppedView"); })) << views.join(",").toStdString();
    application_->stop();
}

} // namespace
