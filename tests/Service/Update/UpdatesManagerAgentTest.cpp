#include "tests/Service/Update/UpdatesManagerFixture.h"

#include <QMutex>
#include <QWaitCondition>

namespace UpdatesManagerAgentTesting {

using namespace UpdatesManagerTesting;
using State = Manager::UPDATES_MANAGER_STATE;
using Mode = Manager::UPDATES_MANAGER_MODE;

QString const Checking = "ProcessUpdateResult(UPDATE_RESULT_CheckingUpdate)";
QString const ThisAgent = "ProcessUpdateResult(UPDATE_RESULT_UpdateActiveThisAgent)";
QString const AnotherAgent = "ProcessUpdateResult(UPDATE_RESULT_UpdateActiveAnotherAgent)";
QString const NoSilent = "ProcessUpdateResult(UPDATE_RESULT_NoSilentUpdate)";
QString const NoUpdate = "ProcessUpdateResult(UPDATE_RESULT_NoUpdate)";
QString const ReadyToInstall = "ProcessUpdateResult(UPDATE_RESULT_UpdateReadyToInstall)";
QString const Canceled = "ProcessUpdateResult(UPDATE_RESULT_Canceled)";
QString const SetupHandedOver = "InstallUpdate(download folder, ./pkg/setup.run, true)";
QString const RecordCleared = "SetLastCheckUpdateAvailable(clear)";
QString const RecordSet = "SetLastCheckUpdateAvailable(set)";
QString const IgnoringLine = "UpdatesManager: Ignoring a force check for update request in state ";
QString const ManualRunLine = "UpdatesManager::Invoker_RunUpdateOperation(isManual = True";
QString const CheckLine = "UpdatesManager::Invoker_CheckForUpdate(";

QByteArray const Catalogue = "/VLT/index2.xml";
QByteArray const SetupFile = "/VLT/pkg/setup.run";
QByteArray const HiddenContent = "/VLT/content/net.zip";

// Holds the server's answers to one path until released: the operation that
// asked stays where it is, with no time-out to race.
class HeldPath
{
public:
    void Hold(QByteArray const& path)
    {
        QMutexLocker guard(&mutex_);
        path_ = path;
        held_ = false;
    }

    void Release()
    {
        QMutexLocker guard(&mutex_);
        path_.clear();
        changed_.wakeAll();
    }

    bool WaitHeld()
    {
        QMutexLocker guard(&mutex_);
        while (!held_)
        {
            if (!changed_.wait(&mutex_, 60000))
                return false;
        }
        return true;
    }

    // On the server's thread, before the answer.
    void Pass(QByteArray const& target)
    {
        QByteArray const path = target.split('?').first();
        QMutexLocker guard(&mutex_);
        if (path.isEmpty() || path != path_)
            return;
        held_ = true;
        changed_.wakeAll();
        while (path_ == path)
            changed_.wait(&mutex_);
    }

private:
    QMutex mutex_;
    QWaitCondition changed_;
    QByteArray path_;
    bool held_ = false;
};

class UpdatesManagerAgentTest : public UpdatesManagerFixture
{
protected:
    void SetUp() override
    {
        UpdatesManagerFixture::SetUp();
        server_ = Serve([this](HttpRequest const& request) {
            held_.Pass(request.target);
            return routes_.Answer(request);
        });
        Zorv::System::Settings::SetGlobalString("UpdateServerUrl", server_->Url("/"));
        // A held answer ends when the test releases it, not by the client's patience.
        Zorv::System::HttpTimeouts::Default = Zorv::System::HttpTimeouts(600000, 600000, 600000, 600000);
        StartManager();
    }

    void TearDown() override
    {
        held_.Release();
        UpdatesManagerFixture::TearDown();
    }

    // An automatic operation of the chosen kind, as the link coming up starts it.
    void Automatic(bool silent)
    {
        Zorv::ServiceSettings::SetSilentUpdate(silent);
        manager().SetWwanConnected(false);
        manager().SetWwanConnected(true);
    }

    // Back to Idle with nothing downloaded, recorded or offered.
    void EndOperation()
    {
        held_.Release();
        manager().WaitForQueueDrained();
        if (manager().GetState() != State::UPDATES_MANAGER_STATE_Idle)
            manager().CancelUpdateOperation(manager().GetSessionId());
        manager().WaitForQueueDrained();
        routes_.ClearFaults();
        for (QString const& folder : {UpdateHelper::GetDownloadUpdatePath(), UpdateHelper::GetPendingInstallPath()})
            Zorv::System::IO::Directory::Delete(folder, true);
        QFile::remove(UpdateHelper::GetLocalRegistryFilePath());
        for (char const* key : {"SilentUpdate", "LastUpdateUserRejectedTime", "LastCheckUpdateAvailable",
                                "UpdateFileName", "DownloadFolderCleanAllowed"})
            Zorv::System::Settings::ResetGlobal(key);
        for (auto const& agent : agents_)
            Heard(*agent);
    }

    // The state the request itself left: its own SetState lines come before
    // any line of the work it posted.
    QString StateSetByRequest(int logFrom, State before) const
    {
        QString const text = log_.ReadAll().mid(logFrom);
        int const posted = text.indexOf("UpdatesManager::Invoker_");
        QString const own = posted < 0 ? text : text.left(posted);
        QString const marker = "SetState(state = ";
        int const at = own.lastIndexOf(marker);
        return at < 0 ? Manager::UPDATES_MANAGER_STATE_ToString(before)
                      : own.mid(at + marker.size()).section(')', 0, 0);
    }

    static QByteArray RecordBytes(bool isSet, int type, qint64 seconds, QString const& oldVersion, QString const& newVersion)
    {
        return WireBytes().Bool(isSet).I32(type).I32(int32_t(seconds)).Str(oldVersion).Str(newVersion).I32(0).Get();
    }

    static QByteArray RecordArguments(QList<AgentPipeFrame> const& frames)
    {
        for (AgentPipeFrame const& frame : frames)
        {
            if (frame.name == "SetLastCheckUpdateAvailable")
                return frame.arguments;
        }
        return "no record";
    }

    int LogSize() const { return log_.ReadAll().size(); }
    int LogCount(QString const& text) const { return log_.ReadAll().count(text); }

    HeldPath held_;
};

// Where a request finds the manager, and what it gets: the first call the
// asking session hears, the state the request leaves, the owner and mode
// once the work it posted has run, and that work. Session 7 is at the
// console; it owns every operation an agent started.
TEST_F(UpdatesManagerAgentTest, TheStateModeAndSettingsDecideTheAnswerAndTheWorkPosted)
{
    RawPipePeer& agent7 = Connect(7);
    RawPipePeer& agent8 = Connect(8);
    enum Setup
    {
        Idle,
        CheckingSdu,
        CheckingRdu,
        CheckingMdu,
        CheckingFdu,
        PendingAnswerMdu,
        InstallingSdu,
        DownloadingSdu,
        DownloadingFdu,
        DownloadingHiddenSdu,
        DownloadingHiddenRdu,
    };
    enum Posted
    {
        None,
        RunOperation,
        FirmwareCheckOnly,
    };
    struct Row
    {
        char const* what;
        Setup setup;
        bool silent;
        bool setupWaiting;
        bool isForce;
        uint32_t from;
        QString answer;
        State state;
        uint32_t owner;
        Mode mode;
        Posted posted;
        bool ignoringLine;
    };
    uint32_t const none = Environment::INVALID_SESSION_ID;
    Row const rows[] = {
        {"idle, not silent, check", Idle, false, false, false, 7, Checking, State::UPDATES_MANAGER_STATE_Idle, 7,
         Mode::UPDATES_MANAGER_MODE_Mdu, RunOperation, false},
        {"idle, not silent, install", Idle, false, true, true, 8, Checking, State::UPDATES_MANAGER_STATE_Idle, 8,
         Mode::UPDATES_MANAGER_MODE_Fdu, RunOperation, false},
        {"idle, silent, setup waiting, install", Idle, true, true, true, 7, SetupHandedOver,
         State::UPDATES_MANAGER_STATE_Installing, 7, Mode::UPDATES_MANAGER_MODE_Fdu, None, false},
        {"idle, silent, setup waiting, check", Idle, true, true, false, 7, ReadyToInstall,
         State::UPDATES_MANAGER_STATE_Installing, 7, Mode::UPDATES_MANAGER_MODE_Mdu, None, false},
        {"idle, silent, nothing waiting, check", Idle, true, false, false, 8, Checking,
         State::UPDATES_MANAGER_STATE_CheckingForUpdate, 8, Mode::UPDATES_MANAGER_MODE_Mdu, FirmwareCheckOnly, false},
        {"idle, silent, nothing waiting, install", Idle, true, false, true, 7, Checking,
         State::UPDATES_MANAGER_STATE_CheckingForUpdate, 7, Mode::UPDATES_MANAGER_MODE_Fdu, FirmwareCheckOnly, false},
        {"own check asked for", CheckingMdu, false, false, false, 7, ThisAgent,
         State::UPDATES_MANAGER_STATE_CheckingForUpdate, 7, Mode::UPDATES_MANAGER_MODE_Mdu, None, false},
        {"another session's forced check", CheckingFdu, false, false, true, 8, AnotherAgent,
         State::UPDATES_MANAGER_STATE_CheckingForUpdate, 7, Mode::UPDATES_MANAGER_MODE_Fdu, None, false},
        {"not silent automatic check, install", CheckingRdu, false, false, true, 8, Checking,
         State::UPDATES_MANAGER_STATE_CheckingForUpdate, 8, Mode::UPDATES_MANAGER_MODE_Mdu, None, false},
        {"silent automatic check, check", CheckingSdu, true, false, false, 7, NoSilent,
         State::UPDATES_MANAGER_STATE_CheckingForUpdate, none, Mode::UPDATES_MANAGER_MODE_Sdu, None, false},
        {"silent automatic check, install", CheckingSdu, true, false, true, 7, NoSilent,
         State::UPDATES_MANAGER_STATE_CheckingForUpdate, none, Mode::UPDATES_MANAGER_MODE_Sdu, None, false},
        {"question to the owner", PendingAnswerMdu, false, false, false, 7, ThisAgent,
         State::UPDATES_MANAGER_STATE_PendingUserAnswer, 7, Mode::UPDATES_MANAGER_MODE_Mdu, None, false},
        {"question to another session", PendingAnswerMdu, false, false, true, 8, AnotherAgent,
         State::UPDATES_MANAGER_STATE_PendingUserAnswer, 7, Mode::UPDATES_MANAGER_MODE_Mdu, None, false},
        {"silent setup waiting for another session", InstallingSdu, true, true, true, 8, AnotherAgent,
         State::UPDATES_MANAGER_STATE_Installing, 7, Mode::UPDATES_MANAGER_MODE_Sdu, None, false},
        {"own forced download", DownloadingFdu, false, false, false, 7, ThisAgent,
         State::UPDATES_MANAGER_STATE_Downloading, 7, Mode::UPDATES_MANAGER_MODE_Fdu, None, false},
        {"silent download, check", DownloadingSdu, true, false, false, 7, NoSilent,
         State::UPDATES_MANAGER_STATE_Downloading, none, Mode::UPDATES_MANAGER_MODE_Sdu, None, false},
        {"silent download, install", DownloadingSdu, true, false, true, 7, NoSilent,
         State::UPDATES_MANAGER_STATE_Downloading, none, Mode::UPDATES_MANAGER_MODE_Sdu, None, true},
        {"silent hidden download, install", DownloadingHiddenSdu, true, false, true, 8, NoSilent,
         State::UPDATES_MANAGER_STATE_DownloadingHidden, none, Mode::UPDATES_MANAGER_MODE_Sdu, None, true},
        {"not silent hidden download, check", DownloadingHiddenRdu, false, false, false, 8, NoUpdate,
         State::UPDATES_MANAGER_STATE_DownloadingHidden, none, Mode::UPDATES_MANAGER_MODE_Rdu, None, false},
        {"not silent hidden download, install", DownloadingHiddenRdu, false, false, true, 7, NoUpdate,
         State::UPDATES_MANAGER_STATE_DownloadingHidden, none, Mode::UPDATES_MANAGER_MODE_Rdu, None, true},
    };
    for (Row const& row : rows)
    {
        switch (row.setup)
        {
        case Idle:
            OfferNothing();
            break;
        case CheckingSdu:
        case CheckingRdu:
            OfferNothing();
            held_.Hold(Catalogue);
            Automatic(row.setup == CheckingSdu);
            break;
        case CheckingMdu:
        case CheckingFdu:
            OfferNothing();
            held_.Hold(Catalogue);
            manager().Invoker_RunUpdateOperation(true, row.setup == CheckingFdu, 7);
            break;
        case PendingAnswerMdu:
            OfferRegular();
            manager().Invoker_RunUpdateOperation(true, false, 7);
            break;
        case InstallingSdu:
            OfferRegular();
            Automatic(true);
            break;
        case DownloadingSdu:
            OfferRegular();
            held_.Hold(SetupFile);
            Automatic(true);
            break;
        case DownloadingFdu:
            OfferRegular();
            held_.Hold(SetupFile);
            manager().Invoker_RunUpdateOperation(true, true, 7);
            break;
        case DownloadingHiddenSdu:
        case DownloadingHiddenRdu:
            OfferHidden();
            held_.Hold(HiddenContent);
            Automatic(row.setup == DownloadingHiddenSdu);
            break;
        }
        bool const isHeld = row.setup != Idle && row.setup != PendingAnswerMdu && row.setup != InstallingSdu;
        if (isHeld)
            ASSERT_TRUE(held_.WaitHeld()) << row.what;
        else
            manager().WaitForQueueDrained();
        Zorv::ServiceSettings::SetSilentUpdate(row.silent);
        if (row.setupWaiting)
            Zorv::ServiceSettings::SetUpdateFileName("./pkg/setup.run");
        State const before = manager().GetState();
        for (auto const& agent : agents_)
            Heard(*agent);
        int const logFrom = LogSize();

        manager().CheckForUpdate(row.from, row.isForce);
        QString const state = StateSetByRequest(logFrom, before);
        // A held operation goes on only once released: what the request left stays.
        if (!isHeld)
            manager().WaitForQueueDrained();
        EXPECT_EQ(manager().GetSessionId(), row.owner) << row.what;
        EXPECT_EQ(manager().GetMode(), row.mode) << row.what;
        EXPECT_EQ(NextHeard(row.from == 7 ? agent7 : agent8), row.answer) << row.what;
        EXPECT_EQ(state, Manager::UPDATES_MANAGER_STATE_ToString(row.state)) << row.what;
        QString const text = log_.ReadAll().mid(logFrom);
        EXPECT_EQ(text.contains(IgnoringLine + Manager::UPDATES_MANAGER_STATE_ToString(row.state)), row.ignoringLine)
            << row.what;
        EXPECT_EQ(text.contains(ManualRunLine + ", isForce = " + (row.isForce ? "True" : "False") + ")"),
                  row.posted == RunOperation)
            << row.what;
        // Silent updates leave only the firmware to look for: no catalogue is fetched.
        if (row.posted == FirmwareCheckOnly)
        {
            EXPECT_TRUE(text.contains("UpdatesManager::Invoker_CheckForFirmwareUpdate(manualUpdateCheckFailed = False"))
                << row.what;
            EXPECT_FALSE(text.contains(CheckLine)) << row.what;
        }
        EndOperation();
    }
}

// The answer goes to the session's newest connection, whichever connection asked.
TEST_F(UpdatesManagerAgentTest, TwoConnectionsOfOneSessionHearTheAnswerOnceOnTheNewest)
{
    RawPipePeer& older = Connect(7);
    RawPipePeer& newer = Connect(7);
    OfferRegular();
    manager().Invoker_RunUpdateOperation(true, false, 7);
    manager().WaitForQueueDrained();
    ASSERT_EQ(manager().GetState(), State::UPDATES_MANAGER_STATE_PendingUserAnswer);
    Heard(older);
    Heard(newer);

    older.SendFrame(AgentPipeCall(RemoteInvoker::OneWayCall, "CheckForUpdate"));
    EXPECT_EQ(NextHeard(newer), ThisAgent);
    newer.SendFrame(AgentPipeCall(RemoteInvoker::OneWayCall, "TryInstallUpdate"));
    EXPECT_EQ(NextHeard(newer), ThisAgent);
    EXPECT_EQ(Heard(newer), QStringList());
    EXPECT_EQ(Heard(older), QStringList());
}

// Both requests find the manager idle and post a run: the first starts the
// check, the second finds it busy and still gets its answer.
TEST_F(UpdatesManagerAgentTest, TwoSessionsAskingBeforeTheQueueRunsAreEachAnsweredOnce)
{
    RawPipePeer& agent7 = Connect(7);
    RawPipePeer& agent8 = Connect(8);
    OfferNothing();
    Zorv::ServiceSettings::SetSilentUpdate(false);
    int const checks = LogCount(CheckLine);

    manager().CheckForUpdate(7, false);
    manager().CheckForUpdate(8, true);
    manager().WaitForQueueDrained();
    EXPECT_EQ(manager().GetSessionId(), 7u);
    EXPECT_EQ(LogCount(CheckLine) - checks, 1);
    EXPECT_EQ(Heard(agent8), QStringList({AnotherAgent}));
    EXPECT_EQ(Heard(agent7).value(0), Checking);

    // The same session asking twice is told that the operation is its own.
    EndOperation();
    Zorv::ServiceSettings::SetSilentUpdate(false);
    manager().CheckForUpdate(7, false);
    manager().CheckForUpdate(7, false);
    manager().WaitForQueueDrained();
    QStringList const heard = Heard(agent7);
    EXPECT_EQ(heard.count(Checking), 1) << qPrintable(heard.join(' '));
    EXPECT_EQ(heard.count(ThisAgent), 1) << qPrintable(heard.join(' '));
}

// An install request during a silent check waits for the check: served
// afresh when it ends in Idle, dropped when it goes on to a download.
TEST_F(UpdatesManagerAgentTest, AnInstallRequestDuringASilentCheckIsServedWhenTheCheckEndsIdle)
{
    RawPipePeer& agent = Connect(7);

    // Nothing new: the setup that waits is handed over to the asking session.
    OfferNothing();
    held_.Hold(Catalogue);
    Automatic(true);
    ASSERT_TRUE(held_.WaitHeld());
    Zorv::ServiceSettings::SetUpdateFileName("./pkg/setup.run");
    agent.SendFrame(AgentPipeCall(RemoteInvoker::OneWayCall, "TryInstallUpdate"));
    EXPECT_EQ(NextHeard(agent), NoSilent);
    held_.Release();
    manager().WaitForQueueDrained();
    EXPECT_EQ(Heard(agent), QStringList({SetupHandedOver}));
    EXPECT_EQ(manager().GetState(), State::UPDATES_MANAGER_STATE_Installing);
    EXPECT_EQ(manager().GetMode(), Mode::UPDATES_MANAGER_MODE_Fdu);
    EXPECT_EQ(manager().GetSessionId(), 7u);
    EndOperation();

    // An update found: the silent download drops the request.
    OfferRegular();
    held_.Hold(Catalogue);
    Automatic(true);
    ASSERT_TRUE(held_.WaitHeld());
    manager().CheckForUpdate(7, true);
    held_.Release();
    manager().WaitForQueueDrained();
    EXPECT_EQ(manager().GetState(), State::UPDATES_MANAGER_STATE_Installing);
    EXPECT_EQ(manager().GetMode(), Mode::UPDATES_MANAGER_MODE_Sdu);
    EXPECT_EQ(Heard(agent), QStringList({NoSilent, RecordSet, ReadyToInstall}));
    manager().CancelUpdateOperation(7);
    manager().WaitForQueueDrained();
    EXPECT_EQ(Heard(agent), QStringList({Canceled}));
    EXPECT_EQ(manager().GetState(), State::UPDATES_MANAGER_STATE_Idle);
    EndOperation();

    // The silent switch cancels the check: the replayed request makes the
    // session the owner, and the cancel of the automatic check is not its.
    OfferNothing();
    held_.Hold(Catalogue);
    Automatic(true);
    ASSERT_TRUE(held_.WaitHeld());
    manager().CheckForUpdate(7, true);
    manager().SetSilentUpdate(true);
    held_.Release();
    manager().WaitForQueueDrained();
    QStringList const heard = Heard(agent);
    EXPECT_EQ(heard.mid(0, 2), QStringList({NoSilent, Checking})) << qPrintable(heard.join(' '));
    EXPECT_FALSE(heard.contains(Canceled)) << qPrintable(heard.join(' '));
    EXPECT_EQ(manager().GetSessionId(), 7u);
    EXPECT_EQ(manager().GetMode(), Mode::UPDATES_MANAGER_MODE_Fdu);
}

// Entries run in the order posted: the cancel completion posted first ends
// the held check before the automatic run posted after it looks, which then
// starts a check of its own; the session hears its calls in the same order.
TEST_F(UpdatesManagerAgentTest, PostedEntriesRunAndTellTheAgentInTheOrderPosted)
{
    RawPipePeer& agent = Connect(7);
    OfferNothing();
    held_.Hold(Catalogue);
    Automatic(false);
    ASSERT_TRUE(held_.WaitHeld());
    int const checks = LogCount(CheckLine);

    manager().CheckForUpdate(7, false);
    manager().CancelUpdateOperation(7);
    EXPECT_EQ(manager().GetState(), State::UPDATES_MANAGER_STATE_CheckingForUpdate);
    manager().SetWwanConnected(false);
    manager().SetWwanConnected(true);
    held_.Release();
    manager().WaitForQueueDrained();

    EXPECT_EQ(LogCount(CheckLine) - checks, 2);
    EXPECT_EQ(Heard(agent), QStringList({Checking, Canceled}));
    EXPECT_EQ(manager().GetState(), State::UPDATES_MANAGER_STATE_Idle);
}

// A new agent learns the record of the last update found, or its empty
// form, and its arrival starts an automatic check; a session coming to the
// console only starts the check. Arrivals start checks at most once in the
// activation interval, however many come.
TEST_F(UpdatesManagerAgentTest, ANewAgentIsToldTheRecordAndAnyArrivalStartsAnAutomaticCheck)
{
    OfferNothing();
    int const checks = LogCount(CheckLine);
    QList<AgentPipeFrame> frames;
    RawPipePeer& agent = ConnectHearing(7, &frames);
    EXPECT_EQ(UpdateCalls(frames), QStringList({RecordCleared}));
    EXPECT_EQ(RecordArguments(frames).toHex(),
              RecordBytes(false, 0, Zorv::System::DateTime::MinValueSeconds, "", "").toHex());
    manager().WaitForQueueDrained();
    EXPECT_EQ(LogCount(CheckLine) - checks, 1);
    EXPECT_EQ(LastCheckTime(), Now());

    Manager::TrySetLastCheckUpdateAvailable(Zorv::Update::UPDATE_TYPE_Firmware, "1.0", "1.1",
                                            Zorv::Network::DEVICE_MODEL_Unknown);
    qint64 const found = Now();
    Heard(agent);
    frames.clear();
    ConnectHearing(9, &frames);
    EXPECT_EQ(UpdateCalls(frames), QStringList({RecordSet}));
    manager().WaitForQueueDrained();
    EXPECT_EQ(LogCount(CheckLine) - checks, 1);
    Advance(Manager::ACTIVATION_CHECK_INTERVAL_MINUTES * 60);
    frames.clear();
    ConnectHearing(8, &frames);
    EXPECT_EQ(UpdateCalls(frames), QStringList({RecordSet}));
    EXPECT_EQ(RecordArguments(frames).toHex(), RecordBytes(true, 2, found, "1.0", "1.1").toHex());
    manager().WaitForQueueDrained();
    EXPECT_EQ(LogCount(CheckLine) - checks, 2);
    EXPECT_EQ(Heard(agent), QStringList());

    Advance(Manager::ACTIVATION_CHECK_INTERVAL_MINUTES * 60);
    int const runs = AutomaticRuns();
    agent.SendFrame(AgentPipeCall(RemoteInvoker::OneWayCall, "ProcessAgentSessionActivated"));
    AwaitAutomaticRunAfter(runs);
    EXPECT_EQ(LogCount(CheckLine) - checks, 3);
    EXPECT_EQ(Heard(agent), QStringList());
    EXPECT_TRUE(log_.ReadAll().contains("UpdatesManager::ProcessAgentActivation(IsSilentUpdate: True)"));
}

// The first agent's arrival starts a check; the second arrives while it runs,
// hears only the record and starts nothing, since the check ends in a
// question to the console session.
TEST_F(UpdatesManagerAgentTest, AnAgentArrivingDuringACheckIsToldOnlyTheRecordAndStartsNoOtherCheck)
{
    OfferRegular();
    Zorv::ServiceSettings::SetSilentUpdate(false);
    held_.Hold(Catalogue);
    int const checks = LogCount(CheckLine);
    int const runs = AutomaticRuns();
    QList<AgentPipeFrame> first;
    RawPipePeer& console = ConnectHearing(7, &first);
    ASSERT_TRUE(held_.WaitHeld());
    QList<AgentPipeFrame> second;
    RawPipePeer& other = ConnectHearing(8, &second);
    EXPECT_EQ(UpdateCalls(second), QStringList({RecordCleared}));
    held_.Release();
    manager().WaitForQueueDrained();

    // Within the activation interval the second arrival posts no run at all.
    EXPECT_EQ(AutomaticRuns() - runs, 1);
    EXPECT_EQ(LogCount(CheckLine) - checks, 1);
    EXPECT_EQ(manager().GetState(), State::UPDATES_MANAGER_STATE_PendingUserAnswer);
    EXPECT_EQ(UpdateCalls(first), QStringList({RecordCleared}));
    EXPECT_EQ(Heard(console), QStringList({"ProcessUpdateResult(UPDATE_RESULT_UpdateAvailable)", RecordSet}));
    EXPECT_EQ(Heard(other), QStringList({RecordSet}));
}

// What a new agent is told goes to the connection that made the handshake,
// not to an earlier connection of its session.
TEST_F(UpdatesManagerAgentTest, TheActivationTellsTheConnectionThatMadeTheHandshake)
{
    RawPipePeer& earlier = Connect(7);
    Manager::TrySetLastCheckUpdateAvailable(Zorv::Update::UPDATE_TYPE_Application, "", "",
                                            Zorv::Network::DEVICE_MODEL_Unknown);
    Heard(earlier);
    QList<AgentPipeFrame> frames;
    ConnectHearing(7, &frames);
    EXPECT_EQ(UpdateCalls(frames), QStringList({RecordSet}));
    manager().WaitForQueueDrained();
    EXPECT_EQ(Heard(earlier), QStringList());
}

} // namespace UpdatesManagerAgentTesting
