/*
 * Checks how the update manager finds, offers, starts and reports modem firmware updates. Most
 * tests use a fake modem whose events are raised by hand on its own worker; the manager handles
 * them on its queue, so the helpers wait for that queue before a test looks at anything. A clock
 * that stands still makes the ages of refusals exact to the second. Tests with tables keep one
 * manager for all rows, so each row drains the agents' messages first and ends or completes its
 * operation. The last test replaces the fake with the emulated modem and a real emulator process.
 */
#include "ModemLink/Network/DeviceManager.h"
#include "ModemLink/Network/Private/EmulatedDevice.h"
#include "Service/ServiceFacade.h"
#include "tests/Service/Update/UpdatesManagerFixture.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/DeviceEmulatorProcess.h"
#include "tests/support/FakeDevice.h"
#include "tests/support/KeptDeviceFactories.h"

#include <QDateTime>

namespace UpdatesManagerFirmwareTesting {

using namespace UpdatesManagerTesting;
using Zorv::ServiceSettings;
using Zorv::Testing::FakeDevice;
using Zorv::Update::UPDATE_TYPE_Firmware;
namespace Network = Zorv::Network;
using State = Manager::UPDATES_MANAGER_STATE;

// Atomic because the service's threads ask for the time as well as the test. SetUp sets it once,
// and no test moves it.
std::atomic<qint64> clockSeconds{0};

// A plain function, since the time source is handed over as a function pointer.
qint64 TestClock()
{
    return clockSeconds;
}

// Told("Canceled") gives ProcessUpdateResult(UPDATE_RESULT_Canceled), the text in which the
// fixture reports that call to an agent.
QString Told(char const* result)
{
    return QString("ProcessUpdateResult(UPDATE_RESULT_") + result + ")";
}

// Progress(40) gives SetFirmwareUpdateProgress(40).
QString Progress(int percents)
{
    return "SetFirmwareUpdateProgress(" + QString::number(percents) + ")";
}

QString const RecordSet = "SetLastCheckUpdateAvailable(set)";
QString const RecordCleared = "SetLastCheckUpdateAvailable(clear)";
// Both the fake modem and the expected firmware record use these two versions, so a record with
// any other pair doesn't count as this offer's.
QString const OldFirmware = "11.608.13.01.00";
QString const NewFirmware = "11.609.01.00.00";
QString const ExternalUpdater = "StartExternalFirmwareUpdate(FirmwareUpdater, \"/opt/velanta/content/firmware\")";

// The update manager with the serial modem's place taken by a fake modem
// (current, ready, with a firmware of its own), console session 7 and a
// clock that stands still.
class UpdatesManagerFirmwareTest : public UpdatesManagerFixture
{
protected:
    // The order matters: the clock and the device factory must be in place before the base fixture
    // brings up the service, and the empty catalogue before the manager starts.
    void SetUp() override
    {
        clockSeconds = QDateTime::currentSecsSinceEpoch();
        // With the time frozen, a refusal set to Now() minus 86400 stays exactly a day old,
        // however long the row takes.
        Zorv::System::DateTime::SetNowSource(&TestClock);
        // The modem starts out ready and with a model and a version, so it can become the main
        // device without a further event.
        Network::DeviceManager::SetDeviceFactory(Network::DEVICE_KIND_ComPort, [](Network::DeviceManager* devices) {
            auto* modem = new FakeDevice(devices, Network::DEVICE_KIND_ComPort);
            Network::DeviceInfo info;
            info.deviceModel = Network::DEVICE_MODEL_Huawei;
            info.firmwareVersion = OldFirmware;
            modem->SetDeviceInfo(info);
            modem->SetDeviceState(Network::DEVICE_STATE_Ready);
            modem->firmwareContentPath = "/opt/velanta/content/firmware";
            return modem;
        });
        UpdatesManagerFixture::SetUp();
        // The refusal time is a global setting; a value left by an earlier test would hold back
        // the automatic question.
        Zorv::System::Settings::ResetGlobal("LastFirmwareUpdateUserRejectedTime");
        modem_ = FakeDevice::Of(*Devices(), Network::DEVICE_KIND_ComPort);
        // Every test here relies on the fake being the main device, as the manager follows the
        // main device's firmware. If it isn't, the test body doesn't run.
        ASSERT_EQ(Devices()->GetCurrentMainDevice(), modem_);
        OfferNothing();
        StartManager();
    }

    // The base fixture goes down first, so that its teardown still runs on the frozen clock; the
    // real time source comes back last.
    void TearDown() override
    {
        UpdatesManagerFixture::TearDown();
        Zorv::System::Settings::ResetGlobal("LastFirmwareUpdateUserRejectedTime");
        Zorv::System::DateTime::SetNowSource(nullptr);
    }

    // Usable only after the base SetUp, which brings up the service that owns the device manager.
    static Network::DeviceManager* Devices() { return Zorv::ServiceFacade::GetDeviceManager(); }

    // The modem offers its newer firmware, or none.
    void SetFirmwareAvailable(bool available, bool external = false)
    {
        // This flag alone decides whether there is an offer; the versions are set in both cases
        // and mean nothing without it.
        modem_->SetFirmwareUpdateAvailable(available);
        modem_->SetFirmwareUpdateOldVersion(OldFirmware);
        modem_->SetFirmwareUpdateNewVersion(NewFirmware);
        modem_->externalFirmwareUpdate = external;
    }

    // The modem is plugged in or pulled out: the main device changes.
    void SetPlugged(bool plugged)
    {
        Network::DEVICE_STATE const state = plugged ? Network::DEVICE_STATE_Ready : Network::DEVICE_STATE_Absent;
        // The state changes on the modem's own worker, as with a real device. The resulting change
        // of the main device then reaches the manager through its queue, hence the wait.
        modem_->OnWorker([this, state] { modem_->UpdateDeviceState(state); });
        manager().WaitForQueueDrained();
    }

    // The modem's firmware events, each handed to the update queue and run.
    void Raise(std::function<void()> const& raise)
    {
        // The event is raised first and the queue drained second; in the opposite order the wait
        // could end before the manager had anything to do.
        modem_->OnWorker(raise);
        manager().WaitForQueueDrained();
    }

    // No started update is needed: the event by itself moves the manager to DownloadingFirmware,
    // even from Idle or from a question to the user.
    void Downloading(int percents)
    {
        Raise([this, percents] { modem_->OnFirmwareUpdateDownloading(percents); });
    }

    void Installing(int percents)
    {
        Raise([this, percents] { modem_->OnFirmwareUpdateInstalling(percents); });
    }

    void Completed(Network::FIRMWARE_UPDATE_RESULT result)
    {
        Raise([this, result] { modem_->OnFirmwareUpdateCompleted(result); });
    }

    // A link change posts an automatic operation: it runs while the modem
    // offers nothing.
    void SetLink(bool up)
    {
        // The offer stays withdrawn afterwards, so a caller that needs one must make it after
        // changing the link, not before.
        SetFirmwareAvailable(false);
        manager().SetWwanConnected(up);
        manager().WaitForQueueDrained();
    }

    // The asking session's agent is told the firmware question.
    void AskManually(bool external = false)
    {
        SetFirmwareAvailable(true, external);
        manager().Invoker_RunUpdateOperation(true, false, 7);
        manager().WaitForQueueDrained();
        ASSERT_EQ(manager().GetState(), State::UPDATES_MANAGER_STATE_PendingUserAnswerForFirmware);
    }

    // Back to Idle for the next row; what the cancel tells is not the row's.
    void EndOperation(RawPipePeer& agent)
    {
        if (manager().GetState() != State::UPDATES_MANAGER_STATE_Idle)
        {
            manager().CancelUpdateOperation(manager().GetSessionId());
            manager().WaitForQueueDrained();
        }
        Heard(agent);
    }

    // All five parts must match. The record of an application update, as some rows set it
    // beforehand, therefore gives false here although an update is recorded.
    static bool IsFirmwareRecordSet()
    {
        return UpdatesManager::IsLastCheckUpdateAvailable() &&
               ServiceSettings::GetLastCheckUpdateType() == UPDATE_TYPE_Firmware &&
               ServiceSettings::GetLastCheckUpdateOldVersion() == OldFirmware &&
               ServiceSettings::GetLastCheckUpdateNewVersion() == NewFirmware &&
               ServiceSettings::GetLastCheckUpdateDeviceModel() == Network::DEVICE_MODEL_Huawei;
    }

    // As a member it is constructed before SetUp replaces the factory and destroyed after
    // TearDown, so it spans the whole replacement.
    Zorv::Testing::KeptDeviceFactories const kept_{Network::DEVICE_KIND_ComPort};
    // Created by the factory for the device manager and looked up in SetUp; the fixture never
    // deletes it.
    FakeDevice* modem_ = nullptr;
};

// The ways a check can begin. The refusal's age counts for Automatic but not for Asked, and a
// Detection lifts a refusal for one question.
enum Start
{
    Asked,     // an agent of session 7 asks for a check
    Forced,    // an agent of session 7 asks for an install
    Automatic, // the link came up
    Triggers,  // the schedule, 3 h after a failed check
    Detection  // the modem detects a newer firmware while the manager is idle
};

// Result of the application update check that precedes the firmware check. The firmware question
// still comes after a failed one, which is reported only when there is no firmware to offer.
enum Catalogue
{
    Nothing,
    Unreachable,
    Hidden
};

// The firmware check after the update check, row by row in one manager: what
// the modem offers, how the check started, the refusal's age, the link and
// whether the device is there decide the question, what session 7's agent
// hears, the firmware record and whether the modem's own update starts.
TEST_F(UpdatesManagerFirmwareTest, TheFirmwareCheckAsksTheRightSessionOnlyWhenTheOfferIsDue)
{
    RawPipePeer& agent = Connect(7);
    // In seconds. The limit is a full day and strict: at 24 * 3600 = 86400 s after the refusal the
    // automatic check stays quiet, at 86401 s it asks.
    qint64 const hour = 3600;
    QString const checking = Told("CheckingUpdate");
    QString const asked = Told("FirmwareUpdateAvailable");
    struct Row
    {
        char const* what;
        Start start;
        bool silent;
        Catalogue catalogue;
        bool available;
        bool external;
        bool linkUp;
        bool plugged;
        qint64 refusedAgo; // 0: never refused
        // Sets an application record before the start, so that the forced row with the external
        // updater has something to clear and the agent hears it.
        bool recordBefore;
        State state;
        QStringList heard;
        bool firmwareRecord;
        // Counts only updates the modem itself was told to start; the external updater is handed
        // to the agent and leaves this at 0.
        int updateStarts;
    } const rows[] = {
        {"automatic, refused 3 h ago", Automatic, true, Nothing, true, false, true, true, 3 * hour, false,
         State::UPDATES_MANAGER_STATE_Idle, {}, false, 0},
        {"a detection since the refusal", Detection, true, Nothing, true, false, true, true, 3 * hour, false,
         State::UPDATES_MANAGER_STATE_PendingUserAnswerForFirmware, {asked, RecordSet}, true, 0},
        // The question above spent the detection.
        {"automatic again, refused 3 h ago", Automatic, true, Nothing, true, false, true, true, 3 * hour, false,
         State::UPDATES_MANAGER_STATE_Idle, {}, false, 0},
        {"automatic, refused a day ago to the second", Automatic, false, Nothing, true, false, true, true, 24 * hour,
         false, State::UPDATES_MANAGER_STATE_Idle, {}, false, 0},
        {"automatic, refused a day and a second ago", Automatic, false, Nothing, true, false, true, true,
         24 * hour + 1, false, State::UPDATES_MANAGER_STATE_PendingUserAnswerForFirmware, {asked, RecordSet}, true, 0},
        {"a recheck within a day", Triggers, true, Nothing, true, false, true, true, 0, false,
         State::UPDATES_MANAGER_STATE_Idle, {}, false, 0},
        {"asked for, refused an hour ago", Asked, true, Nothing, true, false, true, true, hour, false,
         State::UPDATES_MANAGER_STATE_PendingUserAnswerForFirmware, {checking, asked, RecordSet}, true, 0},
        {"asked for, the device off", Asked, true, Nothing, true, false, false, true, 0, false,
         State::UPDATES_MANAGER_STATE_Idle, {checking, Told("FirmwareUpdateAvailableDeviceOff")}, false, 0},
        {"automatic, the device off", Automatic, false, Nothing, true, false, false, true, 0, false,
         State::UPDATES_MANAGER_STATE_Idle, {}, false, 0},
        {"asked for, the external updater with the link down", Asked, true, Nothing, true, true, false, true, 0,
         false, State::UPDATES_MANAGER_STATE_PendingUserAnswerForFirmware, {checking, asked, RecordSet}, true, 0},
        {"forced, the external updater", Forced, true, Nothing, true, true, false, true, 0, true,
         State::UPDATES_MANAGER_STATE_PendingUserAnswerForFirmware, {checking, RecordCleared, ExternalUpdater}, false,
         0},
        {"forced, the modem's own update", Forced, true, Nothing, true, false, true, true, 0, false,
         State::UPDATES_MANAGER_STATE_DownloadingFirmware, {checking, Told("FirmwareDownloading")}, false, 1},
        {"asked for, the null device", Asked, false, Nothing, true, false, true, false, 0, false,
         State::UPDATES_MANAGER_STATE_PendingUserAnswer, {checking, Told("NoUpdate")}, false, 0},
        {"asked for, the check failed, no firmware", Asked, false, Unreachable, false, false, true, true, 0, false,
         State::UPDATES_MANAGER_STATE_PendingUserAnswer, {checking, Told("UpdateCheckFailed")}, false, 0},
        {"asked for, the check failed, firmware", Asked, true, Unreachable, true, false, true, true, 0, false,
         State::UPDATES_MANAGER_STATE_PendingUserAnswerForFirmware, {checking, asked, RecordSet}, true, 0},
        {"asked for, only hidden items, no firmware", Asked, true, Hidden, false, false, true, true, 0, false,
         State::UPDATES_MANAGER_STATE_Idle, {checking, Told("NoSilentUpdate")}, false, 0},
    };
    for (Row const& row : rows)
    {
        // The link comes before the offer further down, since SetLink withdraws the offer and runs
        // an automatic operation of its own.
        SetLink(row.linkUp);
        SetPlugged(row.plugged);
        ServiceSettings::SetSilentUpdate(row.silent);
        if (row.catalogue == Hidden)
            OfferHidden();
        else
            OfferNothing();
        // Removes the 404 of an earlier Unreachable row before this row decides whether it wants
        // one.
        routes_.ClearFaults();
        if (row.catalogue == Unreachable)
            routes_.SetFault("/VLT/index2.xml", UpdateFileRoutes::Fault{404});
        // Starts each row as never refused; a refusal time is written only when the row names an
        // age.
        Zorv::System::Settings::ResetGlobal("LastFirmwareUpdateUserRejectedTime");
        if (row.refusedAgo != 0)
            ServiceSettings::SetLastFirmwareUpdateUserRejectedTime(Zorv::System::DateTime(Now() - row.refusedAgo));
        // A firmware record left by an earlier row would satisfy the record check below without
        // this row having written it.
        ServiceSettings::SetLastCheckUpdateAvailable(false);
        if (row.recordBefore)
            UpdatesManager::TrySetLastCheckUpdateAvailable(Zorv::Update::UPDATE_TYPE_Application, QString(), QString(),
                                                           Network::DEVICE_MODEL_Unknown);
        // Comes last of the preparations, so that no operation started by the link or the plug
        // sees the offer and asks too early.
        SetFirmwareAvailable(row.available, row.external);
        // Changing the record above is itself told to agents; those messages are dropped here,
        // right before the start.
        Heard(agent);
        // The modem's counter runs on across the rows, so each row compares the difference.
        int const startsBefore = modem_->firmwareUpdateStarts;

        switch (row.start)
        {
        case Asked:
        case Forced:
            manager().Invoker_RunUpdateOperation(true, row.start == Forced, 7);
            break;
        case Automatic:
            // No session asked, which is why the agent doesn't hear CheckingUpdate in the
            // automatic rows.
            manager().Invoker_RunUpdateOperation(false, false, Environment::INVALID_SESSION_ID);
            break;
        case Triggers:
            ServiceSettings::SetLastUpdateCheckFailed(true);
            // 10801 s ago, one second past three hours, and marked as failed: the timer routine
            // then starts a recheck. Such a recheck doesn't put the firmware question, even with
            // no refusal on record.
            ServiceSettings::SetLastUpdateCheckTime(Zorv::System::DateTime(Now() - 3 * hour - 1));
            manager().Invoker_TriggersTimerRoutine();
            break;
        case Detection:
            // Raised on the modem's worker like a real detection. The manager must be Idle for it
            // to lead to a question, which EndOperation of the row before ensures.
            modem_->OnWorker([this] { modem_->OnFirmwareUpdateDetected(); });
            break;
        }
        manager().WaitForQueueDrained();
        EXPECT_EQ(manager().GetState(), row.state) << row.what;
        EXPECT_EQ(Heard(agent), row.heard) << row.what;
        EXPECT_EQ(IsFirmwareRecordSet(), row.firmwareRecord) << row.what;
        EXPECT_EQ(modem_->firmwareUpdateStarts - startsBefore, row.updateStarts) << row.what;
        // The mark of a recheck must be down again after the Triggers row too, so that it can't
        // quiet a later operation.
        EXPECT_FALSE(manager().IsRecheckWithinDay()) << row.what;
        EndOperation(agent);
    }
}

// The asked session's answer to the question: each row asks afresh.
TEST_F(UpdatesManagerFirmwareTest, TheAnswerRefusesStartsTheModemOrHandsTheUpdaterToTheConsoleAgent)
{
    RawPipePeer& agent = Connect(7);
    // The row in which the modem updates itself needs the link up, or no question would be put for
    // it to answer.
    SetLink(true);
    struct Row
    {
        char const* what;
        bool external;
        bool isRejected;
        // Session 7 was asked. The answer from session 8 leaves the question standing, starts
        // nothing and only logs a warning.
        uint32_t session;
        State state;
        QStringList heard;
        int updateStarts;
        char const* warning;
    } const rows[] = {
        {"refused", false, true, 7, State::UPDATES_MANAGER_STATE_Idle, {}, 0, nullptr},
        {"accepted by another session", false, false, 8, State::UPDATES_MANAGER_STATE_PendingUserAnswerForFirmware,
         {}, 0, "WARN  UpdatesManager: InstallFirmwareUpdate() called for another sessionId_: 7"},
        {"accepted, the modem updates itself", false, false, 7, State::UPDATES_MANAGER_STATE_DownloadingFirmware,
         {RecordCleared, Told("FirmwareDownloading")}, 1, nullptr},
        {"accepted, the external updater", true, false, 7, State::UPDATES_MANAGER_STATE_PendingUserAnswerForFirmware,
         {RecordCleared, ExternalUpdater}, 0, nullptr},
    };
    for (Row const& row : rows)
    {
        // Puts the question anew, because the row before has ended its own one, by its answer or
        // by EndOperation.
        AskManually(row.external);
        Heard(agent);
        int const startsBefore = modem_->firmwareUpdateStarts;
        // Cleared right before the answer, so the time checked below can come only from this
        // answer.
        Zorv::System::Settings::ResetGlobal("LastFirmwareUpdateUserRejectedTime");

        // Takes effect before it returns, so unlike after the Invoker calls there is no wait for
        // the queue.
        manager().InstallFirmwareUpdate(row.isRejected, row.session);
        EXPECT_EQ(manager().GetState(), row.state) << row.what;
        EXPECT_EQ(Heard(agent), row.heard) << row.what;
        EXPECT_EQ(modem_->firmwareUpdateStarts - startsBefore, row.updateStarts) << row.what;
        // A refusal is stamped with the frozen Now(); the other answers, the one from the wrong
        // session included, must leave the time unset.
        EXPECT_EQ(ServiceSettings::GetLastFirmwareUpdateUserRejectedTime().GetSeconds(),
                  row.isRejected ? Now() : Zorv::System::DateTime::MinValueSeconds)
            << row.what;
        if (row.warning != nullptr)
        {
            EXPECT_TRUE(log_.ReadAll().contains(row.warning)) << row.what;
        }
        EndOperation(agent);
    }
}

// An acceptance is valid only while the question stands. The first one moves the manager to
// DownloadingFirmware, so the second finds the wrong state and neither starts the modem again nor
// tells the agent anything.
TEST_F(UpdatesManagerFirmwareTest, ASecondAcceptanceIsRefusedWhileTheModemUpdates)
{
    RawPipePeer& agent = Connect(7);
    SetLink(true);
    AskManually();
    manager().InstallFirmwareUpdate(false, 7);
    Heard(agent);
    manager().InstallFirmwareUpdate(false, 7);
    // Compared without a value from before, as each test gets its own fake modem whose count
    // starts at zero.
    EXPECT_EQ(modem_->firmwareUpdateStarts, 1);
    EXPECT_EQ(Heard(agent), QStringList());
    EXPECT_TRUE(log_.ReadAll().contains(
        "WARN  UpdatesManager: InstallFirmwareUpdate() called for a wrong state: UPDATES_MANAGER_STATE_DownloadingFirmware"));
}

// A forced operation is answered in any state, but nothing changes without a
// device: the record stays.
TEST_F(UpdatesManagerFirmwareTest, AnAcceptanceWithTheNullDeviceChangesNothing)
{
    RawPipePeer& agent = Connect(7);
    // With the fake absent the null device becomes the main one, and the firmware check has
    // nothing to offer.
    SetPlugged(false);
    // Written directly, as no check would record firmware without a device. It must survive the
    // acceptance below.
    UpdatesManager::TrySetLastCheckUpdateAvailable(UPDATE_TYPE_Firmware, OldFirmware, NewFirmware,
                                                   Network::DEVICE_MODEL_Huawei);
    // Forced and with an empty catalogue, the operation ends in PendingUserAnswer after telling
    // that there is no update.
    manager().Invoker_RunUpdateOperation(true, true, 7);
    manager().WaitForQueueDrained();
    Heard(agent);

    manager().InstallFirmwareUpdate(false, 7);
    EXPECT_EQ(manager().GetState(), State::UPDATES_MANAGER_STATE_PendingUserAnswer);
    EXPECT_EQ(Heard(agent), QStringList());
    // On a real acceptance the record is cleared at once; here the missing device stops the call
    // before that step.
    EXPECT_TRUE(IsFirmwareRecordSet());
    EXPECT_EQ(modem_->firmwareUpdateStarts, 0);
}

// The asking session left the console before it accepted: with no agent at
// the console nobody would ever run the updater, so the question ends.
TEST_F(UpdatesManagerFirmwareTest, AnAcceptedExternalUpdateWithoutAnAgentAtTheConsoleEndsTheQuestion)
{
    RawPipePeer& agent = Connect(7);
    // The external updater doesn't need the link, so the test puts the question without SetLink.
    AskManually(true);
    // The session stays connected and remains the one that was asked; it merely no longer holds
    // the console.
    SetConsole(agent, false);
    Heard(agent);

    manager().InstallFirmwareUpdate(false, 7);
    EXPECT_EQ(manager().GetState(), State::UPDATES_MANAGER_STATE_Idle);
    // The record is cleared before the manager looks for an agent at the console, so the agent
    // hears that and no call to start the updater.
    EXPECT_EQ(Heard(agent), QStringList{RecordCleared});
    EXPECT_TRUE(log_.ReadAll().contains(
        "WARN  UpdatesManager: No agent of the active session to run the external firmware updater"));
}

// The failed updater's report ends the question, so the automatic operation
// it posts runs a check; another session's report only warns.
TEST_F(UpdatesManagerFirmwareTest, TheExternalUpdatersFailureEndsTheQuestionAndAnAutomaticCheckRuns)
{
    RawPipePeer& agent = Connect(7);
    AskManually(true);
    Heard(agent);
    manager().InstallFirmwareUpdate(false, 7);
    // Handing over the updater leaves the manager in the question state, which is what lets the
    // failure report below end it.
    ASSERT_EQ(Heard(agent), QStringList({RecordCleared, ExternalUpdater}));

    // Session 8 wasn't the one asked, so its report must neither end the question nor start a
    // check.
    manager().ProcessExternalFirmwareUpdateInstallationFailed(8);
    manager().WaitForQueueDrained();
    EXPECT_EQ(manager().GetState(), State::UPDATES_MANAGER_STATE_PendingUserAnswerForFirmware);
    EXPECT_TRUE(log_.ReadAll().contains(
        "WARN  UpdatesManager: ProcessExternalFirmwareUpdateInstallationFailed() called for another sessionId_: 7"));

    // The modem still offers the firmware, so the check asks the console session again.
    Zorv::System::Settings::ResetGlobal("LastUpdateCheckTime");
    manager().ProcessExternalFirmwareUpdateInstallationFailed(7);
    manager().WaitForQueueDrained();
    EXPECT_EQ(LastCheckTime(), Now());
    // The mode shows that the check is an automatic one and not a repeat of session 7's request.
    EXPECT_EQ(manager().GetMode(), Manager::UPDATES_MANAGER_MODE_Sdu);
    EXPECT_EQ(manager().GetState(), State::UPDATES_MANAGER_STATE_PendingUserAnswerForFirmware);
    EXPECT_EQ(Heard(agent), QStringList({Told("FirmwareUpdateAvailable"), RecordSet}));
}

// An agent arriving while the modem downloads learns it and the latest
// percentage; the agent already there hears nothing again.
TEST_F(UpdatesManagerFirmwareTest, AnAgentArrivingDuringTheModemsDownloadLearnsItsProgress)
{
    RawPipePeer& first = Connect(7);
    Downloading(40);
    Heard(first);
    QList<AgentPipeFrame> frames;
    // Collects the frames from the moment of connecting, because what the agent learns about the
    // running download is sent on its arrival.
    ConnectHearing(8, &frames);
    manager().WaitForQueueDrained();
    // The order is fixed: first the state, then the latest percentage, then the record, which is
    // clear as no check has recorded anything.
    EXPECT_EQ(UpdateCalls(frames), QStringList({Told("FirmwareDownloading"), Progress(40), RecordCleared}));
    EXPECT_EQ(Heard(first), QStringList());
    EXPECT_EQ(manager().GetState(), State::UPDATES_MANAGER_STATE_DownloadingFirmware);
}

// Progress reaches every agent, whoever started the update.
TEST_F(UpdatesManagerFirmwareTest, TheModemsProgressReachesEveryAgent)
{
    RawPipePeer& first = Connect(7);
    RawPipePeer& second = Connect(8);
    // The first event also changes the state, so FirmwareDownloading is told once, ahead of the
    // 10; the later ones bring just their percentage.
    for (int percents : {10, 40, 70})
        Downloading(percents);
    EXPECT_EQ(manager().GetState(), State::UPDATES_MANAGER_STATE_DownloadingFirmware);
    // The installing percentages aren't passed on: 5 and 50 together yield the single
    // FirmwareInstalling message in the expected list.
    Installing(5);
    Installing(50);
    EXPECT_EQ(manager().GetState(), State::UPDATES_MANAGER_STATE_InstallingFirmware);
    Completed(Network::FIRMWARE_UPDATE_RESULT_Success);
    EXPECT_EQ(manager().GetState(), State::UPDATES_MANAGER_STATE_Idle);

    QStringList const expected = {Told("FirmwareDownloading"), Progress(10), Progress(40), Progress(70),
                                  Told("FirmwareInstalling"), Told("FirmwareUpdateSucceeded")};
    EXPECT_EQ(Heard(first), expected);
    EXPECT_EQ(Heard(second), expected);
}

// The modem's own events take precedence over a question about an application update. The agent
// hears of the firmware download straight away and gets no Canceled for the question it was shown.
TEST_F(UpdatesManagerFirmwareTest, AModemDownloadTakesTheStateFromAnApplicationUpdateWaitingForItsUser)
{
    RawPipePeer& agent = Connect(7);
    OfferRegular();
    manager().Invoker_RunUpdateOperation(true, false, 7);
    manager().WaitForQueueDrained();
    ASSERT_EQ(manager().GetState(), State::UPDATES_MANAGER_STATE_PendingUserAnswer);
    Heard(agent);

    Downloading(10);
    EXPECT_EQ(manager().GetState(), State::UPDATES_MANAGER_STATE_DownloadingFirmware);
    EXPECT_EQ(Heard(agent), QStringList({Told("FirmwareDownloading"), Progress(10)}));
}

// Every completion is told to every agent and ends in Idle, also with no
// update under way; a result outside the table is reported and changes nothing.
TEST_F(UpdatesManagerFirmwareTest, EachCompletionIsToldToEveryAgent)
{
    RawPipePeer& first = Connect(7);
    RawPipePeer& second = Connect(8);
    struct Row
    {
        // An int rather than the enum, so that a row can hold 7, which is outside the results the
        // manager knows.
        int result;
        bool downloading;
        QStringList heard;
        State state;
    } const rows[] = {
        {Network::FIRMWARE_UPDATE_RESULT_Success, false, {Told("FirmwareUpdateSucceeded")},
         State::UPDATES_MANAGER_STATE_Idle},
        {Network::FIRMWARE_UPDATE_RESULT_Success, true, {Told("FirmwareUpdateSucceeded")},
         State::UPDATES_MANAGER_STATE_Idle},
        {Network::FIRMWARE_UPDATE_RESULT_DownloadFail, true, {Told("FirmwareDownloadFail")},
         State::UPDATES_MANAGER_STATE_Idle},
        {Network::FIRMWARE_UPDATE_RESULT_InstallFail, true, {Told("FirmwareInstallFail")},
         State::UPDATES_MANAGER_STATE_Idle},
        {Network::FIRMWARE_UPDATE_RESULT_DeviceLostOnDownload, true, {Told("FirmwareDeviceLostOnDownload")},
         State::UPDATES_MANAGER_STATE_Idle},
        {Network::FIRMWARE_UPDATE_RESULT_DeviceLostOnInstall, true, {Told("FirmwareDeviceLostOnInstall")},
         State::UPDATES_MANAGER_STATE_Idle},
        {7, true, {}, State::UPDATES_MANAGER_STATE_DownloadingFirmware},
    };
    for (Row const& row : rows)
    {
        // Without this the completion arrives in Idle, and it must be told all the same.
        if (row.downloading)
            Downloading(40);
        Heard(first);
        Heard(second);
        // Made anew for each row, so the reports examined below are those of this row's
        // completion.
        Zorv::Testing::AssertRecorder asserts;

        Completed(Network::FIRMWARE_UPDATE_RESULT(row.result));
        EXPECT_EQ(manager().GetState(), row.state) << row.result;
        EXPECT_EQ(Heard(first), row.heard) << row.result;
        EXPECT_EQ(Heard(second), row.heard) << row.result;
        // Both sides are false for 7, where the report must be there, and true for the other
        // results, where it must not.
        EXPECT_EQ(asserts.GetReports().filter("Unexpected switch value: 7").isEmpty(), row.result != 7)
            << row.result;
    }
    // The unknown result has no name, so the log line ends directly after the equals sign and its
    // space.
    EXPECT_TRUE(
        log_.ReadAll().contains("UpdatesManager::DeviceManager_FirmwareUpdateCompleted(device = FakeDevice, result = \n"));
}

// Pulling the modem out withdraws the question; a running update is left to
// the device, which reports the loss itself.
TEST_F(UpdatesManagerFirmwareTest, UnpluggingWithdrawsTheQuestionButNotTheUpdate)
{
    RawPipePeer& agent = Connect(7);
    SetLink(true);
    AskManually();
    Heard(agent);
    // While only a question is open, losing the modem cancels it, and the session that was asked
    // is told so.
    SetPlugged(false);
    EXPECT_EQ(manager().GetState(), State::UPDATES_MANAGER_STATE_Idle);
    EXPECT_EQ(Heard(agent), QStringList{Told("Canceled")});

    SetPlugged(true);
    AskManually();
    // From here on the modem has the update. The manager must not end it on its own when the
    // device disappears below.
    manager().InstallFirmwareUpdate(false, 7);
    Downloading(10);
    Heard(agent);
    SetPlugged(false);
    EXPECT_EQ(manager().GetState(), State::UPDATES_MANAGER_STATE_DownloadingFirmware);
    EXPECT_EQ(Heard(agent), QStringList());
    // The update ends only with this event from the device; until then the state stays at
    // DownloadingFirmware although the modem is gone.
    Completed(Network::FIRMWARE_UPDATE_RESULT_DeviceLostOnDownload);
    EXPECT_EQ(manager().GetState(), State::UPDATES_MANAGER_STATE_Idle);
    EXPECT_EQ(Heard(agent), QStringList{Told("FirmwareDeviceLostOnDownload")});
}

// The emulated modem and the real device emulator: the emulator's firmware
// is detected, offered to the console session, accepted and installed.
class UpdatesManagerEmulatedFirmwareTest : public UpdatesManagerFixture
{
protected:
    void SetUp() override
    {
        // The store exists before the service reads the switch.
        ServiceSettings::InitializeSettings();
        // Must be set before the base SetUp, since the service reads the switch while it comes up.
        Zorv::System::Settings::SetGlobalBoolean("EmulationEnabled", true);
        // A short interval keeps the test from waiting long until the emulated modem finds the
        // emulator, which starts later.
        Network::Private::EmulatedDevice::SetReconnectInterval(20);
        // Only the emulated modem may become the main device.
        for (Network::DEVICE_KIND kind : {Network::DEVICE_KIND_ComPort, Network::DEVICE_KIND_Vad})
            Network::DeviceManager::SetDeviceFactory(kind, nullptr);
        UpdatesManagerFixture::SetUp();
        OfferNothing();
        StartManager();
    }

    // The service goes down first and the switch is reset afterwards, so that later tests start
    // without emulation.
    void TearDown() override
    {
        UpdatesManagerFixture::TearDown();
        Zorv::System::Settings::ResetGlobal("EmulationEnabled");
    }

    Zorv::Testing::KeptDeviceFactories const kept_{Network::DEVICE_KIND_ComPort, Network::DEVICE_KIND_Vad};
};

TEST_F(UpdatesManagerEmulatedFirmwareTest, TheEmulatorsFirmwareIsOfferedAcceptedAndInstalled)
{
    RawPipePeer& agent = Connect(7);
    // The modem's own update needs the link up. The automatic operation this causes is drained
    // before the emulator exists, so it can't put a question early.
    manager().SetWwanConnected(true);
    manager().WaitForQueueDrained();
    ASSERT_EQ(manager().GetState(), State::UPDATES_MANAGER_STATE_Idle);

    // The value is inserted without quotes: set("DeviceAvailable", "true") yields {"set":
    // "DeviceAvailable", "value": true}.
    auto const set = [](char const* name, char const* value) {
        return QString(R"({"set": "%1", "value": %2})").arg(name, value);
    };
    // Firmware is withheld at first, so that the later switch to available is what the modem
    // detects. Durations of 0 make the download and the installation finish without a wait.
    Zorv::Testing::DeviceEmulatorProcess emulator(
        {set("SupportsFirmwareUpdate", "true"), set("FirmwareUpdateAvailable", "false"),
         set("FirmwareDownloadingDuration", "0"), set("FirmwareInstallingDuration", "0"),
         set("DeviceAvailable", "true")});
    ASSERT_TRUE(emulator.IsListening());
    // A question put before the modem becomes the main device would be withdrawn by that change.
    ASSERT_TRUE(WaitForLogLine("UpdatesManager::DeviceManager_CurrentDeviceChanged(device = EmulatedDevice)"));
    manager().WaitForQueueDrained();
    emulator.Send(set("FirmwareUpdateAvailable", "true"));

    // The question is put through a detection, with no agent asking, so CheckingUpdate isn't heard
    // before it.
    EXPECT_EQ(NextHeard(agent), "ProcessUpdateResult(UPDATE_RESULT_FirmwareUpdateAvailable)");
    EXPECT_EQ(NextHeard(agent), "SetLastCheckUpdateAvailable(set)");
    // Lets the operation that put the question finish before the answer is sent.
    manager().WaitForQueueDrained();
    // The argument says whether the update is refused, so false accepts it.
    agent.SendFrame(AgentPipeCall(RemoteInvoker::OneWayCall, "InstallFirmwareUpdate", false));
    QStringList heard;
    // Exactly the five messages of a complete update are read, in order. The only percentage among
    // them is 0, as the download takes no time.
    for (int i = 0; i < 5; ++i)
        heard << NextHeard(agent);
    EXPECT_EQ(heard, QStringList({RecordCleared, Told("FirmwareDownloading"), Progress(0), Told("FirmwareInstalling"),
                                  Told("FirmwareUpdateSucceeded")}));
    manager().WaitForQueueDrained();
    EXPECT_EQ(manager().GetState(), State::UPDATES_MANAGER_STATE_Idle);
}

} // namespace UpdatesManagerFirmwareTesting
