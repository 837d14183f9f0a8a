#include "Basis/Communication/PipeProtocol.h"
#include "Basis/Communication/RemoteInvoker.h"
#include "Basis/System/RuntimePaths.h"
#include "ModemLink/Network/Private/Facilities/DeviceEmulatorCalls.h"
#include "ModemLink/Network/Private/Facilities/DeviceEmulatorProxy.h"
#include "tests/ModemLink/Network/Private/EmulatedWifiFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/DeviceEmulatorProcess.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ProgramsForNobody.h"
#include "tests/support/RawPipePeer.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WireBytes.h"

#include <QDir>
#include <QFile>
#include <QVariant>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Zorv::Network;
using namespace Zorv::Network::Private;
using namespace Zorv::Network::Private::Facilities;
using Zorv::Communication::RemoteInvoker;
using Zorv::System::Delegate;
using Zorv::System::EventHandle;
using Zorv::Testing::CaseName;
using Zorv::Testing::DeviceEmulatorProcess;
using Zorv::Testing::EmulatedWifiFixture;
using Zorv::Testing::LogCapture;
using Zorv::Testing::ProgramsForNobody;
using Zorv::Testing::RawPipePeer;
using Zorv::Testing::WireBytes;

namespace EmulatorLinkTestHelpers {

QString const ProductVersion = "Master-173_6606_auto_VLT";
QString const ConnectedLine = "DeviceEmulatorProxy: Connected to the Device Emulator";
QString const DisconnectedLine = "DeviceEmulatorProxy: Disconnected from the Device Emulator";

QByteArray Payload(RemoteInvoker::REMOTE_CALL_KIND kind, int id, QString const& name, WireBytes const& arguments = {})
{
    return WireBytes().Str("RemoteInvoker").I32(kind).I32(id).Str(name).Raw(arguments).Get();
}

// The link's side of the tests: its disconnect delegate and what it saw.
class DeviceEmulatorLinkTest : public testing::Test
{
protected:
    ~DeviceEmulatorLinkTest() override { DeviceEmulatorProxy::TryDisconnect(); }

    bool Connect()
    {
        Delegate<void()> const onDisconnected([this] {
            instanceSeenByDelegate = !DeviceEmulatorProxy::GetInstance().isNull();
            ++disconnects;
            disconnected.Set();
        });
        return DeviceEmulatorProxy::TryConnect(DeviceEmulatorCalls::PipeName, ProductVersion, onDisconnected);
    }

    LogCapture log;
    std::atomic<int> disconnects{0};
    std::atomic<bool> instanceSeenByDelegate{true};
    EventHandle disconnected = EventHandle::CreateAutoResetEvent();
};

} // namespace EmulatorLinkTestHelpers

using namespace EmulatorLinkTestHelpers;

TEST_F(DeviceEmulatorLinkTest, ConnectsOnceAndASecondConnectKeepsTheFirstLink)
{
    DeviceEmulatorProcess emulator;
    ASSERT_TRUE(emulator.IsListening());
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(emulator.WaitForLine("InitializeConnection \"" + ProductVersion + "\""));
    DeviceEmulatorProxy::Pointer const first = DeviceEmulatorProxy::GetInstance();

    int secondDelegateCalls = 0;
    EXPECT_TRUE(DeviceEmulatorProxy::TryConnect(DeviceEmulatorCalls::PipeName, "other",
                                                Delegate<void()>([&secondDelegateCalls] { ++secondDelegateCalls; })));
    EXPECT_EQ(DeviceEmulatorProxy::GetInstance(), first);
    EXPECT_EQ(log.ReadAll().count(ConnectedLine), 1);

    DeviceEmulatorProxy::TryDisconnect();
    ASSERT_TRUE(emulator.WaitForLine("# disconnected"));
    EXPECT_EQ(emulator.GetLines("InitializeConnection").size(), 1);
    EXPECT_EQ(disconnects, 1);
    EXPECT_EQ(secondDelegateCalls, 0);
}

TEST_F(DeviceEmulatorLinkTest, NoEmulatorListeningGivesFalseAndNoLink)
{
    EXPECT_FALSE(Connect());
    EXPECT_TRUE(DeviceEmulatorProxy::GetInstance().isNull());
    DeviceEmulatorProxy::TryDisconnect();
    EXPECT_EQ(disconnects, 0);
    EXPECT_FALSE(log.ReadAll().contains("DeviceEmulatorProxy")) << log.ReadAll().toStdString();
}

TEST_F(DeviceEmulatorLinkTest, EmulatorEndingTheLinkIsReportedOnce)
{
    DeviceEmulatorProcess emulator;
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(emulator.WaitForLine("InitializeConnection \"" + ProductVersion + "\""));
    emulator.Send(R"({"quit": true})");
    ASSERT_TRUE(disconnected.WaitOne(60000));
    EXPECT_EQ(emulator.WaitForExit(), 0);
    EXPECT_FALSE(instanceSeenByDelegate);
    DeviceEmulatorProxy::TryDisconnect();
    EXPECT_EQ(disconnects, 1);
    EXPECT_EQ(log.ReadAll().count(DisconnectedLine), 1);
}

TEST_F(DeviceEmulatorLinkTest, DisconnectingEndsTheLinkOnceAndTheLateDisposalAddsNothing)
{
    DeviceEmulatorProxy::TryDisconnect();
    EXPECT_FALSE(log.ReadAll().contains(DisconnectedLine));

    DeviceEmulatorProcess emulator;
    ASSERT_TRUE(Connect());
    DeviceEmulatorProxy::TryDisconnect();
    EXPECT_FALSE(instanceSeenByDelegate);
    // The emulator sees the end only after the protocol was shut and disposed.
    ASSERT_TRUE(emulator.WaitForLine("# disconnected"));
    DeviceEmulatorProxy::TryDisconnect();
    EXPECT_EQ(disconnects, 1);
    EXPECT_EQ(log.ReadAll().count(DisconnectedLine), 1);

    // The next connection is a new link with its own handshake.
    ASSERT_TRUE(Connect());
    EXPECT_TRUE(emulator.WaitForLine("InitializeConnection \"" + ProductVersion + "\""))
        << emulator.GetStandardError().toStdString();
}

TEST_F(DeviceEmulatorLinkTest, HandshakeIsRequestOneAndItsAnswerChangesNothing)
{
    RawPipePeer peer(DeviceEmulatorCalls::PipeName);
    ASSERT_TRUE(Connect());
    EXPECT_EQ(peer.WaitForFrame().toHex(),
              Payload(RemoteInvoker::Request, 1, "InitializeConnection", WireBytes().Str(ProductVersion)).toHex());
    // No answer yet: the link is up all the same.
    EXPECT_FALSE(DeviceEmulatorProxy::GetInstance().isNull());

    peer.SendFrame(Payload(RemoteInvoker::Response, 1, "InitializeConnection"));
    // The answer completed request 1: the same answer again is for no request.
    peer.SendFrame(Payload(RemoteInvoker::Response, 1, "InitializeConnection"));
    ASSERT_TRUE(disconnected.WaitOne(60000));
    EXPECT_TRUE(log.ReadAll().contains("DeviceEmulatorProxy: Request with ID = 1 not found!!!"));
    EXPECT_EQ(disconnects, 1);
}

TEST_F(DeviceEmulatorLinkTest, RequestForTheWifiDeviceWithoutOneIsAnsweredAndTheLinkStays)
{
    ASSERT_EQ(EmulatedWifiDevice::GetInstance(), nullptr);
    RawPipePeer peer(DeviceEmulatorCalls::PipeName);
    ASSERT_TRUE(Connect());
    ASSERT_FALSE(peer.WaitForFrame().isEmpty());
    peer.SendFrame(Payload(RemoteInvoker::OneWayCall, 0, "WifiConnected_ValueChanged", WireBytes().Bool(true)));
    peer.SendFrame(Payload(RemoteInvoker::Request, 7, "WifiSignalStrength_ValueChanged", WireBytes().I32(-50)));
    EXPECT_EQ(peer.WaitForFrame().toHex(),
              Payload(RemoteInvoker::Response, 7, "WifiSignalStrength_ValueChanged").toHex());
    EXPECT_FALSE(DeviceEmulatorProxy::GetInstance().isNull());
    EXPECT_EQ(disconnects, 0);
}

TEST_F(DeviceEmulatorLinkTest, ListenerOfAnotherUserIsRefusedAndTheRetryGoesOn)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run the emulator as another user";
    ProgramsForNobody const programs({"DeviceEmulator"});
    if (!programs.IsReady())
        GTEST_SKIP() << programs.GetProblem().toStdString();
    // The other user must reach the root and create its socket in the pipe folder.
    ::chmod(QFile::encodeName(Zorv::System::RuntimePaths::GetRoot()).constData(), 0755);
    QString const pipes = Zorv::System::RuntimePaths::GetPipeDirectory();
    ASSERT_TRUE(Zorv::Testing::MakeTestFolder(pipes));
    ::chmod(QFile::encodeName(pipes).constData(), 0777);
    DeviceEmulatorProcess emulator({}, false, &programs);
    ASSERT_TRUE(emulator.IsListening()) << emulator.GetStandardError().toStdString();

    EXPECT_FALSE(Connect());
    EXPECT_TRUE(DeviceEmulatorProxy::GetInstance().isNull());
    EXPECT_TRUE(emulator.WaitForLine("# disconnected"));
    EXPECT_FALSE(Connect());
    EXPECT_EQ(log.ReadAll().count("Refused the Device Emulator"), 2) << log.ReadAll().toStdString();
    EXPECT_TRUE(log.ReadAll().contains("DeviceEmulatorProxy: Refused the Device Emulator listening as uid 65534"));
    EXPECT_EQ(emulator.GetLines("InitializeConnection").size(), 0);
    EXPECT_EQ(disconnects, 0);
}

// The emulator plays the service's modem: another user connecting would take
// the service's place and read what the service sends.
TEST_F(DeviceEmulatorLinkTest, AnotherUsersConnectionIsRefusedAndTheServicesLinkStays)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a client as another user";
    ::chmod(QFile::encodeName(Zorv::System::RuntimePaths::GetRoot()).constData(), 0755);
    Zorv::Testing::ForkedChild intruder([](Zorv::Testing::ChildChannel& channel) {
        if (channel.Receive(60000) != 'G' || !Zorv::Testing::DropToNobody())
            return 10;
        int const fd = Zorv::Communication::PipeProtocol::ConnectSocket(DeviceEmulatorCalls::PipeName);
        char byte = 0;
        // Closed before anything was sent to it.
        return fd >= 0 && ::recv(fd, &byte, 1, 0) == 0 ? 0 : 11;
    });
    DeviceEmulatorProcess emulator;
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(emulator.WaitForLine("InitializeConnection \"" + ProductVersion + "\""));
    intruder.GetChannel().Send('G');
    EXPECT_EQ(intruder.Wait(60000), 0);
    QStringList const refused = emulator.WaitForLines("# refused uid 65534 pid ", 1);
    EXPECT_EQ(refused.size(), 1);
    EXPECT_TRUE(emulator.GetLines("# connected uid 65534").isEmpty());
    // The service's link was kept: it ends only now, once.
    EXPECT_EQ(disconnects, 0);
    DeviceEmulatorProxy::TryDisconnect();
    ASSERT_TRUE(emulator.WaitForLine("# disconnected"));
    EXPECT_EQ(emulator.GetLines("# disconnected").size(), 1);
}

class DeviceEmulatorCatalogueTest : public EmulatedWifiFixture
{
};

TEST_F(DeviceEmulatorCatalogueTest, WifiNamesReachTheWifiDevice)
{
    using Configuration = EmulatedWifiDevice::Configuration;
    struct Row
    {
        char const* name;
        char const* value;
        std::function<QVariant(Configuration const&)> read;
        QVariant expected;
    };
    QList<Row> const rows = {
        {"WifiMacAddress", R"("02:00:5E:00:00:07")", [](auto& c) { return QVariant(c.wifiMacAddress); },
         "02:00:5E:00:00:07"},
        {"SupportsWifiTurningOff", "false", [](auto& c) { return QVariant(c.supportsWifiTurningOff); }, false},
        {"WifiTurningOnDuration", "3", [](auto& c) { return QVariant(c.wifiTurningOnDuration); }, 3},
        {"WifiTurningOffDuration", "4", [](auto& c) { return QVariant(c.wifiTurningOffDuration); }, 4},
        {"WifiNetworkAvailable", "true", [](auto& c) { return QVariant(c.wifiNetworkAvailable); }, true},
        {"AvailableWifiNetworks", R"("Home,Office")", [](auto& c) { return QVariant(c.availableWifiNetworks); },
         "Home,Office"},
        {"WifiSignalStrength", "-61", [](auto& c) { return QVariant(c.wifiSignalStrength); }, -61},
        {"WifiConnected", "true", [](auto& c) { return QVariant(c.wifiConnected); }, true},
        {"WifiBssid", R"("02:00:5E:00:10:07")", [](auto& c) { return QVariant(c.wifiBssid); }, "02:00:5E:00:10:07"},
        {"WifiNetworkName", R"("Home")", [](auto& c) { return QVariant(c.wifiNetworkName); }, "Home"},
        {"WifiIpAddress", R"("192.168.1.5")", [](auto& c) { return QVariant(c.wifiIpAddress); }, "192.168.1.5"},
        {"WifiDownloadSpeed", "8000", [](auto& c) { return QVariant(c.wifiDownloadSpeed); }, 8000},
        {"WifiUploadSpeed", "4000", [](auto& c) { return QVariant(c.wifiUploadSpeed); }, 4000},
        {"WifiHardwareOff", "true", [](auto& c) { return QVariant(c.wifiHardwareOff); }, true},
        {"WifiDeviceAvailable", "true", [](auto& c) { return QVariant(c.wifiDeviceAvailable); }, true},
    };
    Link();
    for (Row const& row : rows)
        emulator->Send(QString(R"({"set": "%1", "value": %2})").arg(row.name, row.value));
    // Plugged last, with the switch off: its push comes after every value arrived.
    ASSERT_TRUE(emulator->WaitForLine("SetWifiState \"HardwareOff\""));
    Configuration const configuration = wifi->GetConfiguration();
    for (Row const& row : rows)
        EXPECT_EQ(row.read(configuration), row.expected) << row.name;
    EXPECT_EQ(wifi->GetDeviceInfo().macAddress, QString("02:00:5E:00:00:07"));
    EXPECT_EQ(disconnects, 0);
}

namespace EmulatorLinkTestHelpers {

struct BadFrame
{
    std::string name;
    QByteArray payload;
    QString logLine;
    bool closes;
};

class DeviceEmulatorBadFrameTest : public EmulatedWifiFixture, public testing::WithParamInterface<BadFrame>
{
};

QList<BadFrame> BadFrames()
{
    using K = RemoteInvoker;
    return {
        {"UnreadableChannel", WireBytes().I32(1000).Get(), "PipeProtocol: Message is corrupted!!!", false},
        {"UnreadableName", WireBytes().Str("RemoteInvoker").I32(0).Get(),
         "DeviceEmulatorProxy: Cannot deserialize remote delegate name!!!", true},
        {"UnknownKind",
         Payload(static_cast<K::REMOTE_CALL_KIND>(3), 0, "WifiConnected_ValueChanged", WireBytes().Bool(true)),
         "DeviceEmulatorProxy: Incorrect remote call kind!!!", true},
        {"LowerCaseName", Payload(K::OneWayCall, 0, "wificonnected_valuechanged", WireBytes().Bool(true)),
         "DeviceEmulatorProxy: Callback for wificonnected_valuechanged not found!!!", true},
        {"TextCutShort", Payload(K::OneWayCall, 0, "WifiBssid_ValueChanged", WireBytes().I32(20).U16('a')),
         "DeviceEmulatorProxy: Cannot deserialize callback for WifiBssid_ValueChanged!!! Arguments: 6 bytes", true},
        {"SmsWithOneText", Payload(K::OneWayCall, 0, "SmsReceived", WireBytes().Str("+7900")),
         "DeviceEmulatorProxy: Cannot deserialize callback for SmsReceived!!!", true},
        {"ResponseForNoRequest", Payload(K::Response, 9, "InitializeConnection"),
         "DeviceEmulatorProxy: Request with ID = 9 not found!!!", true},
    };
}

} // namespace EmulatorLinkTestHelpers

TEST_P(DeviceEmulatorBadFrameTest, IsLoggedAndClosesTheLinkUnlessTheChannelIsUnreadable)
{
    BadFrame const& frame = GetParam();
    Link();
    emulator->Send(QString(R"({"frame": "%1"})").arg(QString::fromLatin1(frame.payload.toHex())));
    emulator->Send(R"({"set": "WifiDeviceAvailable", "value": true})");
    if (frame.closes)
    {
        ASSERT_TRUE(disconnected.WaitOne(60000));
        EXPECT_TRUE(emulator->WaitForLine("# disconnected"));
        EXPECT_TRUE(emulator->GetLines("SetWifiState").isEmpty());
        EXPECT_EQ(wifi->GetConfiguration().wifiDeviceAvailable, false);
    }
    else
    {
        EXPECT_TRUE(emulator->WaitForLine("SetWifiState \"Scanning\""));
        EXPECT_EQ(disconnects, 0);
    }
    QString const text = log.ReadAll();
    EXPECT_TRUE(text.contains("ERROR") && text.contains(frame.logLine)) << text.toStdString();
    // The emulator goes on after the link it was told to break.
    EXPECT_EQ(emulator->GetLines("# quit").size(), 0);
}

INSTANTIATE_TEST_SUITE_P(FailureTable, DeviceEmulatorBadFrameTest, testing::ValuesIn(BadFrames()), CaseName());
