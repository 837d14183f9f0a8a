// The real program's start around the moment its pipes listen: a SIGTERM at
// any step of it, and a pipe that cannot be bound.
#include "Basis/System/RuntimePaths.h"
#include "Service/Communication/AgentProxy.h"
#include "tests/Service/ServiceProgramFixture.h"

#include <QDir>

using namespace Zorv;
using Zorv::Testing::ServiceProgramLimitsTest;

// A namespace of its own: the unity build compiles this file with others.
namespace ServiceProgramListenersTesting {

QString const STARTED = "---------------------- Service started ----------------------";
QString const STOPPED = "---------------------- Service stopped ----------------------";
QString const LISTENING = "MainService: The agent and troubleshooter pipes listen";
QString const CLEAN_UP_BEGINS = "UpdatesManager: The start's clean-up begins";

// Wherever the start is when the SIGTERM comes, before the start's clean-up is
// held, while it waits for the pipes, as they open or while it runs, the
// service stops at once and in order.
TEST_P(ServiceProgramLimitsTest, ASigtermAtAnyStepOfTheStartStopsTheService)
{
    struct Moment
    {
        char const* what;
        QString line;
    };
    Moment const moments[] = {
        {"before the clean-up is held", STARTED},
        {"while the clean-up waits for the pipes", "ComPortDevice::Invoker_Start()"},
        {"as the pipes open", LISTENING},
        {"while the clean-up runs", CLEAN_UP_BEGINS},
    };
    for (Moment const& moment : moments)
    {
        QFile::remove(LogPath());
        Start({});
        ASSERT_TRUE(WaitUntil([&] { return ReadLog().contains(moment.line); })) << moment.what;
        Terminate();
        EXPECT_EQ(Finish(), 0) << moment.what;
        EXPECT_TRUE(ReadLog().trimmed().endsWith(STOPPED)) << moment.what;
    }
}

// A pipe path that no bind can take (a folder, which no start removes): the
// service says that the pipe does not listen rather than that it does, runs
// the start's clean-up and its queue all the same, and stops at a SIGTERM.
TEST_P(ServiceProgramLimitsTest, APipeThatCannotBindIsLoggedAndTheQueueStillRuns)
{
    ASSERT_TRUE(QDir().mkpath(System::RuntimePaths::GetPipePath(Communication::AgentProxy::PIPE_NAME)));
    Start({});
    ASSERT_TRUE(WaitUntil([&] { return ReadLog().contains(CLEAN_UP_BEGINS); }));
    Terminate();
    EXPECT_EQ(Finish(), 0);
    QString const log = ReadLog();
    EXPECT_TRUE(log.contains("Cannot bind a socket!!!")) << qPrintable(log);
    EXPECT_TRUE(log.contains("MainService: A pipe does not listen")) << qPrintable(log);
    EXPECT_FALSE(log.contains(LISTENING)) << qPrintable(log);
    EXPECT_TRUE(log.trimmed().endsWith(STOPPED));
}

} // namespace ServiceProgramListenersTesting
