#include "Basis/Communication/RemoteInvoker.h"
#include "Basis/System/RuntimePaths.h"
#include "ModemLink/Network/Private/Facilities/DeviceEmulatorCalls.h"
#include "tests/support/DeviceEmulatorProcess.h"
#include "tests/support/RawPipePeer.h"
#include "tests/support/WireBytes.h"

#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>

using namespace Zorv::Communication;
using Zorv::Network::Private::Facilities::DeviceEmulatorCalls;
using Zorv::Testing::DeviceEmulatorProcess;
using Zorv::Testing::RawPipePeer;
using Zorv::Testing::WireBytes;

namespace EmulatorProgramTestHelpers {

using Calls = QList<QPair<QString, QByteArray>>;

template <typename... A>
void Call(RawPipePeer& service, RemoteInvoker::REMOTE_CALL_KIND kind, int id, QString const& name, A const&... args)
{
    QSharedPointer<ProtocolMessage> const message = RemoteInvoker::CreateMessage(kind, id, name, args...);
    service.SendFrame(QByteArray(message->GetBuffer(), message->GetBufferLen()));
}

// The calls received up to the named one, each as its name ("response <id> <name>"
// for a response) and its argument bytes; empty when it did not come.
Calls ReadUntil(RawPipePeer& service, QString const& last)
{
    Calls calls;
    while (calls.isEmpty() || calls.last().first != last)
    {
        QByteArray const frame = service.WaitForFrame();
        if (frame.isEmpty())
            return {};
        ProtocolMessage message;
        message.AppendBuffer(frame);
        QString channel;
        int kind = 0;
        int id = 0;
        QString name;
        message >> channel >> kind >> id >> name;
        if (kind == RemoteInvoker::Response)
            name = "response " + QString::number(id) + " " + name;
        calls << qMakePair(name, QByteArray(message.GetBuffer(), message.GetBufferLen()));
    }
    return calls;
}

int IndexOf(Calls const& calls, QString const& property)
{
    for (int i = 0; i < calls.size(); ++i)
    {
        if (calls[i].first == property + DeviceEmulatorCalls::ValueChangedSuffix)
            return i;
    }
    return -1;
}

} // namespace EmulatorProgramTestHelpers

using namespace EmulatorProgramTestHelpers;

TEST(DeviceEmulatorProgramTest, HelpShowsTheUsage)
{
    QProcess help;
    help.start(DeviceEmulatorProcess::GetProgramPath(), {"--help"});
    ASSERT_TRUE(help.waitForFinished(60000));
    EXPECT_EQ(help.exitCode(), 0);
    QString const text = QString::fromUtf8(help.readAllStandardOutput());
    EXPECT_TRUE(text.startsWith("usage: DeviceEmulator")) << text.toStdString();
    EXPECT_TRUE(text.contains("{\"send\": \"SmsReceived\""));
}

// As the launch stops it (SIGTERM) or a terminal's Ctrl-C does: it ends cleanly
// and takes its pipe file with it.
TEST(DeviceEmulatorProgramTest, AStopSignalEndsItWithItsPipeFileRemoved)
{
    QString const pipe = Zorv::System::RuntimePaths::GetPipePath(DeviceEmulatorCalls::PipeName);
    for (int const signal : {SIGTERM, SIGINT})
    {
        DeviceEmulatorProcess emulator({}, true);
        ASSERT_TRUE(emulator.IsListening());
        ASSERT_TRUE(QFileInfo::exists(pipe));
        emulator.Signal(signal);
        EXPECT_EQ(emulator.WaitForExit(), 0) << strsignal(signal);
        EXPECT_FALSE(QFileInfo::exists(pipe)) << strsignal(signal);
    }
}

TEST(DeviceEmulatorProgramTest, BadScenarioLineIsReportedWithItsNumber)
{
    struct Case
    {
        QString line;
        QString reason;
    };
    Case const cases[] = {
        {"{\"set\": \"NoSuchProperty\", \"value\": 1}", "no property \"NoSuchProperty\""},
        {"{\"set\": \"WifiConnected\", \"value\": 1}", "WifiConnected_ValueChanged takes true or false"},
        {"{\"set\": \"SignalQuality\", \"value\": 2.5}", "takes a 32-bit integer"},
        {"{\"send\": \"SmsReceived\", \"args\": [\"+7900\"]}", "SmsReceived takes 2 value(s), not 1"},
        {"{\"send\": \"DoHardReset\", \"after\": -1}", "\"after\" takes milliseconds"},
        {"{\"frame\": \"0g\"}", "hexadecimal"},
        {"{\"ussd\": \"*100#\"}", "\"ussd\" without an \"answer\" text"},
        {"{\"set\": \"WifiConnected\", \"value\": true, \"colour\": 1}", "unknown key \"colour\""},
        {"{\"set\": \"WifiConnected\"", "line 3:"},
    };
    for (Case const& c : cases)
    {
        DeviceEmulatorProcess emulator({"# a comment", R"({"set": "WifiConnected", "value": true})", c.line});
        EXPECT_FALSE(emulator.IsListening());
        EXPECT_EQ(emulator.WaitForExit(), 2) << c.line.toStdString();
        QString const error = emulator.GetStandardError();
        EXPECT_TRUE(error.startsWith("DeviceEmulator: scenario line 3: ") && error.contains(c.reason))
            << error.toStdString();
    }
}

TEST(DeviceEmulatorProgramTest, ServesTheNextServiceAfterAFrameItRefused)
{
    DeviceEmulatorProcess emulator({}, true);
    ASSERT_TRUE(emulator.IsListening());
    {
        RawPipePeer broken(DeviceEmulatorCalls::PipeName, RawPipePeer::Connecting);
        ASSERT_TRUE(broken.IsConnected());
        Call(broken, RemoteInvoker::OneWayCall, 0, "NotACall", 5);
        EXPECT_TRUE(broken.WaitForEnd());
    }
    ASSERT_TRUE(emulator.WaitForLine("# disconnected"));

    RawPipePeer service(DeviceEmulatorCalls::PipeName, RawPipePeer::Connecting);
    ASSERT_TRUE(service.IsConnected());
    Call(service, RemoteInvoker::Request, 1, DeviceEmulatorCalls::InitializeConnection, QString("1.0"));
    Call(service, RemoteInvoker::OneWayCall, 0, DeviceEmulatorCalls::SetPin, QString("7359"));
    Call(service, RemoteInvoker::OneWayCall, 0, DeviceEmulatorCalls::RefreshConfiguration, true);
    Calls const calls = ReadUntil(service, "WifiDeviceAvailable_ValueChanged");
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls.first().first, QString("response 1 InitializeConnection"));
    EXPECT_TRUE(calls.first().second.isEmpty());
    EXPECT_TRUE(emulator.WaitForLine("InitializeConnection \"1.0\""));
    // The PIN is a secret even in the emulator's output.
    EXPECT_TRUE(emulator.WaitForLine("SetPin \"***\""));
    EXPECT_TRUE(emulator.WaitForLine("RefreshConfiguration true"));

    // The built-in scenario: each radio switch before its device's presence,
    // 3GPP features, no exclusive devices, scanning and no-network phases of
    // at least a second (a zero no-network phase makes the modem scan without end).
    EXPECT_LT(IndexOf(calls, "HardwareOff"), IndexOf(calls, "DeviceAvailable"));
    EXPECT_LT(IndexOf(calls, "WifiHardwareOff"), IndexOf(calls, "WifiDeviceAvailable"));
    EXPECT_GE(IndexOf(calls, "HardwareOff"), 0);
    auto const value = [&calls](QString const& property) { return calls.value(IndexOf(calls, property)).second; };
    EXPECT_EQ(value("Supports3gpp"), WireBytes().Bool(true).Get());
    EXPECT_EQ(value("SupportsExclusiveDevices"), WireBytes().Bool(false).Get());
    // Unlocked: the PIN protection alone asks for the PIN.
    EXPECT_EQ(value("SimCardLocked"), WireBytes().Bool(false).Get());
    EXPECT_EQ(value("HardwareOff"), WireBytes().Bool(false).Get());
    EXPECT_EQ(value("DeviceAvailable"), WireBytes().Bool(true).Get());
    EXPECT_EQ(value("WifiDeviceAvailable"), WireBytes().Bool(true).Get());
    EXPECT_EQ(value("SupportedNetworkTechnologies"), WireBytes().I32(8).Get());
    // The emulated device's own defaults: a ready modem rescans every 5 s, not every second.
    for (QString const duration : {"ScanningDuration", "NoNetworkDuration"})
    {
        QByteArray const bytes = value(duration);
        ASSERT_EQ(bytes.size(), 4) << duration.toStdString();
        EXPECT_EQ(*reinterpret_cast<int const*>(bytes.constData()), 5) << duration.toStdString();
    }
}

// Reads until the modem is given this USSD answer; false when it does not come.
bool GivesUssdAnswer(RawPipePeer& service, QString const& answer)
{
    for (;;)
    {
        Calls const calls = ReadUntil(service, "IncomingUssdAnswer_ValueChanged");
        if (calls.isEmpty())
            return false;
        if (calls.last().second == WireBytes().Str(answer).Get())
            return true;
    }
}

// As a modem gives each code its own reply, and refuses a second request while a session is open.
TEST(DeviceEmulatorProgramTest, AnswersEachUssdRequestWithItsOwnText)
{
    DeviceEmulatorProcess emulator({R"({"set": "IncomingUssdAnswer", "value": "Unknown code"})",
                                    R"({"ussd": "*100#", "answer": "Balance 12,5 rub"})",
                                    R"({"ussd": "*111#", "answer": "Your number is +79991234567"})"});
    ASSERT_TRUE(emulator.IsListening());
    RawPipePeer service(DeviceEmulatorCalls::PipeName, RawPipePeer::Connecting);
    ASSERT_TRUE(service.IsConnected());
    Call(service, RemoteInvoker::Request, 1, DeviceEmulatorCalls::InitializeConnection, QString("1.0"));
    ASSERT_FALSE(ReadUntil(service, "response 1 InitializeConnection").isEmpty());
    auto const log = [&service](QString const& line) {
        Call(service, RemoteInvoker::OneWayCall, 0, DeviceEmulatorCalls::MessagesLog, line);
    };
    log("Sending USSD: content = *100#");
    EXPECT_TRUE(GivesUssdAnswer(service, "Balance 12,5 rub"));
    log("Sending USSD: content = *111#");
    EXPECT_TRUE(GivesUssdAnswer(service, "Your number is +79991234567"));
    log("Failed USSD sending");
    EXPECT_TRUE(GivesUssdAnswer(service, "Balance 12,5 rub"));
    // A code without its own answer gets the one in force.
    log("Sending USSD: content = *999#");
    log("Sending USSD: content = *111#");
    EXPECT_TRUE(GivesUssdAnswer(service, "Your number is +79991234567"));
}
