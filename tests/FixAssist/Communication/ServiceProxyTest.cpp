// FixAssist's service link: its frames on the wire, the peer check, refusals,
// bad frames, drops and the reconnection they start.
#include "Basis/System/Environment.h"
#include "FixAssist/Communication/ServiceProxy.h"
#include "tests/AgentCore/Communication/FakeServiceProcess.h"
#include "tests/FixAssist/FixAssistFixture.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/RawPipePeer.h"
#include "tests/support/RunUntil.h"
#include "tests/support/WireBytes.h"

#include <QElapsedTimer>
#include <QThread>

namespace Zorv {
namespace Testing {
namespace {

using Communication::ServiceProxy;

// Plays the service's side of the pipe and judges FixAssist's side by the frames it sends and the
// lines it logs. RawPipePeer trades raw bytes, for which Call builds the head of a frame;
// FakeServiceProcess is a program of its own, steered by commands and read through its output. The
// link is static state of ServiceProxy, so the fixture has to end it between tests. Work queued
// for the GUI thread, here the test's own, runs while RunUntil waits, so the place of a wait
// decides what has happened by then.
QByteArray Call(int kind, int id, QString const& name)
{
    // Kind 1 marks what FixAssist asks, kind 2 the service's answer under the same id, and kind 0,
    // with id 0, a call the service makes of itself. Arguments are left to the test, which appends
    // them after this head.
    return WireBytes().Str("RemoteInvoker").I32(kind).I32(id).Str(name);
}

class ServiceProxyTest : public FixAssistFixture
{
protected:
    ServiceProxyTest() { ServiceProxy::SetConsoleQuery([] { return true; }); }
    ~ServiceProxyTest() override
    {
        // The link goes while the fake, a member, and the application and log, in the base, still
        // exist: this body runs before their destructors. The query is static too and would
        // otherwise reach into the next test.
        ServiceProxy::TryDisconnect();
        ServiceProxy::SetConsoleQuery(nullptr);
    }

    void StartFake(QStringList const& options = {})
    {
        fake_.Start(QStringList{"--pipe", ServiceProxy::PIPE_NAME} + options);
    }

    // A manager with one context action and one firmware action, started.
    Support::TroubleshootManager* StartManager()
    {
        WriteContent("Content", "[Ctx]\ntype=cmd\nid=1\nname_en_US=Ctx\ncommand=true\nuse_context=1\n"
                                "[Fw]\ntype=update_samsung_firmware\nid=2\nname_en_US=Fw\ndevice_name=E3372\n");
        Support::TroubleshootManager* manager = LoadManager();
        manager->Start();
        return manager;
    }

    // The handshakes the fake has received so far.
    int Handshakes()
    {
        fake_.Holds(QString());
        // The output is kept from the start, so the count only grows: 1 after the first
        // connection, 2 after the first reconnection. Tests wait for the next number, not for one
        // more line.
        return fake_.Output().count("received InitializeConnection");
    }

    bool LogHolds(QString const& text)
    {
        return RunUntil([&] { return log_.ReadAll().contains(text); });
    }

    FakeServiceProcess fake_;
};

TEST_F(ServiceProxyTest, TheFramesOnTheWireByteForByte)
{
    RawPipePeer service(ServiceProxy::PIPE_NAME);
    ASSERT_TRUE(ServiceProxy::TryConnect({}));
    EXPECT_EQ(service.WaitForFrame(), WireBytes()
                                          .Raw(Call(1, 1, "InitializeConnection"))
                                          .Str("Master-173_6606_auto_VLT")
                                          .U32(System::Environment::GetCurrentSessionId())
                                          .Str(System::Environment::GetUserSid())
                                          .Bool(true)
                                          .Get());
    // A second attempt with a link sends nothing.
    ASSERT_TRUE(ServiceProxy::TryConnect({}));
    // "Connected" only once the service has answered.
    EXPECT_FALSE(log_.ReadAll().contains("Connected to the service"));
    service.SendFrame(Call(2, 1, "InitializeConnection"));
    EXPECT_TRUE(LogHolds("      ServiceProxy: Connected to the service"));

    EXPECT_TRUE(ServiceProxy::SendRequest("RequestForContext", "Ctx"));
    // Id 2 straight after the handshake's 1 also shows that the second TryConnect was silent: a
    // frame from it would have been read here instead.
    EXPECT_EQ(service.WaitForFrame(), WireBytes().Raw(Call(1, 2, "RequestForContext")).Str("Ctx").Get());
    EXPECT_TRUE(ServiceProxy::SendRequest("RequestForContext", "Ctx"));
    EXPECT_EQ(service.WaitForFrame(), WireBytes().Raw(Call(1, 3, "RequestForContext")).Str("Ctx").Get());

    // A context of no entries for a group that asked for nothing: delivered, dropped by the action.
    StartManager();
    // The count of map entries comes first, here 0, then the sender. The manager is started before
    // this, so that an action named Ctx exists to take it.
    service.SendFrame(WireBytes().Raw(Call(0, 0, "ProcessContext")).I32(0).Str("Ctx"));
    EXPECT_TRUE(LogHolds("ServiceProxy::ProcessContext(senderId = Ctx)"));
    EXPECT_TRUE(LogHolds("WARN  TroubleshootCmdAction: a context for 'Ctx' that no request awaits: dropped"));
}

TEST_F(ServiceProxyTest, AContextQueuedWhenTheLinkDropsStillRunsWithoutTheLink)
{
    StartManager();
    {
        RawPipePeer service(ServiceProxy::PIPE_NAME);
        ASSERT_TRUE(ServiceProxy::TryConnect({}));
        ASSERT_FALSE(service.WaitForFrame().isEmpty());
        service.SendFrame(WireBytes().Raw(Call(0, 0, "ProcessContext")).I32(0).Str("Ctx"));
    }
    // The GUI thread has not run: the context waits in its queue while the link goes.
    for (int i = 0; i < 6000 && ServiceProxy::GetInstance() != nullptr; ++i)
        QThread::msleep(20);
    // Up to 6000 sleeps of 20 ms, or 120 seconds. RunUntil would not do for this wait: it would
    // let the queued context run before the link was gone. The instance turns null while this
    // thread sleeps, so the drop is noticed on another thread.
    ASSERT_EQ(ServiceProxy::GetInstance(), nullptr);
    EXPECT_TRUE(LogHolds("ServiceProxy::ProcessContext(senderId = Ctx)"));
    EXPECT_TRUE(LogHolds("WARN  TroubleshootCmdAction: a context for 'Ctx' that no request awaits: dropped"));
}

TEST_F(ServiceProxyTest, ConnectsAtStartWithoutATickAndAgain3SecondsAfterADrop)
{
    StartFake();
    StartManager();
    // Start itself made the attempt: no event loop has run.
    EXPECT_NE(ServiceProxy::GetInstance(), nullptr);
    ASSERT_TRUE(fake_.WaitForOutput("received InitializeConnection(\"Master-173_6606_auto_VLT\""));
    EXPECT_TRUE(LogHolds("ServiceProxy: Connected to the service"));

    fake_.Command("close");
    ASSERT_TRUE(LogHolds("ServiceProxy: Disconnected from the service"));
    QElapsedTimer sinceDrop;
    // The clock starts when the log line was seen, a little after the drop itself. If that took
    // 200 ms, a reconnection 3000 ms after the drop reads as 2800, so the bound of 2000 leaves
    // room yet still fails an attempt made at once.
    sinceDrop.start();
    ASSERT_TRUE(RunUntil([&] { return Handshakes() == 2; }));
    // Never at once; the drop was seen on this thread before the timer restarted there.
    EXPECT_GE(sinceDrop.elapsed(), 2000);
    EXPECT_NE(ServiceProxy::GetInstance(), nullptr);
}

TEST_F(ServiceProxyTest, ARefusedHandshakeIsLoggedAsARefusalAndRetried)
{
    // This fake prints the handshake it received before it closes, so Handshakes counts refused
    // attempts as well.
    StartFake({"--refuse"});
    StartManager();
    EXPECT_TRUE(LogHolds("WARN  ServiceProxy: the service closed the connection without answering the handshake"));
    EXPECT_FALSE(log_.ReadAll().contains("Connected to the service"));
    // The timer tries again.
    EXPECT_TRUE(RunUntil([&] { return Handshakes() == 2; }));
}

TEST_F(ServiceProxyTest, BadFramesAndUnknownCallsEndTheLinkNotTheProgram)
{
    StartFake();
    StartManager();
    ASSERT_TRUE(fake_.WaitForOutput("received InitializeConnection"));
    // A map of five entries with none there.
    fake_.Command("push ProcessContext i:5");
    EXPECT_TRUE(LogHolds("ERROR ServiceProxy: Cannot deserialize callback for ProcessContext")) << qPrintable(log_.ReadAll());
    // A second handshake shows two things: the bad frame ended the old link, and the program lived
    // on to make a new one. The next push needs that link to travel on.
    ASSERT_TRUE(RunUntil([&] { return Handshakes() == 2; })) << qPrintable(fake_.Output());
    fake_.Command("push NoSuchCall s:x");
    EXPECT_TRUE(LogHolds("ERROR ServiceProxy: Callback for NoSuchCall not found!!!"));
    ASSERT_TRUE(RunUntil([&] { return Handshakes() == 3; }));
}

TEST_F(ServiceProxyTest, APipeHeldByAnotherUserIsClosedBeforeTheHandshake)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the fake can listen as another user only when started by root";
    HandPipeFolderTo(65534);
    StartFake({"--uid", "65534"});
    StartManager();
    // Start has already made its attempt, so null means that the link was given up inside that
    // call. The handshake carries the user's SID and session id, which a peer checked only
    // afterwards would already have.
    EXPECT_EQ(ServiceProxy::GetInstance(), nullptr);
    EXPECT_TRUE(
        LogHolds("ERROR ServiceProxy: the service pipe is held by uid 65534, not by the service: connection refused"));
    fake_.Command("close");
    EXPECT_FALSE(fake_.Holds("received InitializeConnection"));
}

TEST_F(ServiceProxyTest, AContextRunsTheCommandOnceForItsRequest)
{
    StartFake();
    QString const recorder = GetRoot() + "/record.sh";
    QFile script(recorder);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script appends, so a second run would leave a second "run" line. It lies in the test
    // root, not in the signed folder, and finds its output file through its own path, $0.
    script.write("#!/bin/sh\nenv | grep '^QJZ_' | sort >> \"$(dirname \"$0\")/record.out\"\necho run >> "
                 "\"$(dirname \"$0\")/record.out\"\n");
    script.close();
    WriteContent("Content", "[Ctx]\ntype=cmd\nid=1\nname_en_US=Ctx\ncommand=/bin/sh " + recorder.toUtf8() +
                                "\nuse_context=1\n[Fw]\ntype=update_samsung_firmware\nid=2\nname_en_US=Fw\n"
                                "device_name=E3372\n");
    Support::TroubleshootManager* manager = LoadManager();
    int runs = 0;
    QObject::connect(&manager->GetHelper(), &Support::TroubleshootHelper::RunEnded, [&] { ++runs; });
    AssertRecorder asserts;
    manager->Start();
    ASSERT_TRUE(fake_.WaitForOutput("received InitializeConnection"));

    // An answer that nothing asked for runs nothing.
    fake_.Command("push ProcessContext C:{\"QJZ_IMEI\":\"1\"} s:Ctx");
    EXPECT_TRUE(LogHolds("WARN  TroubleshootCmdAction: a context for 'Ctx' that no request awaits: dropped"));

    manager->TryGetActions()->first()->Run();
    ASSERT_TRUE(fake_.WaitForOutput("received RequestForContext(\"Ctx\")"));
    fake_.Command("push ProcessContext C:{\"QJZ_IMEI\":\"356938035643809\",\"QJZ_X\":\"$(id);`id`\"} s:Ctx");
    ASSERT_TRUE(RunUntil([&] { return runs == 1; }));
    // The same answer again, and one for the firmware action: nothing more runs.
    fake_.Command("push ProcessContext C:{\"QJZ_IMEI\":\"2\"} s:Ctx");
    fake_.Command("push ProcessContext C:{} s:Fw");
    fake_.Command("push ProcessContext C:{} s:Nobody");
    EXPECT_TRUE(LogHolds("TroubleshootManager: a context for 'Fw', which is no command action: dropped"));
    EXPECT_TRUE(LogHolds("TroubleshootManager: a context for 'Nobody', which is no command action: dropped"));
    EXPECT_EQ(asserts.GetReports().size(), 2) << qPrintable(asserts.GetReports().join('\n'));
    // One from before Run and one from the repeated answer. Frames are handled in the order sent,
    // so once Nobody's line is in the log, the repeat has been handled as well.
    EXPECT_EQ(log_.ReadAll().count("that no request awaits"), 2);
    EXPECT_EQ(runs, 1);
    QFile out(GetRoot() + "/record.out");
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // A name that is none of the context's never reaches the command.
    EXPECT_EQ(out.readAll(), "QJZ_IMEI=356938035643809\nrun\n");
}

TEST_F(ServiceProxyTest, WithoutALinkAContextActionRunsAtOnceWithoutContext)
{
    Support::TroubleshootManager* manager = StartManager();
    int runs = 0;
    QObject::connect(&manager->GetHelper(), &Support::TroubleshootHelper::RunEnded, [&] { ++runs; });
    // No fake is started, so Start left no link. Run then starts the command itself instead of
    // waiting for an answer that could not come.
    manager->TryGetActions()->first()->Run();
    EXPECT_TRUE(RunUntil([&] { return runs == 1; }));
    EXPECT_TRUE(log_.ReadAll().contains("TroubleshootCmdAction: no service link, 'Ctx' runs without context"));
}

} // namespace
} // namespace Testing
} // namespace Zorv
