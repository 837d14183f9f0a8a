#pragma once

#include "Basis/Communication/RemoteInvoker.h"
#include "Basis/System/Delegate.h"
#include "Basis/System/EventHandle.h"
#include "Widgetry/GuiTestManager.h"

#include <QRect>
#include <QSharedPointer>
#include <QString>
#include <cstdint>

namespace Zorv {
namespace Communication {

// The agent's link to an outside GUI test executor listening on its pipe: the
// executor drives the windows through the GUI test manager and hears of the
// user's clicks. At most one link exists, replaced on every connection;
// GetInstance is valid only while SyncRoot is held. Only a peer of the agent's
// own user or root is taken: the link can read every text, a PIN field's too.
class TestExecutorProxy : public RemoteInvoker
{
public:
    static char const* const PIPE_NAME;

    static System::CriticalSection SyncRoot;

    explicit TestExecutorProxy(System::Delegate<void()> const& disposed);
    ~TestExecutorProxy() override;

    // True when a link exists afterwards and its handshake went out, or existed already.
    static bool TryConnect(System::Delegate<void()> const& disposed);
    // Ends the link, if any. Until the old connection has ended it serves the
    // GUI thread's queue, where a request of the executor may be waiting; run
    // from inside a handler, whose request the connection waits for, it
    // leaves the release to the connection's end instead.
    static void TryDisconnect();
    static TestExecutorProxy* GetInstance() { return instance_.data(); }

    uint32_t GetSessionId() const { return sessionId_; }
    QString const& GetUserSid() const { return userSid_; }

    void ProtocolDisposedRoutine();
    void InitCallbacks() override;

    // The executor's calls, answered by the GUI test manager on the GUI thread.
    void SetTestExecutionMode(TEST_EXECUTION_MODE mode);
    bool Click(QString id);
    bool SelectItem(QString id, int index);
    QRect GetControlRect(QString id);
    bool IsControlVisible(QString id);
    bool IsControlDisabled(QString id);
    bool IsControlChecked(QString id);
    QSharedPointer<QString> GetText(QString id);

private:
    struct HandlersTag
    {};
    // The object the queued calls run on: it lives as long as the library, so
    // a call queued by an ended connection never reaches a released link.
    explicit TestExecutorProxy(HandlersTag);
    static TestExecutorProxy& Handlers();

    // Logs the end of the current link and calls its disposed delegate.
    void End();
    // Logs the call and asks the manager, the handler counted as running; the
    // failure answer once the manager is gone.
    template <typename R, typename F>
    static R AskManager(QString const& call, R failure, F const& ask);
    // Returns once the connection's end has been handled.
    void AwaitEnd();

    static QSharedPointer<TestExecutorProxy> instance_;
    // Handlers running on the GUI thread just now.
    static int runningHandlers_;

    QSharedPointer<Protocol> connection_;
    uint32_t sessionId_;
    QString userSid_;
    System::Delegate<void()> disposed_;
    // The last reference of an ended link whose connection's end releases it.
    QSharedPointer<TestExecutorProxy> retired_;
    System::EventHandle ended_;
};

} // namespace Communication
} // namespace Zorv
