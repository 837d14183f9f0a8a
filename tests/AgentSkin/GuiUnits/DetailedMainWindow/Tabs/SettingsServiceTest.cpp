// A new user's round through the Settings tab with the agent's real service
// link and actions and the fake service program: create a profile, see it
// activated, scan for networks.
#include "AgentCore/AgentApplicationActions.h"
#include "AgentCore/Communication/ServiceProxy.h"
#include "AgentSkin/GUI/DetailedMainWindow/Tabs/VltDetailedSettingsTab.h"
#include "AgentSkin/GuiUnits/DetailedMainWindow/Tabs/VltDetailedSettingsTabUnit.h"
#include "AgentSkin/Network/GUI/VltNetworkProfileForm.h"
#include "AgentSkin/Network/GUI/VltNetworkSelectionForm.h"
#include "AgentSkin/Network/GuiUnits/VltNetworkProfileFormUnit.h"
#include "AgentSkin/Network/GuiUnits/VltNetworkSelectionFormUnit.h"
#include "Basis/Network/NetworkTechnology.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/LineEdit.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"
#include "tests/AgentCore/Communication/FakeServiceProcess.h"
#include "tests/AgentSkin/GuiUnits/DetailedMainWindow/Tabs/DetailedTabsFixture.h"
#include "tests/support/RunUntil.h"
#include "tests/support/TestFiles.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QRegularExpression>
#include <QTest>

namespace {

using Zorv::AgentApplicationActions;
using Zorv::Communication::ServiceProxy;
using Zorv::GuiUnits::Executable;
using Zorv::Testing::RunUntil;

// Runs the tab, the profile form and the network selection form against a separate fake service
// process. User input goes out through the real agent actions and the service link, and the test
// reads what the service received from its output. The fake service sends no answers to these
// requests by itself, so the test pushes each one as a command. Every step waits with RunUntil,
// since messages between the processes arrive later than the call that caused them.
class SettingsServiceTest : public Zorv::Testing::DetailedTabsFixture
{
protected:
    SettingsServiceTest()
    {
        // The link writes the update state at the handshake.
        Node("App.Update").AddChildUnit(new Zorv::GuiUnits::GuiPropertiesUnit("Properties"));
        // The actions go under App.Actions by the names the skin runs, each with its own
        // signature; DynamicDelegate lets Bind take them all.
        Bind("AddChangeNetworkProfile", Zorv::System::Delegate<void(Zorv::Network::NetworkProfile const&)>(
                                            &AgentApplicationActions::AddChangeNetworkProfile));
        Bind("ActivateNetworkProfile",
             Zorv::System::Delegate<void(QString const&)>(&AgentApplicationActions::ActivateNetworkProfile));
        Bind("RetrieveNetworkList", Zorv::System::Delegate<void()>(&AgentApplicationActions::RetrieveNetworkList));
    }
    // A destructor's body runs before the members are destroyed, so the link is closed while
    // service_ still exists.
    ~SettingsServiceTest() override { ServiceProxy::TryDisconnect(); }

    static void Bind(QString const& name, Zorv::System::DynamicDelegate const& delegate)
    {
        Node("App.Actions").AddChildUnit(new Zorv::GuiUnits::GuiActionUnit(name, delegate));
    }

    template <typename T>
    static T* WidgetAt(QString const& path)
    {
        // Goes through the common factory base, so the same helper serves the tab and both forms.
        // T must be the widget's real class.
        return Node(path).GetUnit<Zorv::GuiUnits::GuiFactoryUnit>()->GetWidget<T>();
    }

    Zorv::Testing::FakeServiceProcess service_;
};

TEST_F(SettingsServiceTest, ANewProfileIsSavedActivatedAndAScanListsTheNetworks)
{
    // The script has to be on disk before the service starts, as its path is a start argument. Its
    // one push sets the main state to 8.
    QString const script = Zorv::System::RuntimePaths::GetRoot() + "/push-state";
    ASSERT_TRUE(Zorv::Testing::WriteTestFile(script, "push SetState i:8\n"));
    service_.Start({"--script", script});
    ServiceProxy::TryConnect(true);
    // The pushed state arriving in the App properties proves that the link works in this
    // direction; all later steps depend on it, hence the assertion.
    ASSERT_TRUE(RunUntil([] { return AppProperties()->GetProperty<int>("MainState") == 8; }));
    SetAppProperty("AppState", 3);
    AppProperties()->SetPropertyVariant("SupportedNetworkTechnologies",
                                        QVariant::fromValue(Zorv::Network::NETWORK_TECHNOLOGIES(4 | 8)));

    using Zorv::GUI::DetailedMainWindow::Tabs::VltDetailedSettingsTab;
    auto* tab = WidgetAt<VltDetailedSettingsTab>("App.DetailedForm.Tabs.SettingsTab");
    tab->show();
    QComboBox* profiles = tab->ui.ProfileComboBox;
    // Without profiles the entry for creating one is the only row. It is chosen by keyboard in the
    // open list, because a change of index from code doesn't count as the user's pick.
    profiles->showPopup();
    profiles->view()->setCurrentIndex(profiles->model()->index(0, 0));
    QTest::keyClick(profiles->view(), Qt::Key_Return);

    auto* form = WidgetAt<Zorv::Network::GUI::VltNetworkProfileForm>("App.NetworkProfileForm");
    ASSERT_TRUE(form->isVisible());
    QTest::keyClicks(form->ui.ProfileNameLineEdit, "Home");
    QTest::keyClicks(form->ui.ApmLineEdit, "internet");
    QTest::keyClicks(form->ui.NumberLineEdit, "*99#");
    QTest::mouseClick(form->ui.SaveButton, Qt::LeftButton);
    ASSERT_TRUE(RunUntil([&] { return service_.Holds("received AddChangeNetworkProfile("); }));
    // Captures the JSON object between the parentheses. The class without line breaks keeps the
    // match within one line of the service's output.
    QRegularExpressionMatch const sent =
        QRegularExpression("received AddChangeNetworkProfile\\((\\{[^\\n]*\\})\\)").match(service_.Output());
    ASSERT_TRUE(sent.hasMatch()) << qPrintable(service_.Output());
    QVariantMap const profile = QJsonDocument::fromJson(sent.captured(1).toUtf8()).object().toVariantMap();
    // QVariantMap keeps its keys sorted, so the expected list is alphabetical. The user name and
    // password were left blank in the form but are still sent.
    EXPECT_EQ(profile.keys(), QStringList({"apn", "id", "name", "number", "password", "userName"}));
    EXPECT_EQ(profile.value("name"), "Home");
    // The test never typed an id; it was made on the agent's side, and the activation below must
    // use the same one.
    QString const id = profile.value("id").toString();

    // Plays the service's answer: an automatic profile with an empty id, then the new profile
    // exactly as it was received.
    service_.Command(QString("push NotifyNetworkProfileListUpdated profiles:[{\"id\":\"\",\"name\":\"\"},%1]")
                         .arg(sent.captured(1)));
    // Sent after the list, so that the id is already known when it becomes the current one.
    service_.Command("push NotifyNetworkProfileActivated s:" + id);
    ASSERT_TRUE(RunUntil([&] { return profiles->currentText() == "Home"; })) << qPrintable(profiles->currentText());
    // The entry for creating a profile, the automatic one and "Home".
    EXPECT_EQ(profiles->count(), 3);

    Executable::Execute("App.NetworkSelectionForm.Actions.Show");
    auto* selection = WidgetAt<Zorv::Network::GUI::VltNetworkSelectionForm>("App.NetworkSelectionForm");
    QTest::mouseClick(selection->ui.ScanningButton, Qt::LeftButton);
    ASSERT_TRUE(RunUntil([&] { return service_.Holds("received RetrieveNetworkList()"); }));
    // The message names 25002 first, but the row for 25001 must come out on top, so the list
    // doesn't follow the order of the message.
    service_.Command("push ProcessNetworkListRetrievalCompleted b:true M:{\"25002\":\"MegaFon\",\"25001\":\"MTS\"}");
    ASSERT_TRUE(RunUntil([&] { return selection->ui.NetworksList->count() == 2; }));
    EXPECT_EQ(selection->ui.NetworksList->item(0)->text(), "MTS");
    // Enabled again once the scan has completed.
    EXPECT_TRUE(selection->ui.CancelButton->isEnabled());
}

} // namespace
