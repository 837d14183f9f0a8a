#include "Service/Update/Private/ContentArchive.h"
#include "tests/Service/Update/UpdatesManagerFixture.h"

#include <QFileInfo>

namespace UpdatesManagerOperationTesting {

using namespace UpdatesManagerTesting;
using State = Manager::UPDATES_MANAGER_STATE;

QString const Canceled = "ProcessUpdateResult(UPDATE_RESULT_Canceled)";
QString const SetupHandedOver = "InstallUpdate(download folder, ./pkg/setup.run, true)";

template <typename... A>
QByteArray Call(QString const& name, A const&... args)
{
    return AgentPipeCall(RemoteInvoker::OneWayCall, name, args...);
}

class UpdatesManagerOperationTest : public UpdatesManagerFixture
{
protected:
    void SetUp() override
    {
        UpdatesManagerFixture::SetUp();
        StartManager();
    }

    // The agent's call, handled on its receive thread, then what it posted.
    void Send(RawPipePeer& agent, QByteArray const& call, QString const& handledLine)
    {
        agent.SendFrame(call);
        ASSERT_TRUE(WaitForLogLine(handledLine)) << handledLine.toStdString();
        manager().WaitForQueueDrained();
    }

    // An update offered to the asking agent of session 7, the newest connected: PendingUserAnswer.
    void AskedFor()
    {
        manager().Invoker_RunUpdateOperation(true, false, 7, AgentProxy::CopyInstances().last()->GetConnectionNumber());
        manager().WaitForQueueDrained();
        ASSERT_EQ(manager().GetState(), State::UPDATES_MANAGER_STATE_PendingUserAnswer);
        for (auto const& agent : agents_)
            Heard(*agent);
    }

    // For what an agent's call changes on its receive thread after its log line.
    static bool StateBecomes(State state)
    {
        for (int i = 0; i < 60000 && manager().GetState() != state; ++i)
            QThread::msleep(1);
        return manager().GetState() == state;
    }

    // Waits for the server to read a request of the method for the setup.
    bool SetupRequested(QByteArray const& method) const
    {
        auto const requested = [&] {
            for (QByteArray const& target : Requests(method))
            {
                if (target.split('?').first() == "/VLT/pkg/setup.run")
                    return true;
            }
            return false;
        };
        for (int i = 0; i < 60000 && !requested(); ++i)
            QThread::msleep(1);
        return requested();
    }

    int LogCount(QString const& text) const { return log_.ReadAll().count(text); }
};

TEST_F(UpdatesManagerOperationTest, OnlyTheOperationsSessionCancelsItAndEachCancelEndsItAgain)
{
    RawPipePeer& other = Connect(8);
    RawPipePeer& older = Connect(7);
    RawPipePeer& agent = Connect(7);
    OfferRegular();
    AskedFor();

    Send(other, Call("CancelUpdateOperation"), "CancelUpdateOperation() called for another sessionId_: 7");
    EXPECT_EQ(manager().GetState(), State::UPDATES_MANAGER_STATE_PendingUserAnswer);

    // Twice: each completion ends the operation and tells the newest agent of the session.
    agent.SendFrame(Call("CancelUpdateOperation"));
    agent.SendFrame(Call("CancelUpdateOperation"));
    ASSERT_TRUE(WaitForLogLine("CancelUpdateOperation(sessionId = 7, sessionId_ = 7)"));
    for (int i = 0; i < 60000 && LogCount("Invoker_CancelCompleted(") < 2; ++i)
        QThread::msleep(1);
    manager().WaitForQueueDrained();
    EXPECT_EQ(manager().GetState(), State::UPDATES_MANAGER_STATE_Idle);
    EXPECT_EQ(Heard(agent), QStringList({Canceled, Canceled}));
    EXPECT_EQ(Heard(older), QStringList());
    EXPECT_EQ(Heard(other), QStringList());

    // Another agent of the session goes away: the operation is not its own.
    AskedFor();
    Connect(7);
    agents_.pop_back();
    ASSERT_TRUE(AgentPipeListedBecomes(3));
    manager().WaitForQueueDrained();
    EXPECT_EQ(manager().GetState(), State::UPDATES_MANAGER_STATE_PendingUserAnswer);
    EXPECT_EQ(Heard(agent), QStringList());

    // The asking agent goes away: its operation ends and the session's other agent hears it.
    agents_.pop_back();
    ASSERT_TRUE(AgentPipeListedBecomes(2));
    manager().WaitForQueueDrained();
    EXPECT_EQ(manager().GetState(), State::UPDATES_MANAGER_STATE_Idle);
    EXPECT_EQ(Heard(older), QStringList({Canceled}));
}

// The user's answer to an offered update, its failure and its retry.
TEST_F(UpdatesManagerOperationTest, TheAnswerDownloadsOrRecordsTheRefusalAndAFailedDownloadMayBeRetried)
{
    RawPipePeer& other = Connect(8);
    RawPipePeer& agent = Connect(7);
    OfferRegular();
    AskedFor();
    Send(other, Call("DownloadUpdate", false), "DownloadUpdate() called for another sessionId_: 7");
    EXPECT_EQ(manager().GetState(), State::UPDATES_MANAGER_STATE_PendingUserAnswer);
    Advance(60);
    agent.SendFrame(Call("DownloadUpdate", true));
    ASSERT_TRUE(StateBecomes(State::UPDATES_MANAGER_STATE_Idle));
    EXPECT_EQ(Zorv::ServiceSettings::GetLastUpdateUserRejectedTime().GetSeconds(), Now());
    EXPECT_EQ(Heard(agent), QStringList());
    Send(agent, Call("DownloadUpdate", false), "DownloadUpdate() called for a wrong state: UPDATES_MANAGER_STATE_Idle");

    AskedFor();
    routes_.SetFault("/VLT/pkg/setup.run", UpdateFileRoutes::Fault{404});
    Send(agent, Call("DownloadUpdate", false), "Invoker_DownloadUpdate(downloadResult = UPDATE_DOWNLOAD_RESULT_Failed");
    EXPECT_EQ(manager().GetState(), State::UPDATES_MANAGER_STATE_PendingUserAnswer);
    EXPECT_TRUE(Zorv::ServiceSettings::IsLastUpdateCheckFailed());
    EXPECT_EQ(Heard(agent), QStringList({"ProcessUpdateResult(UPDATE_RESULT_UpdateDownloading)",
                                         "SetDownloadUpdateProgress(0)", "ProcessUpdateResult(UPDATE_RESULT_DownloadError)"}));

    routes_.ClearFaults();
    Send(agent, Call("DownloadUpdate", false), "Invoker_DownloadUpdate(downloadResult = UPDATE_DOWNLOAD_RESULT_Success");
    EXPECT_EQ(manager().GetState(), State::UPDATES_MANAGER_STATE_Installing);
    QStringList const heard = Heard(agent);
    ASSERT_GE(heard.size(), 4);
    EXPECT_EQ(heard.mid(0, 2), QStringList({"ProcessUpdateResult(UPDATE_RESULT_UpdateDownloading)",
                                            "SetDownloadUpdateProgress(0)"}));
    // The percentages, then the hidden items installed before the hand-over.
    EXPECT_EQ(heard.mid(heard.size() - 2), QStringList({"SetLastCheckUpdateAvailable(clear)", SetupHandedOver}));
    EXPECT_TRUE(heard.contains("SetDownloadUpdateProgress(100)"));
    EXPECT_TRUE(log_.ReadAll().contains("SetState(state = UPDATES_MANAGER_STATE_InstallingHidden)"));
    EXPECT_EQ(Heard(other), QStringList({"SetLastCheckUpdateAvailable(clear)"}));
}

// The stop cancels the download under way, which then changes nothing; what
// was queued before the stop starts no operation, and the stop's own
// completion ends the operation before the queue goes.
TEST_F(UpdatesManagerOperationTest, StopCancelsTheDownloadUnderWayAndNoQueuedOperationStartsAnother)
{
    RawPipePeer& agent = Connect(7);
    QString const checkLine = "UpdatesManager::Invoker_CheckForUpdate(";
    int const checksBefore = LogCount(checkLine);
    OfferRegular();
    AskedFor();
    UpdateFileRoutes::Fault stall;
    stall.ending = Zorv::Testing::HttpReply::StallAfterPart;
    stall.partBytes = 1;
    routes_.SetFault("/VLT/pkg/setup.run", stall);
    Zorv::System::HttpTimeouts::Default = Zorv::System::HttpTimeouts(500, 500, 500, 500);
    agent.SendFrame(Call("DownloadUpdate", false));
    ASSERT_TRUE(SetupRequested("GET"));
    EXPECT_EQ(LogCount(checkLine) - checksBefore, 1);
    int const queuedAt = log_.ReadAll().size();
    manager().SetWwanConnected(true);

    manager().Stop();
    // What the log gained since the automatic run was queued: the run, which
    // met the stop, and no check, whichever way the queue's end went.
    QString const queued = log_.ReadAll().mid(queuedAt);
    SCOPED_TRACE(queued.toStdString());
    EXPECT_TRUE(queued.contains("UpdatesManager::Invoker_DownloadUpdate(downloadResult = "));
    EXPECT_EQ(queued.count("UpdatesManager::Invoker_RunUpdateOperation(isManual = False"), 1);
    EXPECT_TRUE(queued.contains("UpdatesManager: the manager is stopping; no operation starts"));
    EXPECT_FALSE(queued.contains("SetState(state = UPDATES_MANAGER_STATE_CheckingForUpdate)"));
    EXPECT_EQ(queued.count(checkLine), 0);
    EXPECT_EQ(manager().GetState(), State::UPDATES_MANAGER_STATE_Idle);
    // The engine's progress before the stall, then only the completion.
    QStringList const heard = Heard(agent);
    EXPECT_EQ(heard.first(), "ProcessUpdateResult(UPDATE_RESULT_UpdateDownloading)");
    EXPECT_EQ(heard.filter("ProcessUpdateResult").size(), 2);
    EXPECT_EQ(heard.last(), Canceled);
}

// A stop ends the sizing HEAD that the server never answers at once, long
// before its time-outs.
TEST_F(UpdatesManagerOperationTest, StopEndsTheSizingRequestTheServerNeverAnswers)
{
    RawPipePeer& agent = Connect(7);
    OfferRegular();
    AskedFor();
    UpdateFileRoutes::Fault silent;
    silent.ending = Zorv::Testing::HttpReply::StallBeforeAnswer;
    routes_.SetFault("/VLT/pkg/setup.run", silent);
    int const patient = 600000;
    Zorv::System::HttpTimeouts::Default = Zorv::System::HttpTimeouts(patient, patient, patient, patient);
    agent.SendFrame(Call("DownloadUpdate", false));
    ASSERT_TRUE(SetupRequested("HEAD"));

    manager().Stop();
    EXPECT_TRUE(log_.ReadAll().contains("UpdatesManager::Invoker_DownloadUpdate(downloadResult = "
                                        "UPDATE_DOWNLOAD_RESULT_Canceled"))
        << log_.ReadAll().toStdString();
    EXPECT_EQ(manager().GetState(), State::UPDATES_MANAGER_STATE_Idle);
}

// A stop during the hidden install of an automatic operation ends it there:
// the agent of the console is not asked about the setup that was to follow.
TEST_F(UpdatesManagerOperationTest, AStopDuringTheHiddenInstallEndsTheOperationBeforeItsNextStep)
{
    RawPipePeer& agent = Connect(7);
    Zorv::ServiceSettings::SetSilentUpdate(false);
    // Many small files: the unpack lasts long enough for the stop to meet it.
    QList<UpdateArchiveTesting::ArchiveEntry> pages;
    for (int i = 0; i < Zorv::Update::Private::ContentArchive::MAX_ENTRIES; ++i)
        pages.append({"page-" + QString::number(i) + ".txt", QByteArray(1024, 'x')});
    QString const archive = root_ + "/update-server/VLT/content/pages.zip";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(archive).path()));
    ASSERT_TRUE(UpdateArchiveTesting::WriteZip(archive, pages));
    OfferRegular("./pkg/setup.run",
                 ItemXml("Content", "pages", "2", Md5Of(Zorv::Testing::ReadTestFile(archive)),
                         "<Path>content/pages.zip</Path><HiddenUpdate>true</HiddenUpdate>"
                         "<InstallCondition>Runtime</InstallCondition>"));
    Heard(agent);

    manager().SetWwanConnected(false);
    manager().SetWwanConnected(true);
    ASSERT_TRUE(WaitForLogLine("UpdateInstaller::Invoker_InstallHiddenItems()"));
    manager().Stop();
    QString const text = log_.ReadAll();
    EXPECT_TRUE(text.contains("the unpack was canceled")) << text.toStdString();
    EXPECT_FALSE(text.contains("UPDATES_MANAGER_STATE_PendingUserAnswer")) << text.toStdString();
    EXPECT_EQ(Heard(agent), QStringList());
}

// The calls by which agents learn of the update, as their bytes on the wire.
TEST_F(UpdatesManagerOperationTest, TheAgentCallsCarryTheirArgumentsInWireOrder)
{
    RawPipePeer& agent = Connect(7);
    OfferRegular();
    manager().Invoker_RunUpdateOperation(true, true, 7);
    QMap<QString, QByteArray> first;
    while (first.size() < 3)
    {
        AgentPipeFrame const frame = AgentPipeParse(agent.WaitForFrame());
        ASSERT_GE(frame.kind, 0);
        if (frame.name == "ProcessUpdateResult" || frame.name == "SetDownloadUpdateProgress" ||
            frame.name == "InstallUpdate")
        {
            EXPECT_EQ(frame.kind, RemoteInvoker::OneWayCall);
            if (!first.contains(frame.name))
                first.insert(frame.name, frame.arguments);
        }
    }
    EXPECT_EQ(first.value("ProcessUpdateResult").toHex(), WireBytes().I32(0).Get().toHex());
    EXPECT_EQ(first.value("SetDownloadUpdateProgress").toHex(), WireBytes().I32(0).Get().toHex());
    EXPECT_EQ(first.value("InstallUpdate").toHex(),
              WireBytes().Str(UpdateHelper::GetDownloadUpdatePath()).Str("./pkg/setup.run").Bool(true).Get().toHex());
}

// A silently downloaded setup waits for its user, who starts it or reports
// that it failed; a failure ends the operation so that automatic updates go on.
TEST_F(UpdatesManagerOperationTest, ASilentlyDownloadedSetupIsHandedOverOnConfirmationAndAFailureEndsTheOperation)
{
    RawPipePeer& other = Connect(8);
    RawPipePeer& agent = Connect(7);
    Send(agent, Call("ProcessUpdateInstallUserConfirmation"),
         "ProcessUpdateInstallUserConfirmation was called when updateFileName was empty");

    OfferRegular();
    RunAutomatic();
    ASSERT_EQ(manager().GetState(), State::UPDATES_MANAGER_STATE_Installing);
    EXPECT_EQ(Zorv::ServiceSettings::GetUpdateFileName(), "./pkg/setup.run");
    Heard(agent);
    Send(other, Call("ProcessUpdateInstallUserConfirmation"),
         "ProcessUpdateInstallUserConfirmation was called for another sessionId_: 7");
    agent.SendFrame(Call("ProcessUpdateInstallUserConfirmation"));
    EXPECT_EQ(NextHeard(agent), "SetLastCheckUpdateAvailable(clear)");
    EXPECT_EQ(NextHeard(agent), SetupHandedOver);
    EXPECT_TRUE(Zorv::ServiceSettings::IsDownloadFolderCleanAllowed());
    EXPECT_EQ(manager().GetState(), State::UPDATES_MANAGER_STATE_Installing);

    // Refused for want of rights: the files stay and an automatic operation follows.
    Advance(60);
    OfferNothing();
    Send(agent, Call("ProcessUpdateInstallationFailed", false), "checkResult = UPDATE_CHECK_RESULT_NoUpdate");
    EXPECT_EQ(manager().GetState(), State::UPDATES_MANAGER_STATE_Idle);
    EXPECT_FALSE(Zorv::ServiceSettings::IsDownloadFolderCleanAllowed());
    EXPECT_EQ(LastCheckTime(), Now());
    EXPECT_TRUE(QFileInfo::exists(Downloaded("pkg/setup.run")));

    // A setup that failed to run loses its files.
    OfferRegular();
    RunAutomatic();
    ASSERT_EQ(manager().GetState(), State::UPDATES_MANAGER_STATE_Installing);
    agent.SendFrame(Call("ProcessUpdateInstallationFailed", true));
    for (int i = 0; i < 60000 && QFileInfo::exists(UpdateHelper::GetDownloadUpdatePath()); ++i)
        QThread::msleep(1);
    EXPECT_FALSE(QFileInfo::exists(UpdateHelper::GetDownloadUpdatePath()));
    EXPECT_EQ(manager().GetState(), State::UPDATES_MANAGER_STATE_Idle);
    EXPECT_EQ(Zorv::ServiceSettings::GetUpdateFileName(), "");

    // Confirming outside Installing is refused by name.
    Zorv::ServiceSettings::SetUpdateFileName("./pkg/setup.run");
    Zorv::ServiceSettings::SetSilentUpdate(false);
    OfferRegular();
    RunAutomatic();
    ASSERT_EQ(manager().GetState(), State::UPDATES_MANAGER_STATE_PendingUserAnswer);
    Send(agent, Call("ProcessUpdateInstallUserConfirmation"),
         "ProcessUpdateInstallUserConfirmation was called for a wrong state: UPDATES_MANAGER_STATE_PendingUserAnswer");
}

// The setup runs as the user: its program must be a signed file that this download verified.
TEST_F(UpdatesManagerOperationTest, AnEntryActionWhoseProgramIsNotAVerifiedFileOfTheDownloadIsACorruptedSetup)
{
    RawPipePeer& agent = Connect(7);
    // Arguments come from the unsigned catalogue: the program runs alone.
    struct Row
    {
        char const* entryAction;
        char const* handedOver; // the command the agent gets; null: none
    } const rows[] = {
        {"./pkg/setup.run", "./pkg/setup.run"},
        {"./pkg/setup.run --attacker-chosen /tmp/x", "./pkg/setup.run"},
        {"\"./pkg/setup.run\" -q", "./pkg/setup.run"},
        {"pkg/../pkg/setup.run", "pkg/../pkg/setup.run"},
        {"/bin/sh ./pkg/setup.run", nullptr},
        {"setup.run", nullptr},
        {"./pkg/other.run", nullptr},
        {"../pkg/setup.run", nullptr},
    };
    for (Row const& row : rows)
    {
        Zorv::System::IO::Directory::Delete(UpdateHelper::GetDownloadUpdatePath(), true);
        OfferRegular(row.entryAction);
        manager().Invoker_RunUpdateOperation(true, true, 7);
        manager().WaitForQueueDrained();
        QStringList const heard = Heard(agent);
        EXPECT_EQ(heard.last(), row.handedOver ? "InstallUpdate(download folder, " + QString(row.handedOver) + ", true)"
                                               : "ProcessUpdateResult(UPDATE_RESULT_SetupFileError)")
            << row.entryAction;
        EXPECT_EQ(manager().GetState(), row.handedOver ? State::UPDATES_MANAGER_STATE_Installing
                                                       : State::UPDATES_MANAGER_STATE_PendingUserAnswer)
            << row.entryAction;
        manager().CancelUpdateOperation(7);
        manager().WaitForQueueDrained();
        Heard(agent);
    }
    EXPECT_EQ(log_.ReadAll().count("ERROR UpdatesManager: The entry action does not run a verified file of the "
                                   "download: "),
              4);
    EXPECT_EQ(log_.ReadAll().count("WARN  UpdatesManager: The entry action's "), 2);
}

} // namespace UpdatesManagerOperationTesting
