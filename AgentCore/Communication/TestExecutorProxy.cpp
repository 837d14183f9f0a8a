// The link to the GUI test executor: connecting with the handshake, the peer
// check, the end of a connection, and the executor's calls.
#include "AgentCore/Communication/TestExecutorProxy.h"

#include "AgentCore/Communication/ServiceProxy.h"
#include "AgentCore/Communication/ServiceProxyHandling.h"
#include "Basis/Communication/PipeProtocol.h"
#include "Basis/Communication/SharedStringEncoding.h"
#include "Basis/System/Assert.h"
#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "Basis/System/SynchronizeInvoke.h"

#include <QPointer>
#include <unistd.h>

namespace Zorv {
namespace Communication {

using System::CriticalSectionLock;
using System::Environment;

char const* const TestExecutorProxy::PIPE_NAME = "Velanta_VelantaInternet_TestExecutor_Agent_Pipe";

System::CriticalSection TestExecutorProxy::SyncRoot;
QSharedPointer<TestExecutorProxy> TestExecutorProxy::instance_;
int TestExecutorProxy::runningHandlers_ = 0;

namespace {

// How often a wait for an ending connection serves the GUI thread's queue.
int const ServeQueueMilliseconds = 20;

// The executor can click anything and read every text: only this user or root may hold its pipe.
bool IsOwnPeer(Protocol const& connection)
{
    PeerCredentials const peer = connection.GetPeerCredentials();
    if (peer.known && (peer.uid == 0 || peer.uid == ::geteuid()))
        return true;
    LOG_ERROR("TestExecutorProxy: the test executor pipe is held by uid "
              << (peer.known ? QString::number(peer.uid) : QString("unknown"))
              << ", neither this user nor root: connection refused");
    return false;
}

bool IsGuiThread()
{
    System::SynchronizeInvoke* invoker = Private::GuiInvoker();
    return invoker != nullptr && !invoker->InvokeRequired();
}

QString IdCall(char const* name, QString const& id)
{
    return QString("%1(id = %2)").arg(name, id);
}

} // namespace

TestExecutorProxy::TestExecutorProxy(System::Delegate<void()> const& disposed)
    : sessionId_(Environment::GetCurrentSessionId()), userSid_(Environment::GetUserSid()), disposed_(disposed),
      ended_(System::EventHandle::CreateAutoResetEvent())
{
}

TestExecutorProxy::TestExecutorProxy(HandlersTag) : sessionId_(0) {}

TestExecutorProxy::~TestExecutorProxy()
{
    // The receive thread ends here (unless this runs on it), while its disposal still finds a whole link.
    QSharedPointer<Protocol> connection;
    connection.swap(connection_);
    SetProtocol({});
    connection.reset();
    ended_.Dispose();
}

TestExecutorProxy& TestExecutorProxy::Handlers()
{
    static TestExecutorProxy handlers{HandlersTag()};
    return handlers;
}

bool TestExecutorProxy::TryConnect(System::Delegate<void()> const& disposed)
{
    QSharedPointer<RemoteAsyncResult<void>> handshake;
    {
        CriticalSectionLock guard(SyncRoot);
        if (instance_)
            return true;
        QSharedPointer<Protocol> connection = PipeProtocol::Connect(PIPE_NAME);
        if (!connection)
            return false;
        if (!IsOwnPeer(*connection))
        {
            connection->Disconnect();
            return false;
        }
        QSharedPointer<TestExecutorProxy> link(new TestExecutorProxy(disposed));
        link->connection_ = connection;
        connection->SetDisposedDelegate(
            System::Delegate<void()>(link.data(), &TestExecutorProxy::ProtocolDisposedRoutine));
        link->SetProtocol(connection);
        // Published before the receive thread starts, so that an end at once finds it.
        instance_ = link;
        connection->Start();
        handshake = link->BeginInvoke<void>("InitializeConnection", QString(ServiceProxy::BUILD_TAG), link->GetSessionId(),
                                            link->GetUserSid(), Environment::CurrentSessionHasConsoleAccess());
    }
    if (!handshake->IsSent())
        return false;
    LOG_INFO("TestExecutorProxy: Connected to the Test Executor");
    return true;
}

void TestExecutorProxy::TryDisconnect()
{
    bool const insideHandler = runningHandlers_ > 0 && IsGuiThread();
    QSharedPointer<TestExecutorProxy> link;
    {
        CriticalSectionLock guard(SyncRoot);
        link.swap(instance_);
        if (link && insideHandler)
            link->retired_ = link;
    }
    if (!link)
        return;
    link->End();
    link->connection_->Disconnect();
    if (!insideHandler)
        link->AwaitEnd();
}

void TestExecutorProxy::AwaitEnd()
{
    System::SynchronizeInvoke* gui = Private::GuiInvoker();
    if (gui == nullptr || gui->InvokeRequired())
    {
        ended_.WaitOne();
        return;
    }
    // A request of the executor may wait for this thread: its queue is served meanwhile.
    while (!ended_.WaitOne(ServeQueueMilliseconds))
        gui->ProcessCallbacks(true);
}

void TestExecutorProxy::ProtocolDisposedRoutine()
{
    QSharedPointer<TestExecutorProxy> link;
    QSharedPointer<TestExecutorProxy> retired;
    {
        CriticalSectionLock guard(SyncRoot);
        if (instance_.data() == this)
            link.swap(instance_);
        retired.swap(retired_);
    }
    if (link)
    {
        link->End();
        return;
    }
    if (retired)
        return;
    // Ended by TryDisconnect, which waits for this and then releases the object.
    ended_.Set();
}

void TestExecutorProxy::End()
{
    LOG_INFO("TestExecutorProxy: Disconnected from the Test Executor");
    if (!disposed_.IsEmpty())
        disposed_();
}

void TestExecutorProxy::InitCallbacks()
{
    System::SynchronizeInvoke* gui = Private::GuiInvoker();
    if (gui == nullptr)
    {
        // The manager may only be used on the GUI thread: without its queue the calls are refused.
        LOG_ERROR("TestExecutorProxy: no GUI invoker, the executor's calls are not taken");
        return;
    }
    TestExecutorProxy* handlers = &Handlers();
    RegisterCallback<&TestExecutorProxy::SetTestExecutionMode>("SetTestExecutionMode", handlers, gui);
    RegisterCallback<&TestExecutorProxy::Click>("Click", handlers, gui);
    RegisterCallback<&TestExecutorProxy::SelectItem>("SelectItem", handlers, gui);
    RegisterCallback<&TestExecutorProxy::GetControlRect>("GetControlRect", handlers, gui);
    RegisterCallback<&TestExecutorProxy::IsControlVisible>("IsControlVisible", handlers, gui);
    RegisterCallback<&TestExecutorProxy::IsControlDisabled>("IsControlDisabled", handlers, gui);
    RegisterCallback<&TestExecutorProxy::IsControlChecked>("IsControlChecked", handlers, gui);
    RegisterCallback<&TestExecutorProxy::GetText>("GetText", handlers, gui);
}

template <typename R, typename F>
R TestExecutorProxy::AskManager(QString const& call, R failure, F const& ask)
{
    System::Assert::AlarmIfHelperFunction(!IsGuiThread(),
                                          "!AgentApplication::getInstance()->getGuiInvoker()->InvokeRequired()",
                                          "Communication/TestExecutorProxy", __LINE__);
    LOG_INFO("TestExecutorProxy::" << call);
    QPointer<GuiTestManager> const manager = GuiTestManager::getInstance();
    if (manager.isNull())
        return failure;
    struct Running
    {
        Running() { ++runningHandlers_; }
        ~Running() { --runningHandlers_; }
    } const running;
    return ask(*manager);
}

void TestExecutorProxy::SetTestExecutionMode(TEST_EXECUTION_MODE mode)
{
    AskManager(QString("SetTestExecutionMode(mode = %1)").arg(mode), true, [mode](GuiTestManager& manager) {
        manager.setExecutionMode(mode);
        return true;
    });
}

bool TestExecutorProxy::Click(QString id)
{
    return AskManager(IdCall("Click", id), false, [&id](GuiTestManager& manager) { return manager.clickControl(id); });
}

bool TestExecutorProxy::SelectItem(QString id, int index)
{
    return AskManager(QString("SelectItem(id = %1 ,index = %2)").arg(id).arg(index), false,
                      [&](GuiTestManager& manager) { return manager.selectItem(id, index); });
}

QRect TestExecutorProxy::GetControlRect(QString id)
{
    QRect const rect = AskManager(IdCall("GetControlRect", id), QRect(),
                                  [&id](GuiTestManager& manager) { return manager.getControlRect(id); });
    LOG_INFO("rec: x = " << rect.x() << ", y = " << rect.y() << ", width = " << rect.width()
                         << ", height = " << rect.height());
    return rect;
}

bool TestExecutorProxy::IsControlVisible(QString id)
{
    return AskManager(IdCall("IsControlVisible", id), false,
                      [&id](GuiTestManager& manager) { return manager.isControlVisible(id); });
}

bool TestExecutorProxy::IsControlDisabled(QString id)
{
    return AskManager(IdCall("IsControlDisabled", id), false,
                      [&id](GuiTestManager& manager) { return manager.isControlDisabled(id); });
}

bool TestExecutorProxy::IsControlChecked(QString id)
{
    return AskManager(IdCall("IsControlChecked", id), false,
                      [&id](GuiTestManager& manager) { return manager.isControlChecked(id); });
}

QSharedPointer<QString> TestExecutorProxy::GetText(QString id)
{
    return AskManager(IdCall("GetText", id), QSharedPointer<QString>(),
                      [&id](GuiTestManager& manager) { return manager.getText(id); });
}

} // namespace Communication
} // namespace Zorv
