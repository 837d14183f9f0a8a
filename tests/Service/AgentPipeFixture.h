#pragma once

// An agent's end of the service's agent pipe, and a fixture that runs the
// service's pipes, managers and fan-in in the test process.
#include "Basis/Communication/RemoteInvoker.h"
#include "Basis/System/Environment.h"
#include "ModemLink/Network/DeviceManager.h"
#include "ModemLink/Network/MessageManager.h"
#include "Service/Communication/AgentProxy.h"
#include "Service/Communication/LoginSessions.h"
#include "Service/Communication/TroubleshooterProxy.h"
#include "Service/MainService.h"
#include "Service/ServiceFacade.h"
#include "Service/ServiceSettings.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RawPipePeer.h"
#include "tests/support/StoresFolder.h"

#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace Zorv {
namespace Testing {

using Communication::AgentProxy;
using Communication::ProtocolMessage;
using Communication::RemoteInvoker;

struct AgentPipeFrame
{
    int kind = -1;
    QString name;
    QByteArray arguments;
};

template <typename... A>
inline QByteArray AgentPipeCall(RemoteInvoker::REMOTE_CALL_KIND kind, QString const& name, A const&... args)
{
    QSharedPointer<ProtocolMessage> const message = RemoteInvoker::CreateMessage(kind, kind == 0 ? 0 : 7, name, args...);
    return QByteArray(message->GetBuffer(), message->GetBufferLen());
}

inline AgentPipeFrame AgentPipeParse(QByteArray const& payload)
{
    AgentPipeFrame frame;
    if (payload.isEmpty())
        return frame;
    ProtocolMessage message;
    message.AppendBuffer(payload);
    QString channel;
    int id = 0;
    message >> channel >> frame.kind >> id >> frame.name;
    frame.arguments = QByteArray(message.GetBuffer(), message.GetBufferLen());
    return frame;
}

inline QByteArray AgentPipeHandshake(QString const& tag = AgentProxy::BUILD_TAG)
{
    return AgentPipeCall(RemoteInvoker::Request, "InitializeConnection", tag, 12345u, QString("S-1-claimed"), true);
}

// The names of the frames up to the handshake's answer.
inline QStringList AgentPipeNamesUntilAnswer(RawPipePeer& peer, QList<AgentPipeFrame>* frames = nullptr)
{
    QStringList names;
    for (;;)
    {
        AgentPipeFrame const frame = AgentPipeParse(peer.WaitForFrame());
        if (frame.kind < 0 || frame.kind == RemoteInvoker::Response)
            return names;
        names << frame.name;
        if (frames)
            frames->append(frame);
    }
}

// A connected agent past its handshake and state push.
inline std::unique_ptr<RawPipePeer> AgentPipeAdmitted()
{
    auto agent = std::make_unique<RawPipePeer>(AgentProxy::PIPE_NAME, RawPipePeer::Connecting);
    agent->SendFrame(AgentPipeHandshake());
    AgentPipeNamesUntilAnswer(*agent);
    return agent;
}

// The service ends its side of a closed connection on its own thread.
inline bool AgentPipeListedBecomes(int count)
{
    for (int i = 0; i < 60000; ++i)
    {
        if (AgentProxy::CopyInstances().size() == count)
            return true;
        QThread::msleep(1);
    }
    return false;
}

// For what a worker does after the call that caused it.
inline bool LogLineAppears(LogCapture const& log, QString const& text)
{
    for (int i = 0; i < 60000; ++i)
    {
        if (log.ReadAll().contains(text))
            return true;
        QThread::msleep(1);
    }
    return false;
}

// A desktop with one session, "7", whose activity the test switches.
class AgentPipeSessions : public Communication::LoginSessions
{
public:
    QByteArray GetSessionName(pid_t) const override { return "7"; }
    bool IsActiveOnSeat(QByteArray const& session) const override { return active && session == "7"; }
    bool active = true;
};

// The service's facade, managers and pipes in the test process.
inline void StartAgentPipeService()
{
    // The uid's withheld-data lines of an earlier test's service stay out of this one's log.
    Communication::ServicePipeProxy::ForgetWithheldLines();
    ServiceSettings::InitializeSettings();
    ServiceFacade::Initialize();
    ServiceFacade::InitializeManagers();
    Testing::MakeStoresFolder();
    ServiceFacade::GetMessageManager()->Load(MainService::GetStoreFile(MainService::MESSAGE_MANAGER_DATA_FILENAME));
    ServiceFacade::GetDeviceManager()->Start();
    MainService::GetInstance()->SubscribeManagerEvents();
    AgentProxy::StartListening();
    Communication::TroubleshooterProxy::StartListening();
}

// First, as the service stops: no agent is listed after it.
inline void StopAgentPipes()
{
    Communication::TroubleshooterProxy::StopListening();
    AgentProxy::StopListening();
}

inline void StopAgentPipeService()
{
    MainService::GetInstance()->UnsubscribeManagerEvents();
    // A device's event already on its way must not reach a service that is gone.
    ServiceFacade::GetDeviceManager()->Stop();
    MainService::DestroyInstance();
    ServiceFacade::Deinitialize();
    Communication::LoginSessions::Replace(nullptr);
    AgentProxy::ReplaceProgramStarter(nullptr);
}

class AgentPipeTest : public ::testing::Test
{
protected:
    void SetUp() override { StartAgentPipeService(); }
    void TearDown() override
    {
        StopAgentPipes();
        StopAgentPipeService();
    }

    // The switches the service's own program would have been started with.
    void RecordProgramStarts()
    {
        AgentProxy::ReplaceProgramStarter([this](QString const& controlSwitch) {
            System::CriticalSectionLock guard(startsLock_);
            starts_ << controlSwitch;
        });
    }

    QStringList TakeProgramStarts()
    {
        System::CriticalSectionLock guard(startsLock_);
        return std::exchange(starts_, {});
    }

    // For what a device's worker does after the call that caused it.
    bool WaitForLogLine(QString const& text) { return LogLineAppears(log_, text); }

    System::CriticalSection startsLock_;
    QStringList starts_;

    Testing::LogCapture log_;
};

} // namespace Testing
} // namespace Zorv
