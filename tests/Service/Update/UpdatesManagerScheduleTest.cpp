/*
 * Drives a manager through what can start an automatic check: the triggers timer, the link coming
 * up and the stored time and result of the last check. Settings are written first, then the timer
 * routine is called directly or a connection or silent switch is flipped, and the outcome is read
 * from the log, the stored settings and the manager's state. Operations run on the manager's
 * queue, so tests drain it or wait for a log line before judging a finished check. The log
 * accumulates through a test, so counts are totals unless a difference is taken.
 */
#include "tests/Service/Update/UpdatesManagerFixture.h"

namespace UpdatesManagerScheduleTesting {

using namespace UpdatesManagerTesting;

int CountOf(QString const& text, QString const& part)
{
    return text.count(part);
}

// Matches automatic requests only; the manual runs that set up a pending operation are logged with
// isManual = True and stay out of the counts.
QString const RunLine = "UpdatesManager::Invoker_RunUpdateOperation(isManual = False, isForce = False)";

class UpdatesManagerScheduleTest : public UpdatesManagerFixture
{
};

TEST_F(UpdatesManagerScheduleTest, ATriggersIntervalOfZeroWarnsOnceAndTheFirstRunChecksAFreshInstallation)
{
    Zorv::System::Settings::SetGlobalDword("UpdateTriggersInterval", 0);
    OfferNothing();
    StartManager();

    // One second later the timer finds no check recorded: an Sdu check runs and ends Idle.
    ASSERT_TRUE(WaitForLogLine("UpdatesManager::Invoker_CheckForFirmwareUpdate("));
    manager().WaitForQueueDrained();
    QString const text = log_.ReadAll();
    EXPECT_EQ(CountOf(text, "WARN  UpdatesManager: UpdateTriggersInterval was 0 in the registry. Setting it to 1"), 1);
    // The replacement value of 1 is not written back: the stored setting still reads 0.
    EXPECT_EQ(Zorv::System::Settings::GetGlobalDword("UpdateTriggersInterval", 60), 0u);
    EXPECT_TRUE(text.contains("checkResult = UPDATE_CHECK_RESULT_NoUpdate, mode = UPDATES_MANAGER_MODE_Sdu"));
    EXPECT_EQ(LastCheckTime(), Now());
    EXPECT_EQ(manager().GetState(), Manager::UPDATES_MANAGER_STATE_Idle);
}

TEST_F(UpdatesManagerScheduleTest, StartForgetsAStartedSetupOnlyAndASecondStartChangesNothing)
{
    for (bool cleanAllowed : {false, true})
    {
        Zorv::ServiceSettings::SetUpdateFileName("./pkg/setup.run");
        Zorv::ServiceSettings::SetDownloadFolderCleanAllowed(cleanAllowed);
        // A manager of its own for each flag value, so that each start meets the file name and
        // flag just stored.
        UpdatesManager fresh;
        fresh.Start();
        EXPECT_EQ(Zorv::ServiceSettings::GetUpdateFileName(), cleanAllowed ? "" : "./pkg/setup.run") << cleanAllowed;
        fresh.Stop();
    }

    StartManager();
    StartManager();
    EXPECT_TRUE(log_.ReadAll().contains("WARN  UpdatesManager: Start() called again; the running queue stays"));
    // The one queue still runs operations.
    OfferNothing();
    RunAutomatic();
    EXPECT_EQ(LastCheckTime(), Now());
}

// The schedule of automatic checks while an operation waits for its user:
// every due run logs its request, which is dropped, and marks a check within
// a day of the last one; rows in the order the flag allows (it only sets).
TEST_F(UpdatesManagerScheduleTest, TheTriggersStartAnOperationOnlyWhenTheIntervalSinceTheStoredCheckHasPassed)
{
    StartManager();
    Connect(7);
    OfferRegular();
    // Leaves an offer waiting for session 7's answer, so that no due row below can start a check
    // and alter the state for the next row.
    manager().Invoker_RunUpdateOperation(true, false, 7);
    manager().WaitForQueueDrained();
    ASSERT_EQ(manager().GetState(), Manager::UPDATES_MANAGER_STATE_PendingUserAnswer);

    struct Row
    {
        char const* what;
        // Seconds subtracted from now: -3000 stores a time 3000 s ahead, which is not due.
        qint64 sinceLastCheck;
        bool failed;
        bool due;
        // The flag stays set once set, so the only row expecting it comes last: 10801 s is due
        // after a failure and below 86400, while 86401 s is due but past a day.
        bool withinDay;
    } const rows[] = {
        {"success a day ago to the second", 86400, false, false, false},
        {"success a day and a second ago", 86401, false, true, false},
        {"stored time ahead by its random delay", -3000, false, false, false},
        {"failure 3 h ago to the second", 10800, true, false, false},
        {"failure 3 h and a second ago", 10801, true, true, true},
    };
    for (Row const& row : rows)
    {
        Zorv::ServiceSettings::SetLastUpdateCheckTime(Zorv::System::DateTime(Now() - row.sinceLastCheck));
        Zorv::ServiceSettings::SetLastUpdateCheckFailed(row.failed);
        int const before = CountOf(log_.ReadAll(), RunLine);
        manager().Invoker_TriggersTimerRoutine();
        EXPECT_EQ(CountOf(log_.ReadAll(), RunLine) - before, row.due ? 1 : 0) << row.what;
        EXPECT_EQ(manager().IsRecheckWithinDay(), row.withinDay) << row.what;
        EXPECT_EQ(manager().GetState(), Manager::UPDATES_MANAGER_STATE_PendingUserAnswer) << row.what;
    }

    // Idle again, a due run starts the check.
    Connect(7).SendFrame(AgentPipeCall(RemoteInvoker::OneWayCall, "DownloadUpdate", true));
    // The answer arrives over the pipe on its own time, so the state is polled, for a minute or
    // more at worst.
    for (int i = 0; i < 60000 && manager().GetState() != Manager::UPDATES_MANAGER_STATE_Idle; ++i)
        QThread::msleep(1);
    ASSERT_EQ(manager().GetState(), Manager::UPDATES_MANAGER_STATE_Idle);
    OfferNothing();
    manager().Invoker_TriggersTimerRoutine();
    manager().WaitForQueueDrained();
    // The last row stored a time 10801 s back, so only a new check can have written the current
    // one.
    EXPECT_EQ(LastCheckTime(), Now());
}

TEST_F(UpdatesManagerScheduleTest, AnIntervalOfAnHourMakesEveryDueCheckARecheckWithinADay)
{
    Zorv::System::Settings::SetGlobalDword("UpdateCheckIntervalAfterSuccess", 3600);
    StartManager();
    Connect(7);
    OfferRegular();
    manager().Invoker_RunUpdateOperation(true, false, 7);
    manager().WaitForQueueDrained();

    // Due by one second against the 3600 s interval, yet far less than 86400 s ago.
    Zorv::ServiceSettings::SetLastUpdateCheckTime(Zorv::System::DateTime(Now() - 3601));
    manager().Invoker_TriggersTimerRoutine();
    EXPECT_TRUE(manager().IsRecheckWithinDay());
}

TEST_F(UpdatesManagerScheduleTest, TheLinkComingUpPostsOneOperationEachTime)
{
    StartManager();
    OfferNothing();
    manager().SetWwanConnected(true);
    // Repeats the state already set, so it posts nothing; only a change from down to up does.
    manager().SetWwanConnected(true);
    manager().WaitForQueueDrained();
    EXPECT_EQ(CountOf(log_.ReadAll(), RunLine), 1);

    manager().SetWwanConnected(false);
    manager().SetWwanConnected(true);
    manager().WaitForQueueDrained();
    EXPECT_EQ(CountOf(log_.ReadAll(), RunLine), 2);
    EXPECT_TRUE(log_.ReadAll().contains("SetWwanConnected(isWwanConnected = True, IsSilentUpdate: True)"));
}

// The switch cancels a silent check whichever way it goes; an Rdu check goes on.
TEST_F(UpdatesManagerScheduleTest, TheSilentSwitchCancelsASilentCheckOnly)
{
    StartManager();
    OfferNothing();
    // Holds the check at its catalogue request, so that the switch meets it still running.
    StallCatalogue();
    manager().SetWwanConnected(true);
    ASSERT_TRUE(CatalogueRequested());
    manager().SetSilentUpdate(false);
    ASSERT_TRUE(WaitForLogLine("UpdatesManager::Invoker_CancelCompleted(mode_ = UPDATES_MANAGER_MODE_Sdu"));
    manager().WaitForQueueDrained();
    EXPECT_EQ(manager().GetState(), Manager::UPDATES_MANAGER_STATE_Idle);
    // The cancelled check wrote nothing.
    EXPECT_EQ(LastCheckTime(), Zorv::System::DateTime::MinValueSeconds);

    // Taken before the link cycles, so that the wait below needs a new request and is not met by
    // the cancelled check's.
    int const requests = CatalogueRequests();
    manager().SetWwanConnected(false);
    manager().SetWwanConnected(true);
    ASSERT_TRUE(CatalogueRequested(requests));
    manager().SetSilentUpdate(true);
    manager().WaitForQueueDrained();
    EXPECT_TRUE(log_.ReadAll().contains("checkResult = UPDATE_CHECK_RESULT_Failed, mode = UPDATES_MANAGER_MODE_Rdu"));
    // The one completion is the silent check's from above; the second switch added none, and the
    // Rdu check ended as a recorded failure instead.
    EXPECT_EQ(CountOf(log_.ReadAll(), "Invoker_CancelCompleted"), 1);
    EXPECT_TRUE(Zorv::ServiceSettings::IsLastUpdateCheckFailed());
}

} // namespace UpdatesManagerScheduleTesting
