#pragma once

#include "Basis/Communication/PeerCredentials.h"
#include "Basis/Communication/ProtocolMessage.h"
#include "Basis/Communication/RepeatedLogLines.h"
#include "Basis/System/AsyncResult.h"
#include "Basis/System/Delegate.h"
#include "Basis/System/Event.h"

#include <QSharedPointer>
#include <QString>
#include <memory>

namespace Zorv {
namespace Communication {

// One full-duplex connection carrying protocol messages as frames. Each frame
// starts with a channel name; subscribers of MessageReceived pick the
// channels they serve and set handled.
class Protocol
{
public:
    using MessageHandler = System::Delegate<void(QString const&, ProtocolMessage&, bool&)>;

    System::Event<void(QString const& channel, ProtocolMessage& message, bool& handled)> MessageReceived;

    // The repeated lines of a connection are peer lines too.
    Protocol();
    // Writes how often the repeated lines of this connection came (a derived
    // class that knows its peer flushes them first, as peer lines).
    virtual ~Protocol();
    Protocol(Protocol const&) = delete;
    Protocol& operator=(Protocol const&) = delete;

    virtual void Start() = 0;
    virtual void Disconnect() = 0;
    virtual void SetDisposedDelegate(System::Delegate<void()> const& disposed) = 0;
    virtual bool SendMessage(QSharedPointer<ProtocolMessage> message) = 0;
    virtual void SendMessageAsync(QSharedPointer<ProtocolMessage> message) = 0;
    virtual QSharedPointer<System::AsyncResult<bool>> BeginSendMessage(QSharedPointer<ProtocolMessage> message) = 0;

    // Reads the channel name and raises MessageReceived with the rest.
    virtual void OnMessageReceived(ProtocolMessage& message);

    // The peer of a local connection, for the callers' trust checks.
    virtual PeerCredentials GetPeerCredentials() const = 0;

    // The owner's handshake has succeeded: a connection its listener holds to
    // a handshake deadline stays open.
    virtual void Admit() {}
    // Whether the admitted peer passes the peer rule (root or the user at the
    // seat): over its listener's limit such a peer takes a stranger's place.
    virtual void SettlePeerRule(bool /*passes*/) {}

    // A refusal or protocol error caused by the peer. Where the listener keeps
    // such lines per peer uid, the first few come in full and the rest as a
    // count, so that no peer can roll the log over.
    void WritePeerLine(char const* level, QString const& text);
    void SetPeerLines(std::shared_ptr<RepeatedLogLines> const& lines) { peerLines_ = lines; }

protected:
    // The short name of the concrete class, for log lines.
    QString GetClassName() const;

    // Lines that would come once per frame are written once per connection.
    RepeatedLogLines repeatedLines_;

private:
    std::shared_ptr<RepeatedLogLines> peerLines_;
};

} // namespace Communication
} // namespace Zorv
