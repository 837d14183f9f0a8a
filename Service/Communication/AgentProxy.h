#pragma once

#include "Basis/Communication/RemoteInvoker.h"
#include "Basis/Network/Message.h"
#include "Basis/Network/NetworkProfile.h"
#include "Basis/System/EventHandle.h"

#include <QList>
#include <QSharedPointer>
#include <cstdint>

namespace Zorv {
namespace Communication {

// The service's end of one agent's connection on the agent pipe. Peers are
// admitted by the handshake; the calls that change something are honoured
// only from root or from a peer whose login session is active on a seat.
class AgentProxy : public RemoteInvoker
{
public:
    using Instances = QList<QSharedPointer<AgentProxy>>;

    static char const* const PIPE_NAME;
    static char const* const BUILD_TAG;
    // Guards the agent list and the active session.
    static System::CriticalSection SyncRoot;

    static void StartListening();
    static void StopListening();
    static Instances GetInstances();
    static uint32_t GetActiveSessionId();
    static void ProtocolConnectedRoutine(QSharedPointer<Protocol> protocol);
    // The agent list, copied under SyncRoot.
    static Instances CopyInstances();

    // One-way call to every listed agent.
    template <typename... A>
    static void NotifyAll(QString const& name, A const&... args)
    {
        for (QSharedPointer<AgentProxy> const& agent : CopyInstances())
            agent->InvokeAsync(name, args...);
    }

    // One-way call to the given agent while it is still listed.
    template <typename... A>
    static void NotifyListed(AgentProxy const* agent, QString const& name, A const&... args)
    {
        for (QSharedPointer<AgentProxy> const& listed : CopyInstances())
        {
            if (listed.data() == agent)
                listed->InvokeAsync(name, args...);
        }
    }

    AgentProxy();
    ~AgentProxy() override;

    uint32_t GetSessionId() const { return sessionId_; }
    bool IsActive() const;
    QString GetUserSid() const { return userSid_; }

    void ProtocolDisposedRoutine();
    void InitCallbacks() override;

protected:
    bool AdmitCall(QString const& name) override;

private:
    using MessagePtr = QSharedPointer<Network::Message>;

    static void SendSettings();
    // Root, or a peer whose session is active on a seat now.
    bool IsPeerInControl() const;

    void InitializeConnection(QString buildTag, unsigned int sessionId, QString userSid, bool hasConsole);
    void ProcessAgentSessionActivated();
    void ProcessAgentSessionDeactivated();
    void SetAutoConnect(bool value);
    void SetLedTurnedOn(bool value);
    void SetPreferWifi(bool value);
    void LaunchUpdaterFromService(QString directory, QString command, QString arguments);
    void SendNetworkMessage(MessagePtr message);
    void AddNetworkMessage(MessagePtr message);
    void RemoveNetworkMessage(QString messageId);
    void UpdateNetworkMessageUnread(QString messageId, bool isUnread);
    void UpdateNetworkMessage(MessagePtr message);
    void AddChangeNetworkProfile(Network::NetworkProfile profile);
    void RemoveNetworkProfile(QString profileId);
    void ActivateNetworkProfile(QString profileId);

    static Instances instances_;
    static uint32_t activeSessionId_;

    QSharedPointer<Protocol> connection_;
    PeerCredentials peer_;
    QByteArray loginSession_;
    uint32_t sessionId_;
    QString userSid_;
    bool admitted_;
};

} // namespace Communication
} // namespace Zorv
