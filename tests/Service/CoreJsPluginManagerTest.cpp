/*
 * Runs the script plug-in host with real signed folders and checks loading, shutdown, the
 * application object, shared network access and messages from scripts. MakePlugin writes and signs
 * a folder, InitPlugin queues its loading on the host's thread, and StopAndReadLines destroys the
 * manager, which waits for the queued work, then returns the log lines. Most checks therefore
 * compare that ordered log after the stop. Where a test needs a result while the host still runs,
 * it waits on an event. The final test turns plug-in data into messages without a host.
 */
#include "Service/CoreJsPluginManager.h"

#include "Basis/Plugin/InterfaceProvider.h"
#include "Basis/Security/SecureNetworkAccessManager.h"
#include "Basis/System/EventHandle.h"
#include "Basis/System/RuntimePaths.h"
#include "ModemLink/Network/MessageManager.h"
#include "Service/ServiceApplicationProxy.h"
#include "Service/ServiceFacade.h"
#include "Service/XmppPluginMessage.h"
#include "tests/Service/LogLines.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

namespace CoreJsPluginManagerTesting {

using namespace Zorv;
using namespace Zorv::Scripting;
using Zorv::Testing::LogCapture;

// A plug-in whose init and deinit write to the service log through the
// application object.
QByteArray PluginScript(QString const& name, QString const& initBody = QString())
{
    // Both values go in with one call, so a percent sign followed by a digit inside the init body
    // is not taken for a placeholder. The init line is logged before the body runs, so it appears
    // even when the body throws.
    return QString("var %1 = {\n"
                   "  init: function() { Application.log('%1 init'); %2 },\n"
                   "  deinit: function() { Application.log('%1 deinit'); }\n"
                   "};\n")
        .arg(name, initBody)
        .toUtf8();
}

// The lines of the host and of its scripts, without the line prefixes.
QStringList PluginLines(QString const& log)
{
    // Group 1 is the component that wrote the line and group 2 its text, which is the part
    // returned.
    return Zorv::Testing::CapturedInLog(log, "(CoreJsPluginManager|ServiceApplicationProxy): ([^\\n]*)", 2);
}

// The service's trust set up as at start; plug-in folders are signed by the build's signer.
class CoreJsPluginManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The facade comes up before the manager and goes down after it, so the manager has it for
        // its whole life.
        ServiceFacade::Initialize();
        manager_.reset(new CoreJsPluginManager());
    }

    void TearDown() override
    {
        // Does nothing when StopAndReadLines has already destroyed the manager.
        manager_.reset();
        ServiceFacade::Deinitialize();
    }

    // The script is written before the folder is signed, so the signature is made over the
    // finished contents; a later change to the folder would call for signing again. The checks are
    // EXPECT because an ASSERT cannot be used in a function that returns a value.
    QString MakePlugin(QString const& name, QByteArray const& script, bool sign = true)
    {
        QString const folder = System::RuntimePaths::GetRoot() + "/JsPlugins." + name;
        EXPECT_TRUE(Zorv::Testing::WriteTestFile(folder + "/entry.js", script));
        if (sign)
        {
            QProcess signer;
            signer.start(Zorv::Testing::GetBuildBinaryDirectory() + "/ManifestSigner",
                         {VELANTA_SIGNING_KEY_FILE, VELANTA_SIGNING_CERTIFICATE_FILE, folder});
            EXPECT_TRUE(signer.waitForFinished(30000));
            EXPECT_EQ(signer.exitCode(), 0) << signer.readAllStandardError().toStdString();
        }
        return folder;
    }

    // Destroys the manager; its stop runs after every request posted before.
    QStringList StopAndReadLines()
    {
        manager_.reset();
        return PluginLines(log_.ReadAll());
    }

    // Exists before SetUp creates the manager, so lines from its start are captured as well.
    LogCapture log_;
    std::unique_ptr<CoreJsPluginManager> manager_;
};

TEST_F(CoreJsPluginManagerTest, StartRegistersTheHostAndItsNetworkAccessAndStopWithdrawsThem)
{
    Plugin::InterfaceProvider* registry = Plugin::InterfaceProvider::GetInstance();
    auto* host = static_cast<ScriptingHost*>(registry->TryGetInterface("Zorv::Scripting::ScriptingHost"));
    ASSERT_NE(host, nullptr);
    EXPECT_NE(manager_->GetApplicationProxy(), nullptr);
    // No network access, and none of Qt's threads that come with it, before a script asks.
    EXPECT_EQ(registry->TryGetInterface("Zorv::Security::SecureNetworkAccessManager"), nullptr);
    EXPECT_EQ(registry->TryGetInterface("QNetworkAccessManager"), nullptr);

    // Creating the request object in init gives this run a script that uses the network classes,
    // so the lookups after the stop also cover that case.
    manager_->InitPlugin("N", MakePlugin("N", PluginScript("N", "var request = new XMLHttpRequest();")));
    QStringList const lines = StopAndReadLines();
    EXPECT_EQ(lines, (QStringList{"Loading plugin N...", "N init", "Plugin N is loaded", "N deinit"}));
    // The stop has taken the host away, so the earlier host pointer must no longer be used; only
    // the registry is asked.
    EXPECT_EQ(registry->TryGetInterface("Zorv::Scripting::ScriptingHost"), nullptr);
    EXPECT_EQ(registry->TryGetInterface("Zorv::Security::SecureNetworkAccessManager"), nullptr);
    EXPECT_EQ(registry->TryGetInterface("QNetworkAccessManager"), nullptr);
}

// The first request makes the network access, a child of the host, under both names; later ones share it.
TEST_F(CoreJsPluginManagerTest, TheFirstScriptRequestMakesTheNetworkAccessOnce)
{
    Plugin::InterfaceProvider* registry = Plugin::InterfaceProvider::GetInstance();
    auto* host = static_cast<ScriptingHost*>(registry->TryGetInterface("Zorv::Scripting::ScriptingHost"));
    ASSERT_NE(host, nullptr);
    System::EventHandle done = System::EventHandle::CreateAutoResetEvent();
    QNetworkAccessManager* first = nullptr;
    QNetworkAccessManager* second = nullptr;
    // On the host's own thread, where scripts ask.
    QMetaObject::invokeMethod(host, [&] {
        first = host->getNetworkAccessManager();
        second = host->getNetworkAccessManager();
        done.Set();
    });
    ASSERT_TRUE(done.WaitOne(30000));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->parent(), host);
    EXPECT_EQ(registry->TryGetInterface("QNetworkAccessManager"), first);
    // The cast gives the address as seen through the derived type, which is what must be stored
    // under that name.
    EXPECT_EQ(registry->TryGetInterface("Zorv::Security::SecureNetworkAccessManager"),
              static_cast<Security::SecureNetworkAccessManager*>(first));
}

TEST_F(CoreJsPluginManagerTest, PluginsAreInitialisedAndAtStopDeinitialisedInLoadOrder)
{
    manager_->InitPlugin("A", MakePlugin("A", PluginScript("A")));
    manager_->InitPlugin("B", MakePlugin("B", PluginScript("B")));
    // At stop A goes before B again: plug-ins leave in the order they came, not in reverse.
    EXPECT_EQ(StopAndReadLines(), (QStringList{"Loading plugin A...", "A init", "Plugin A is loaded",
                                               "Loading plugin B...", "B init", "Plugin B is loaded", "A deinit",
                                               "B deinit"}));
}

TEST_F(CoreJsPluginManagerTest, MissingEntryUnsignedPluginAndFailingInitAreNotListed)
{
    // A folder without entry.js is passed over before the loading line is written, so Foo leaves
    // no trace in the expected log.
    QString const empty = System::RuntimePaths::GetRoot() + "/JsPlugins.Foo";
    ASSERT_TRUE(QDir().mkpath(empty));
    manager_->InitPlugin("Foo", empty);
    // The unsigned plug-in is turned down before its script runs, so there is no "U init". F does
    // run and logs its init, then throws; neither is listed as loaded, so neither gets a deinit at
    // stop.
    manager_->InitPlugin("U", MakePlugin("U", PluginScript("U"), false));
    manager_->InitPlugin("F", MakePlugin("F", PluginScript("F", "throw new Error('broken');")));
    EXPECT_EQ(StopAndReadLines(), (QStringList{"Loading plugin U...", "Cannot load plugin U", "Loading plugin F...",
                                               "F init", "Cannot load plugin F"}));
}

TEST_F(CoreJsPluginManagerTest, ApplicationObjectHoldsTheSixDeviceKeysAndSignalsEveryChange)
{
    ServiceApplicationProxy* application = manager_->GetApplicationProxy();
    EXPECT_TRUE(application->getDeviceInfo().isEmpty());
    int changes = 0;
    // A connection to a lambda without a context object runs at once in the emitting thread, so
    // the count is up to date as soon as setDeviceInfo returns.
    QObject::connect(application, &ServiceApplicationProxy::deviceInfoChanged, [&] { ++changes; });

    Network::DeviceInfo info;
    info.imei = "356938035643809";
    info.imsi = "250011234567890";
    info.iccid = "8970101234567890123";
    info.modelName = "E3372";
    info.driverVersion = "1.0";
    info.firmwareVersion = "21.180";
    // Filled in only to show that it stays out of the map: six of the seven values set here are
    // expected below.
    info.macAddress = "not shown";
    application->setDeviceInfo(info);
    // The same values a second time still raise the signal, which is why two changes are expected.
    application->setDeviceInfo(info);

    EXPECT_EQ(changes, 2);
    QVariantMap const expected{{"IMEI", info.imei},         {"IMSI", info.imsi},
                               {"ICCID", info.iccid},       {"ModelName", info.modelName},
                               {"DriverVersion", "1.0"},    {"FirmwareVersion", "21.180"}};
    EXPECT_EQ(application->getDeviceInfo(), expected);

    // A plug-in reads the same map on its own thread.
    manager_->InitPlugin("R", MakePlugin("R", PluginScript("R", "Application.log(Application.getDeviceInfo().IMSI);")));
    EXPECT_TRUE(StopAndReadLines().contains("250011234567890"));
}

TEST_F(CoreJsPluginManagerTest, RegisteredHandlerGetsAPluginsMessageThatBecomesACustomMessage)
{
    System::EventHandle received = System::EventHandle::CreateAutoResetEvent();
    QVariant data;
    // The handler stores the value before it sets the event, so the test may read it after the
    // wait. It is registered before the plug-in loads because the script posts from its init.
    manager_->RegisterMessageEventHandler("xmpp", [&](QString const& id, QVariant const& value) {
        data = value;
        received.Set();
    });
    // The script posts a JSON string whose id picks the handler; the handler is given the data
    // part.
    QString const post = "window.postMessage(JSON.stringify({id: 'xmpp', data: {from: 'anna@chat.example/phone', "
                         "body: 'hello'}}));";
    manager_->InitPlugin("X", MakePlugin("X", PluginScript("X", post)));
    ASSERT_TRUE(received.WaitOne(30000));

    Network::MessageManager store;
    int added = 0;
    store.MessageAdded.Add([&](Network::MessageManager::MessagePtr) { ++added; });
    QSharedPointer<Network::Message> const message = CreateXmppPluginMessage(data);
    ASSERT_FALSE(message.isNull());
    store.AddMessage(message);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(message->GetKind(), Network::MESSAGE_KIND_IncomingCustom);
    EXPECT_EQ(message->GetAddress(), "anna");
    EXPECT_EQ(message->GetContent(), "hello");
}

TEST(XmppPluginMessageTest, AddressIsTheUserPartAndBothKeysAreNeeded)
{
    // With no @ in the sender the whole text is the address, so "operator" comes through
    // unchanged.
    QSharedPointer<Network::Message> const bare =
        CreateXmppPluginMessage(QVariantMap{{"from", "operator"}, {"body", "text"}});
    ASSERT_FALSE(bare.isNull());
    EXPECT_EQ(bare->GetAddress(), "operator");
    // A missing body, a missing sender and a value that is not a map each yield a null pointer, so
    // callers must check before use.
    EXPECT_TRUE(CreateXmppPluginMessage(QVariantMap{{"from", "a@b"}}).isNull());
    EXPECT_TRUE(CreateXmppPluginMessage(QVariantMap{{"body", "text"}}).isNull());
    EXPECT_TRUE(CreateXmppPluginMessage(QVariant("not a map")).isNull());
}

} // namespace CoreJsPluginManagerTesting
