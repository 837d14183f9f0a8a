#pragma once

#include "Basis/Communication/RemoteInvoker.h"
#include "Basis/System/Delegate.h"
#include "Basis/System/EventHandle.h"

#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <atomic>
#include <cstdint>

namespace Zorv {
namespace Communication {

// FixAssist's link to the service over the troubleshooter pipe: the handshake,
// "RequestForContext", and the service's "ProcessContext", handled on the GUI
// thread. Each connection is a new object; GetInstance is valid under SyncRoot.
class ServiceProxy : public RemoteInvoker
{
public:
    static char const* const PIPE_NAME;
    static char const* const BUILD_TAG;

    static System::CriticalSection SyncRoot;

    explicit ServiceProxy(System::Delegate<void()> const& disconnected);
    ~ServiceProxy() override;

    // Connects when there is no link and sends the handshake: true when a link
    // exists afterwards. Only the service's own user may hold the pipe.
    // disconnected is called once, on the receive thread, when the new link ends.
    static bool TryConnect(System::Delegate<void()> const& disconnected);
    // Drops the link without calling its disconnected.
    static void TryDisconnect();
    static ServiceProxy* GetInstance() { return instance_.data(); }

    // A request whose answer is never awaited: true once its frame is written.
    static bool SendRequest(QString const& name, QString const& argument);

    // Tests answer the handshake's console question; null restores logind's answer.
    using ConsoleQuery = bool (*)();
    static void SetConsoleQuery(ConsoleQuery query);

    void ProtocolDisposedRoutine();
    void InitCallbacks() override;

    uint32_t GetSessionId() const { return sessionId_; }
    QString const& GetUserSid() const { return userSid_; }

    // The "ProcessContext" handler on the GUI thread: to the manager's action of senderId.
    void ProcessContext(QMap<QString, QString> context, QString senderId);

private:
    struct HandlersTag
    {};
    // The object the queued handler entries run on: it lives until exit, so an
    // entry never reaches a link that its connection destroyed.
    explicit ServiceProxy(HandlersTag);
    static ServiceProxy& Handlers();
    // Runs after the invoker's own handler: sees the handshake's answer.
    void Connection_MessageReceived(QString const& channel, ProtocolMessage& message, bool& handled);

    static QSharedPointer<ServiceProxy> instance_;
    static ConsoleQuery consoleQuery_;

    QSharedPointer<Protocol> connection_;
    uint32_t sessionId_;
    QString userSid_;
    System::Delegate<void()> disconnected_;
    // Under SyncRoot.
    QSharedPointer<RemoteAsyncResult<void>> handshake_;
    // Set on the receive thread, read there and at the end of the link.
    std::atomic<bool> handshakeAnswered_;
};

} // namespace Communication
} // namespace Zorv
