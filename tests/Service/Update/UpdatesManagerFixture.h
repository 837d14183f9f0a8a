#pragma once

#include "Basis/System/Settings.h"
#include "Service/Update/UpdatesManager.h"
#include "tests/Service/AgentPipeFixture.h"
#include "tests/Service/Update/InstallFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/WireBytes.h"

#include <QDataStream>

namespace UpdatesManagerTesting {

using namespace UpdateInstallTesting;
using namespace Zorv::Testing;
using Zorv::Communication::AgentProxy;
using Zorv::Update::UpdatesManager;
using Manager = UpdatesManager;
using Zorv::System::Environment;

// A desktop whose next agent connection belongs to the chosen session, with
// one session at the console (or none).
class ChosenSessions : public Zorv::Communication::LoginSessions
{
public:
    QByteArray GetSessionName(pid_t) const override
    {
        Zorv::System::CriticalSectionLock guard(lock);
        return next;
    }
    bool IsActiveOnSeat(QByteArray const& session) const override
    {
        Zorv::System::CriticalSectionLock guard(lock);
        return session == active;
    }

    mutable Zorv::System::CriticalSection lock;
    QByteArray next = "7";
    QByteArray active = "7";
};

// What the statistics subscriber was handed: event names in order.
inline QStringList& StatisticsEvents()
{
    static QStringList events;
    return events;
}

inline Zorv::System::CriticalSection& StatisticsLock()
{
    static Zorv::System::CriticalSection lock;
    return lock;
}

inline void RecordStatisticsEvent(QString const& name, QVariantMap const& values)
{
    Zorv::System::CriticalSectionLock guard(StatisticsLock());
    QStringList counts;
    for (char const* key : {"HiddenPackageCount", "HiddenContentCount", "RegularPackageCount", "RegularContentCount"})
    {
        if (values.contains(key))
            counts << values.value(key).toString();
    }
    StatisticsEvents() << (counts.isEmpty() ? name : name + "(" + counts.join(",") + ")");
}

// The update manager of the service in the test process, on the real agent
// pipe, against the extended LocalHttpsServer as update server. Agents are
// raw pipe peers of chosen sessions; the clock is the test's and the check
// delay 0, so stored check times are exact. The triggers timer is set far
// out: tests run the triggers themselves.
class UpdatesManagerFixture : public InstallFixture
{
protected:
    void SetUp() override
    {
        sessions_ = std::make_shared<ChosenSessions>();
        Zorv::Communication::LoginSessions::Replace(sessions_);
        StartAgentPipeService();
        InstallFixture::SetUp();
        ResetUpdateSettings();
        Zorv::System::Settings::SetGlobalDword("UpdateCheckDelayMax", 0);
        Zorv::System::Settings::SetGlobalDword("UpdateTriggersInterval", 86400);
        {
            Zorv::System::CriticalSectionLock guard(StatisticsLock());
            StatisticsEvents().clear();
        }
        Manager::StatisticsEvent.Add(&RecordStatisticsEvent);
    }

    void TearDown() override
    {
        // The queue ends before the agents leave: a leaving agent cancels
        // under the manager's lock while the pipes' stop drops the list, and
        // the queue must not then hold the last reference to a connection.
        manager().Stop();
        agents_.clear();
        StopAgentPipes();
        Manager::StatisticsEvent.Remove(&RecordStatisticsEvent);
        StopAgentPipeService();
        ResetUpdateSettings();
        // Nothing left for the next service start of another test.
        for (QString const& folder : {UpdateHelper::GetDownloadUpdatePath(), UpdateHelper::GetPendingInstallPath()})
            Zorv::System::IO::Directory::Delete(folder, true);
        QFile::remove(UpdateHelper::GetLocalRegistryFilePath());
        InstallFixture::TearDown();
    }

    // The settings outlive a test; the agents' state push carries some.
    static void ResetUpdateSettings()
    {
        for (char const* key : {"SilentUpdate", "LastUpdateCheckTime", "LastUpdateCheckFailed",
                                "LastUpdateUserRejectedTime", "LastCheckUpdateAvailable", "UpdateFileName",
                                "UpdateFileSet", "DownloadFolderCleanAllowed", "UpdateCheckIntervalAfterSuccess",
                                "UpdateCheckIntervalAfterFailure", "UpdateCheckDelayMax", "UpdateTriggersInterval"})
            Zorv::System::Settings::ResetGlobal(key);
    }

    static UpdatesManager& manager() { return *Zorv::ServiceFacade::GetUpdatesManager(); }

    // As the service starts it, its pipes listening.
    void StartManager()
    {
        manager().Start();
        manager().ListenersOpened();
    }

    // An agent of the session, past its handshake; the console session is "7".
    // The automatic operation that its arrival posts has run.
    RawPipePeer& Connect(uint32_t session)
    {
        RawPipePeer& agent = ConnectHearing(session, nullptr);
        manager().WaitForQueueDrained();
        return agent;
    }

    // The same, with the frames that came before the handshake's answer; the
    // operation its arrival posted may still be waiting.
    RawPipePeer& ConnectHearing(uint32_t session, QList<AgentPipeFrame>* handshakeFrames)
    {
        {
            Zorv::System::CriticalSectionLock guard(sessions_->lock);
            sessions_->next = QByteArray::number(session);
        }
        int const listed = AgentProxy::CopyInstances().size();
        auto agent = std::make_unique<RawPipePeer>(AgentProxy::PIPE_NAME, RawPipePeer::Connecting);
        agent->SendFrame(AgentPipeHandshake());
        AgentPipeNamesUntilAnswer(*agent, handshakeFrames);
        agents_.push_back(std::move(agent));
        EXPECT_TRUE(AgentPipeListedBecomes(listed + 1));
        return *agents_.back();
    }

    // The agent tells the service that its session came to or left the console.
    void SetConsole(RawPipePeer& agent, bool atConsole)
    {
        {
            Zorv::System::CriticalSectionLock guard(sessions_->lock);
            sessions_->active = atConsole ? "7" : "";
        }
        // Past the activation interval, so that the activation posts its operation.
        if (atConsole)
            Advance(static_cast<int>(Manager::ACTIVATION_CHECK_INTERVAL_MINUTES * 60));
        int const runs = AutomaticRuns();
        agent.SendFrame(AgentPipeCall(RemoteInvoker::OneWayCall, atConsole ? "ProcessAgentSessionActivated"
                                                                           : "ProcessAgentSessionDeactivated"));
        uint32_t const expected = atConsole ? 7 : Environment::INVALID_SESSION_ID;
        for (int i = 0; i < 60000 && AgentProxy::GetActiveSessionId() != expected; ++i)
            QThread::msleep(1);
        ASSERT_EQ(AgentProxy::GetActiveSessionId(), expected);
        // The session's activation posts an automatic operation: it has run.
        if (atConsole)
            AwaitAutomaticRunAfter(runs);
        else
            manager().WaitForQueueDrained();
    }

    // Waits until an automatic operation beyond the runs counted has run, with
    // what it posted: it posts its check from the queue, maybe after the
    // first drain's own mark, so a second drain waits for that too.
    void AwaitAutomaticRunAfter(int runs)
    {
        for (int i = 0; i < 60000 && AutomaticRuns() == runs; ++i)
            QThread::msleep(1);
        manager().WaitForQueueDrained();
        manager().WaitForQueueDrained();
    }

    // Automatic operations started so far (each run logs, busy or not).
    int AutomaticRuns() const
    {
        return log_.ReadAll().count("UpdatesManager::Invoker_RunUpdateOperation(isManual = False");
    }

    void NoConsoleSession()
    {
        Zorv::System::CriticalSectionLock guard(sessions_->lock);
        sessions_->active.clear();
    }

    // The update calls the agent received since the last look, decoded; the
    // marker sent behind them on the same connection closes the list.
    // Every agent receives each marker: a look waits for its own.
    static QStringList Heard(RawPipePeer& agent)
    {
        static std::atomic<int> markers{0};
        int const marker = ++markers;
        AgentProxy::NotifyAll("UpdatesManagerTestMarker", marker);
        QStringList calls;
        for (;;)
        {
            AgentPipeFrame const frame = AgentPipeParse(agent.WaitForFrame());
            if (frame.kind < 0)
                return calls << "no marker";
            if (frame.name == "UpdatesManagerTestMarker")
            {
                if (frame.arguments == WireBytes().I32(marker).Get())
                    return calls;
                continue;
            }
            QString const decoded = Decoded(frame);
            if (!decoded.isEmpty())
                calls << decoded;
        }
    }

    // The update calls among the frames of a handshake, decoded.
    static QStringList UpdateCalls(QList<AgentPipeFrame> const& frames)
    {
        QStringList calls;
        for (AgentPipeFrame const& frame : frames)
        {
            QString const decoded = Decoded(frame);
            if (!decoded.isEmpty())
                calls << decoded;
        }
        return calls;
    }

    static QString Decoded(AgentPipeFrame const& frame)
    {
        Zorv::Communication::ProtocolMessage message;
        message.AppendBuffer(frame.arguments);
        if (frame.name == "ProcessUpdateResult" || frame.name == "SetDownloadUpdateProgress" ||
            frame.name == "SetFirmwareUpdateProgress")
        {
            int value = -1;
            message >> value;
            QString const text = frame.name == "ProcessUpdateResult"
                                     ? Zorv::Update::UPDATE_RESULT_ToString(Zorv::Update::UPDATE_RESULT(value))
                                     : QString::number(value);
            return frame.name + "(" + text + ")";
        }
        if (frame.name == "SetLastCheckUpdateAvailable")
        {
            bool isSet = false;
            message >> isSet;
            return frame.name + (isSet ? "(set)" : "(clear)");
        }
        if (frame.name == "InstallUpdate")
        {
            QString folder;
            QString entryAction;
            bool mayAskService = false;
            message >> folder >> entryAction >> mayAskService;
            return frame.name + "(" + (folder == UpdateHelper::GetDownloadUpdatePath() ? "download folder" : folder) +
                   ", " + entryAction + ", " + (mayAskService ? "true" : "false") + ")";
        }
        if (frame.name == "StartExternalFirmwareUpdate")
        {
            QString executable;
            QString arguments;
            message >> executable >> arguments;
            return frame.name + "(" + executable + ", " + arguments + ")";
        }
        if (frame.name == "NotifyContentUpdated")
            return frame.name;
        return QString();
    }

    static QStringList TakeStatistics()
    {
        Zorv::System::CriticalSectionLock guard(StatisticsLock());
        return std::exchange(StatisticsEvents(), {});
    }

    // Runs an automatic operation as the link coming up does, to its end.
    void RunAutomatic()
    {
        manager().SetWwanConnected(false);
        manager().SetWwanConnected(true);
        manager().WaitForQueueDrained();
    }

    // A signed package with the entry action that runs it, as regular items, beside the hidden items given.
    void OfferRegular(QString const& entryAction = "./pkg/setup.run", QString const& hiddenItems = QString())
    {
        Publish("pkg/setup.run", "#!/bin/sh\n");
        QString const items = ItemXml("Package", "setup", "2", Md5Of("#!/bin/sh\n"),
                                      "<Path>pkg/setup.run</Path>" + SignatureXml("signer", "pkg/setup.run")) +
                              hiddenItems;
        PublishCatalogue(RegistryXml(items, "<EntryActions><EntryAction><Command>" + entryAction +
                                                "</Command></EntryAction></EntryActions><Certs>" +
                                                CertificateXml("signer") + "</Certs>"),
                         "");
    }

    // Content to install when the service starts next: a hidden install
    // that changes the local registry without a new content directory.
    QString HiddenItem()
    {
        Publish("content/net.zip", "net");
        return ItemXml("Content", "net", "2", Md5Of("net"),
                       "<Path>content/net.zip</Path><HiddenUpdate>true</HiddenUpdate>"
                       "<InstallCondition>NoService</InstallCondition>");
    }

    void OfferHidden() { PublishCatalogue(RegistryXml(HiddenItem()), ""); }

    void OfferNothing() { PublishCatalogue(RegistryXml(QString()), ""); }

    static qint64 LastCheckTime() { return Zorv::ServiceSettings::GetLastUpdateCheckTime().GetSeconds(); }
    static qint64 Now() { return Zorv::System::DateTime::Now().GetSeconds(); }

    // Holds the catalogue's answer after its first byte, until the exchange
    // times out: an operation that stays in its check meanwhile.
    void StallCatalogue()
    {
        UpdateFileRoutes::Fault stall;
        stall.ending = Zorv::Testing::HttpReply::StallAfterPart;
        stall.partBytes = 1;
        routes_.SetFault("/VLT/index2.xml", stall);
        Zorv::System::HttpTimeouts::Default = Zorv::System::HttpTimeouts(500, 500, 500, 500);
    }

    int CatalogueRequests() const
    {
        int count = 0;
        for (QByteArray const& target : Requests("GET"))
            count += target.split('?').first() == "/VLT/index2.xml" ? 1 : 0;
        return count;
    }

    // Waits for the catalogue request after the given count of them.
    bool CatalogueRequested(int before = 0) const
    {
        for (int i = 0; i < 60000; ++i)
        {
            if (CatalogueRequests() > before)
                return true;
            QThread::msleep(1);
        }
        return false;
    }

    bool WaitForLogLine(QString const& text) const { return LogLineAppears(log_, text); }

    // The next update call the agent receives, waited for.
    static QString NextHeard(RawPipePeer& agent)
    {
        for (;;)
        {
            AgentPipeFrame const frame = AgentPipeParse(agent.WaitForFrame());
            if (frame.kind < 0)
                return "nothing";
            QString const decoded = Decoded(frame);
            if (!decoded.isEmpty())
                return decoded;
        }
    }

    Zorv::Testing::LogCapture log_;

    std::shared_ptr<ChosenSessions> sessions_;
    std::vector<std::unique_ptr<RawPipePeer>> agents_;
};

} // namespace UpdatesManagerTesting
