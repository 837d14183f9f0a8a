/*
 * Drives the manager's check for updates through combinations of what the catalogue offers and how
 * the operation was started, then compares state, settings, agent messages and statistics with a
 * table. A test prepares the catalogue with Publish or the Offer helpers and starts an operation,
 * directly or through Run. It waits for the queue to drain and only then looks at the results. All
 * rows of the table share one manager, so each row has to wipe the installation first and bring
 * the manager back to Idle at its end. Two further tests cover the forgotten setup file name and a
 * cancel in the middle of a check.
 */
#include "tests/Service/Update/UpdatesManagerFixture.h"

namespace UpdatesManagerCheckTesting {

using namespace UpdatesManagerTesting;
using State = Manager::UPDATES_MANAGER_STATE;

// What the update server holds for a row; Publish turns each value into a catalogue. Unreachable
// differs from Nothing only by a 404 on the index.
enum Offer
{
    Unreachable,
    Nothing,
    Hidden,
    Regular,
    Both
};

// Sdu and Rdu are automatic operations that differ in the silent setting. Mdu and Fdu are asked
// for by session 7 and differ in the second argument, which is true for Fdu.
enum Mode
{
    Sdu,
    Rdu,
    Mdu,
    Fdu
};

QString const Checking = "ProcessUpdateResult(UPDATE_RESULT_CheckingUpdate)";
QString const Available = "ProcessUpdateResult(UPDATE_RESULT_UpdateAvailable)";
QString const RecordSet = "SetLastCheckUpdateAvailable(set)";
QString const RecordCleared = "SetLastCheckUpdateAvailable(clear)";
// Of all the rows only the forced one expects this call, as the last message after the record is
// cleared.
QString const SetupHandedOver = "InstallUpdate(download folder, ./pkg/setup.run, true)";

// The engine's percentages depend on its chunks: only the first progress call is kept.
QStringList WithoutPercentages(QStringList const& calls)
{
    QStringList kept;
    // Never reset, so progress calls are dropped even when another call stands between them. For
    // progress 0, 35, 100 followed by a clear, the result is progress 0 and the clear.
    bool progressKept = false;
    for (QString const& call : calls)
    {
        bool const isProgress = call.startsWith("SetDownloadUpdateProgress(");
        if (!isProgress || !progressKept)
            kept << call;
        progressKept = progressKept || isProgress;
    }
    return kept;
}

class UpdatesManagerCheckTest : public UpdatesManagerFixture
{
protected:
    void SetUp() override
    {
        UpdatesManagerFixture::SetUp();
        StartManager();
    }

    // Nothing downloaded, installed or pending: every offered item is new.
    void ForgetInstallation()
    {
        for (QString const& folder : {UpdateHelper::GetDownloadUpdatePath(), UpdateHelper::GetPendingInstallPath()})
            Zorv::System::IO::Directory::Delete(folder, true);
        QFile::remove(UpdateHelper::GetLocalRegistryFilePath());
        // A 404 set by an earlier row would otherwise make the checks of the following rows fail.
        routes_.ClearFaults();
        // With the times back at their defaults, a check time equal to Now() can only come from
        // the operation under test, and no earlier refusal holds a question back.
        for (char const* key : {"LastUpdateUserRejectedTime", "LastUpdateCheckTime", "LastUpdateCheckFailed",
                                "LastCheckUpdateAvailable", "UpdateFileName"})
            Zorv::System::Settings::ResetGlobal(key);
    }

    // Call it after ForgetInstallation, which clears the faults and with them the 404 that
    // Unreachable needs.
    void Publish(Offer offer)
    {
        switch (offer)
        {
        case Unreachable:
            OfferNothing();
            routes_.SetFault("/VLT/index2.xml", UpdateFileRoutes::Fault{404});
            return;
        case Nothing:
            return OfferNothing();
        case Hidden:
            return OfferHidden();
        case Regular:
            return OfferRegular();
        case Both:
            return OfferRegular("./pkg/setup.run", HiddenItem());
        }
    }

    void Run(Mode mode)
    {
        // Only Rdu turns silent updating off. Mdu therefore runs with it on and still has to ask
        // its user about a regular update.
        Zorv::ServiceSettings::SetSilentUpdate(mode != Rdu);
        if (mode == Sdu || mode == Rdu)
            RunAutomatic();
        else
            manager().Invoker_RunUpdateOperation(true, mode == Fdu, 7);
        // The operation runs on the manager's queue; without this wait the assertions would read
        // the state of an unfinished check.
        manager().WaitForQueueDrained();
    }

    // Back to Idle for the next row; what the cancel tells is not the row's.
    void EndOperation(RawPipePeer& agent)
    {
        if (manager().GetState() == Manager::UPDATES_MANAGER_STATE_Idle)
            return;
        // The manager's own session id is passed, so the same call ends automatic operations and
        // those that session 7 asked for.
        manager().CancelUpdateOperation(manager().GetSessionId());
        manager().WaitForQueueDrained();
        Heard(agent);
    }
};

// The check's answer by the operation's mode: where the manager ends, what
// it records, what the console agent of session 7 hears and which statistics
// events are raised, each row from a fresh installation.
TEST_F(UpdatesManagerCheckTest, TheCheckResultAndTheModeDecideTheNextStep)
{
    // Stays connected through all rows, while each row adds a newer connection of the same
    // session. That makes it the witness for what older connections hear.
    RawPipePeer& agent = Connect(7);
    // In seconds, as Now() counts. A refusal 3 days old (259200 s) still suppresses the question
    // about a regular update, one 8 days old (691200 s) no longer does.
    qint64 const day = 86400;
    struct Row
    {
        char const* what;
        Offer offer;
        Mode mode;
        qint64 refusedAgo; // 0: never refused
        bool console;
        State state;
        bool checkFailed;
        QStringList heard;
        // In these rows the second figure goes with a hidden item and the third with a regular
        // one: a catalogue with both gives UpdateCheck(0,1,1,0).
        QStringList statistics;
    } const rows[] = {
        {"nothing new, automatic", Nothing, Sdu, 0, true, State::UPDATES_MANAGER_STATE_Idle, false, {}, {}},
        {"nothing new, asked for", Nothing, Mdu, 0, true, State::UPDATES_MANAGER_STATE_PendingUserAnswer, false,
         {Checking, "ProcessUpdateResult(UPDATE_RESULT_NoSilentUpdate)"}, {}},
        {"server unreachable, automatic", Unreachable, Sdu, 0, true, State::UPDATES_MANAGER_STATE_Idle, true, {}, {}},
        {"server unreachable, forced", Unreachable, Fdu, 0, true, State::UPDATES_MANAGER_STATE_PendingUserAnswer, true,
         {Checking, "ProcessUpdateResult(UPDATE_RESULT_UpdateCheckFailed)"}, {}},
        {"hidden, automatic", Hidden, Sdu, 0, true, State::UPDATES_MANAGER_STATE_Idle, false, {},
         {"UpdateCheck(0,1,0,0)", "DownloadCompleted(0,1,0,0)"}},
        {"hidden, asked for", Hidden, Mdu, 0, true, State::UPDATES_MANAGER_STATE_Idle, false,
         {Checking, "ProcessUpdateResult(UPDATE_RESULT_NoSilentUpdate)"},
         {"UpdateCheck(0,1,0,0)", "DownloadCompleted(0,1,0,0)"}},
        {"regular, silent", Regular, Sdu, 0, true, State::UPDATES_MANAGER_STATE_Installing, false,
         {RecordSet, "ProcessUpdateResult(UPDATE_RESULT_UpdateReadyToInstall)"},
         {"UpdateCheck(0,0,1,0)", "DownloadCompleted(0,0,1,0)"}},
        {"regular, silent, nobody at the console", Regular, Sdu, 0, false, State::UPDATES_MANAGER_STATE_Idle, true,
         {RecordSet}, {"UpdateCheck(0,0,1,0)", "DownloadCompleted(0,0,1,0)"}},
        {"regular, not silent, never refused", Regular, Rdu, 0, true, State::UPDATES_MANAGER_STATE_PendingUserAnswer,
         false, {Available, RecordSet}, {"UpdateCheck(0,0,1,0)"}},
        {"regular, not silent, refused 3 days ago", Regular, Rdu, 3 * day, true, State::UPDATES_MANAGER_STATE_Idle,
         false, {}, {"UpdateCheck(0,0,1,0)"}},
        {"regular, not silent, refused 8 days ago", Regular, Rdu, 8 * day, true,
         State::UPDATES_MANAGER_STATE_PendingUserAnswer, false, {Available, RecordSet}, {"UpdateCheck(0,0,1,0)"}},
        {"regular, not silent, nobody at the console", Regular, Rdu, 0, false, State::UPDATES_MANAGER_STATE_Idle,
         true, {}, {"UpdateCheck(0,0,1,0)"}},
        {"regular, asked for", Regular, Mdu, 0, true, State::UPDATES_MANAGER_STATE_PendingUserAnswer, false,
         {Checking, Available, RecordSet}, {"UpdateCheck(0,0,1,0)"}},
        {"regular, forced", Regular, Fdu, 0, true, State::UPDATES_MANAGER_STATE_Installing, false,
         {Checking, RecordSet, "ProcessUpdateResult(UPDATE_RESULT_UpdateDownloading)", "SetDownloadUpdateProgress(0)",
          RecordCleared, SetupHandedOver},
         {"UpdateCheck(0,0,1,0)", "DownloadCompleted(0,0,1,0)"}},
        {"both, silent", Both, Sdu, 0, true, State::UPDATES_MANAGER_STATE_Installing, false,
         {RecordSet, "ProcessUpdateResult(UPDATE_RESULT_UpdateReadyToInstall)"},
         {"UpdateCheck(0,1,1,0)", "DownloadProgress(0,1,0,0)", "DownloadCompleted(0,1,1,0)"}},
        {"both, not silent, refused 3 days ago", Both, Rdu, 3 * day, true, State::UPDATES_MANAGER_STATE_Idle, false,
         {}, {"UpdateCheck(0,1,1,0)", "DownloadCompleted(0,1,0,0)"}},
        {"both, not silent, never refused", Both, Rdu, 0, true, State::UPDATES_MANAGER_STATE_PendingUserAnswer, false,
         {Available, RecordSet}, {"UpdateCheck(0,1,1,0)", "DownloadProgress(0,1,0,0)"}},
    };
    for (Row const& row : rows)
    {
        // The listener's arrival and its session's activation run automatic
        // operations of their own, on an empty catalogue, when the activation
        // interval allows.
        OfferNothing();
        RawPipePeer& listener = Connect(7);
        SetConsole(listener, row.console);
        // Has to follow the connection and the console change, whose automatic operations may
        // already have written a check time.
        ForgetInstallation();
        Publish(row.offer);
        if (row.refusedAgo != 0)
            Zorv::ServiceSettings::SetLastUpdateUserRejectedTime(Zorv::System::DateTime(Now() - row.refusedAgo));
        // Drops what the older connection heard during the preparation, so that the comparison
        // below sees this row's messages only.
        Heard(agent);
        // Taking the events also empties the list, which discards those raised while the row was
        // prepared.
        TakeStatistics();

        Run(row.mode);
        EXPECT_EQ(manager().GetState(), row.state) << row.what;
        // The time is recorded even when the server was unreachable; the failure is kept apart in
        // the flag checked next.
        EXPECT_EQ(LastCheckTime(), Now()) << row.what;
        // The flag covers more than an unreachable server: a regular update found by an automatic
        // check with nobody at the console also counts as a failed check.
        EXPECT_EQ(Zorv::ServiceSettings::IsLastUpdateCheckFailed(), row.checkFailed) << row.what;
        EXPECT_EQ(WithoutPercentages(Heard(listener)), row.heard) << row.what;
        EXPECT_EQ(TakeStatistics(), row.statistics) << row.what;
        // Only the newest connection of the session is addressed; the record goes to all.
        QStringList const toAll = row.heard.filter("SetLastCheckUpdateAvailable");
        EXPECT_EQ(Heard(agent), toAll) << row.what;
        EndOperation(listener);
    }
}

// The waiting setup's name is emptied by a silent check and left alone by one that has to ask. The
// setup answers 404, so the empty name can't be the result of a finished download.
TEST_F(UpdatesManagerCheckTest, ASilentCheckThatFindsUpdatesForgetsTheSetupWaitingBeforeAnyDownload)
{
    Connect(7);
    OfferRegular();
    routes_.SetFault("/VLT/pkg/setup.run", UpdateFileRoutes::Fault{404});
    for (Mode mode : {Rdu, Sdu})
    {
        // Set again for each mode, so that the silent pass doesn't depend on what the first pass
        // left behind.
        Zorv::ServiceSettings::SetUpdateFileName("./old/setup.run");
        Run(mode);
        EXPECT_EQ(Zorv::ServiceSettings::GetUpdateFileName(), mode == Sdu ? "" : "./old/setup.run") << mode;
        // The first pass ends with a question to session 7; the cancel clears it away before the
        // silent check starts.
        manager().CancelUpdateOperation(manager().GetSessionId());
        manager().WaitForQueueDrained();
    }
}

// A cancel while the engine fetches the catalogue: the check records
// nothing and the completion tells the asking agent.
TEST_F(UpdatesManagerCheckTest, ACancelledCheckWritesNothingAndTheAgentHearsCanceled)
{
    RawPipePeer& agent = Connect(7);
    // Connecting may have run an automatic check. Its time has to go, or the last check time below
    // would say nothing about the cancelled one.
    ForgetInstallation();
    OfferRegular();
    StallCatalogue();
    // Taken before the operation starts, so that the wait below is for a request of this check and
    // not for an older one.
    int const requests = CatalogueRequests();
    manager().Invoker_RunUpdateOperation(true, false, 7);
    ASSERT_TRUE(CatalogueRequested(requests));
    // The cancel takes the way of a real agent, over the pipe. A one-way call gets no answer,
    // hence the wait for the log line that marks the completed cancel.
    agent.SendFrame(AgentPipeCall(RemoteInvoker::OneWayCall, "CancelUpdateOperation"));
    ASSERT_TRUE(WaitForLogLine("UpdatesManager::Invoker_CancelCompleted(mode_ = UPDATES_MANAGER_MODE_Mdu"));
    manager().WaitForQueueDrained();

    EXPECT_EQ(Heard(agent), QStringList({Checking, "ProcessUpdateResult(UPDATE_RESULT_Canceled)"}));
    // Still the value of a time that was never set, because the reset above was the last write to
    // it.
    EXPECT_EQ(LastCheckTime(), Zorv::System::DateTime::MinValueSeconds);
    EXPECT_EQ(manager().GetState(), Manager::UPDATES_MANAGER_STATE_Idle);
}

} // namespace UpdatesManagerCheckTesting
