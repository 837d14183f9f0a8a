#include "AgentCore/AgentApplicationActions.h"
#include "AgentCore/Communication/ServiceProxy.h"
#include "tests/AgentCore/AgentApplicationFixture.h"
#include "tests/AgentCore/Communication/FakeServiceProcess.h"
#include "tests/support/LogCapture.h"

using namespace Zorv;
using namespace Zorv::Testing;
using GuiUnits::Executable;
using GuiUnits::GuiUnitsTree;

namespace {

QStringList ChildIds(QString const& path)
{
    QStringList ids;
    for (GuiUnits::GuiUnitBase* unit : GuiUnitsTree::Root()[path].GetChildUnits())
        ids << unit->GetId();
    return ids;
}

// The real agent bound to the fake service program, which prints every call it receives.
class AgentApplicationBindingsTest : public AgentApplicationFixture
{
protected:
    AgentApplicationBindingsTest()
    {
        MakeApplication();
        EXPECT_TRUE(application_->initialize(false, true));
    }
    ~AgentApplicationBindingsTest() override { Communication::ServiceProxy::TryDisconnect(); }

    void ConnectToFake()
    {
        fake_.Start(QStringList());
        Communication::ServiceProxy::TryConnect(true);
        ASSERT_TRUE(WaitForOutput("received InitializeConnection")) << qPrintable(received_);
    }
    bool WaitForOutput(QString const& text) { return fake_.WaitForOutput(text); }

    FakeServiceProcess fake_;
    QString const& received_ = fake_.Output();
};

TEST_F(AgentApplicationBindingsTest, UnitsAreMadeInTheirFixedOrder)
{
    QStringList const actions = ChildIds("App.Actions");
    // The accelerator controller's action comes first: it is made before the plug-ins load.
    EXPECT_EQ(actions.mid(0, 11), QStringList({"ShowTroubleshooting", "OpenUrl", "OpenPelmoUrl", "StartService", "RestartService",
                                               "StopService", "DisableConflictingServices", "RestartAgent", "Connect",
                                               "StartDisconnecting", "Refresh"}));
    EXPECT_EQ(actions.mid(actions.size() - 3),
              QStringList({"SetAutoNetworkSelection", "TryOpenHttpFacadeUrl", "TryCloseHttpFacadeUrl"}));
    EXPECT_EQ(actions.size(), 54);
    EXPECT_EQ(ChildIds("App.Clipboard.Actions"), QStringList({"SetText", "Clear"}));
    EXPECT_EQ(ChildIds("App.Security.Actions"), QStringList("Encrypt"));
    EXPECT_EQ(ChildIds("App.Update.Actions"), QStringList({"ProcessUpdateInstallUserConfirmation", "TryInstallUpdate", "InstallUpdate",
                                                                    "StartExternalFirmwareUpdate"}));
    EXPECT_EQ(ChildIds("App.Events.RestartAgentRequired"), QStringList("RestartAgentRequired"));
}

TEST_F(AgentApplicationBindingsTest, ScriptsAndVariantsReachTheServiceConverted)
{
    ConnectToFake();
    ScriptText("ApplicationTree.App.Actions.Connect()");
    ScriptText("ApplicationTree.App.Actions.StopService()");
    Executable::ExecuteVariant("App.Actions.EnterDevicePassword", {});
    ScriptText("ApplicationTree.App.Actions.SelectNetwork()");
    ScriptText("ApplicationTree.App.Actions.SetAutoConnect()");
    ScriptText("ApplicationTree.App.Actions.RemoveNetworkProfile(42, 'surplus')");
    Executable::ExecuteVariant("App.Actions.ActivateNetworkProfile", {"p1", "surplus"});
    ScriptText("ApplicationTree.App.Actions.SetConnectionModePreference(7)");
    ScriptText("ApplicationTree.App.Actions.SendNetworkMessage({messageId: 'm1', text: 'hi'})");
    ScriptText("ApplicationTree.App.Actions.SendNetworkMessage(null)");
    ASSERT_TRUE(WaitForOutput("received SendNetworkMessage(null)")) << qPrintable(received_);
    QString const calls = received_.mid(received_.indexOf("received StartConnecting"));
    EXPECT_TRUE(calls.startsWith("received StartConnecting()\n"
                                 "received StopService()\n"
                                 "received EnterDevicePassword(\"\")\n"
                                 "received SelectNetwork(0)\n"
                                 "received SetAutoConnect(false)\n"
                                 "received RemoveNetworkProfile(\"42\")\n"
                                 "received ActivateNetworkProfile(\"p1\")\n"
                                 "received SetConnectionModePreference(7)\n"
                                 "received SendNetworkMessage("))
        << qPrintable(calls);
    EXPECT_TRUE(calls.contains("\"messageId\":\"m1\"")) << qPrintable(calls);
}

TEST_F(AgentApplicationBindingsTest, AMessageOfUnknownKindIsDroppedWithAnError)
{
    ConnectToFake();
    LogCapture log;
    ScriptText("ApplicationTree.App.Actions.SendNetworkMessage({kind: 11})");
    Executable::ExecuteVariant("App.Actions.AddNetworkMessage", {QVariantMap{{"kind", -1}}});
    Executable::Execute("App.Actions.StartDisconnecting");
    ASSERT_TRUE(WaitForOutput("received StartDisconnecting()")) << qPrintable(received_);
    EXPECT_FALSE(received_.contains("NetworkMessage")) << qPrintable(received_);
    EXPECT_EQ(log.ReadAll().count("ERROR"), 2) << qPrintable(log.ReadAll());
}

TEST_F(AgentApplicationBindingsTest, ResultsAndMembersComeBackBothWays)
{
    EXPECT_EQ(ScriptText("typeof ApplicationTree.App.Actions.TryOpenHttpFacadeUrl('/x')"), "boolean");
    EXPECT_EQ(Executable::ExecuteVariant("App.Actions.TryOpenHttpFacadeUrl", {"/x"}), QVariant(false));
    QString const digest = application_->securityEncrypt("abc");
    EXPECT_EQ(ScriptText("ApplicationTree.App.Security.Actions.Encrypt('abc')"), digest);
    EXPECT_EQ(Executable::ExecuteVariant("App.Security.Actions.Encrypt", {"abc"}), QVariant(digest));

    ScriptText("ApplicationTree.App.Actions.ChangeLanguage(2.9)");
    EXPECT_EQ(AppProperty("Language").toInt(), 2);
    Executable::ExecuteVariant("App.Actions.ChangeLanguage", {1});
    EXPECT_EQ(AppProperty("Language").toInt(), 1);
}

TEST_F(AgentApplicationBindingsTest, ForwardersWithoutALinkAreDropped)
{
    LogCapture log;
    Executable::Execute("App.Actions.Connect");
    ScriptText("ApplicationTree.App.Actions.StopService()");
    EXPECT_FALSE(log.ReadAll().contains("ERROR")) << qPrintable(log.ReadAll());
}

} // namespace
