// Agents' requests while the update queue is held at the start, as a long
// clean-up holds it: the manager stays idle and every request would post a run.
#include "tests/Service/Update/UpdatesManagerFixture.h"

namespace UpdatesManagerQueuedRequestTesting {

using namespace UpdatesManagerTesting;

QString const Checking = "ProcessUpdateResult(UPDATE_RESULT_CheckingUpdate)";
QString const ThisAgent = "ProcessUpdateResult(UPDATE_RESULT_UpdateActiveThisAgent)";
QString const AnotherAgent = "ProcessUpdateResult(UPDATE_RESULT_UpdateActiveAnotherAgent)";
QString const RequestLine = "UpdatesManager::CheckForUpdate(";
QString const ManualRunLine = "UpdatesManager::Invoker_RunUpdateOperation(isManual = True";

// The agents connect before the queue runs; its first entry, the start's
// clean-up, then waits until the test says that the pipes listen.
class UpdatesManagerQueuedRequestTest : public UpdatesManagerFixture
{
protected:
    void SetUp() override
    {
        UpdatesManagerFixture::SetUp();
        OfferNothing();
        Zorv::ServiceSettings::SetSilentUpdate(false);
    }

    // The held queue runs, with whatever its entries posted.
    void ReleaseQueue()
    {
        manager().ListenersOpened();
        manager().WaitForQueueDrained();
    }

    int LogCount(QString const& text) const { return log_.ReadAll().count(text); }
};

// A flood of one agent's check requests over its pipe waits as one run: the
// first request starts the check, which tells it so, and each of the others
// hears that the operation is its session's own, as its own run would have.
TEST_F(UpdatesManagerQueuedRequestTest, AlikeRequestsWhileTheQueueIsHeldWaitAsOneRunAndEachIsAnswered)
{
    RawPipePeer& agent = Connect(7);
    manager().Start();
    int const requests = 2000;
    for (int i = 0; i < requests; ++i)
        agent.SendFrame(AgentPipeCall(RemoteInvoker::OneWayCall, "CheckForUpdate"));
    for (int i = 0; i < 60000 && LogCount(RequestLine) < requests; ++i)
        QThread::msleep(1);
    ASSERT_EQ(LogCount(RequestLine), requests);

    ReleaseQueue();
    EXPECT_EQ(LogCount(ManualRunLine), 1);
    QStringList const heard = Heard(agent);
    EXPECT_EQ(heard.mid(0, requests), QStringList(QVector<QString>(requests - 1, ThisAgent).toList()) << Checking)
        << qPrintable(heard.mid(requests - 2).join(' '));
}

// A request that differs from a waiting one in its kind, its connection or
// its session posts a run of its own; a second alike request joins that run.
TEST_F(UpdatesManagerQueuedRequestTest, RequestsThatDifferInAnyArgumentEachPostARun)
{
    RawPipePeer& agent7 = Connect(7);
    RawPipePeer& agent8 = Connect(8);
    uint64_t const connection = 101;
    struct Row
    {
        char const* what;
        uint32_t session;
        bool isForce;
        uint64_t connection;
        int runs;
    };
    Row const rows[] = {
        {"the first request", 7, false, connection, 1},
        {"the same request", 7, false, connection, 0},
        {"an install request", 7, true, connection, 1},
        {"another connection of the session", 7, false, connection + 1, 1},
        {"another session", 8, false, connection, 1},
    };
    manager().Start();
    int runs = 0;
    for (Row const& row : rows)
    {
        manager().CheckForUpdate(row.session, row.isForce, row.connection);
        manager().CheckForUpdate(row.session, row.isForce, row.connection);
        runs += row.runs;
    }

    ReleaseQueue();
    EXPECT_EQ(LogCount(ManualRunLine), runs);
    EXPECT_EQ(LogCount(ManualRunLine + ", isForce = True)"), 1);
    // The first request's run starts the check; every other request hears of it.
    QStringList const heard7 = Heard(agent7);
    EXPECT_EQ(heard7.count(Checking), 1) << qPrintable(heard7.join(' '));
    EXPECT_EQ(heard7.count(ThisAgent), 7) << qPrintable(heard7.join(' '));
    EXPECT_EQ(Heard(agent8), QStringList({AnotherAgent, AnotherAgent}));
}

// A cancel between two alike requests leaves the manager idle behind the first
// run: the second request is served after the cancel's completion, by a check
// of its own, and never hears that the cancelled operation is its own. The
// agent's session owns the manager before the queue runs: a setup that waited
// for it failed.
TEST_F(UpdatesManagerQueuedRequestTest, ARequestAfterAnotherEntryIsAnsweredAfterThatEntry)
{
    RawPipePeer& agent = Connect(7);
    uint64_t const connection = 101;
    Zorv::ServiceSettings::SetSilentUpdate(true);
    ASSERT_TRUE(WriteTestFile(Downloaded("pkg/setup.run"), "#!/bin/sh\n"));
    Zorv::ServiceSettings::SetUpdateFileName("./pkg/setup.run");
    manager().CheckForUpdate(7, false, connection);
    ASSERT_EQ(manager().GetState(), Manager::UPDATES_MANAGER_STATE_Installing);
    manager().ProcessUpdateInstallationFailed(true, 7);
    ASSERT_EQ(manager().GetState(), Manager::UPDATES_MANAGER_STATE_Idle);
    Zorv::ServiceSettings::SetSilentUpdate(false);
    Heard(agent);

    manager().Start();
    manager().CheckForUpdate(7, false, connection);
    manager().CancelUpdateOperation(7, connection);
    manager().CheckForUpdate(7, false, connection);

    ReleaseQueue();
    EXPECT_EQ(LogCount(ManualRunLine), 2);
    QStringList const heard = Heard(agent);
    EXPECT_EQ(heard.mid(0, 2), QStringList({"ProcessUpdateResult(UPDATE_RESULT_Canceled)", Checking}))
        << qPrintable(heard.join(' '));
    EXPECT_EQ(heard.count(Checking), 2) << qPrintable(heard.join(' '));
    EXPECT_EQ(heard.count(ThisAgent), 0) << qPrintable(heard.join(' '));
}

} // namespace UpdatesManagerQueuedRequestTesting
