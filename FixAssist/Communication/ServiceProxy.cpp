#include "FixAssist/Communication/ServiceProxy.h"

#include "Basis/Communication/ServiceHandshake.h"
#include "Basis/Plugin/InterfaceProvider.h"
#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "Basis/System/ProductVersion.h"
#include "FixAssist/Support/TroubleshootManager.h"

namespace Zorv {
namespace Communication {

using System::CriticalSectionLock;
using System::Environment;

char const* const ServiceProxy::PIPE_NAME = "Velanta_VelantaInternet_Service_Troubleshooter_Pipe";
char const* const ServiceProxy::BUILD_TAG = ProductVersion::BUILD_TAG;

System::CriticalSection ServiceProxy::SyncRoot;
QSharedPointer<ServiceProxy> ServiceProxy::instance_;
ServiceProxy::ConsoleQuery ServiceProxy::consoleQuery_ = &Environment::CurrentSessionHasConsoleAccess;

ServiceProxy::ServiceProxy(System::Delegate<void()> const& disconnected)
    : sessionId_(Environment::GetCurrentSessionId()),
      userSid_(Environment::GetUserSid()),
      disconnected_(disconnected),
      handshakeAnswered_(false)
{}

ServiceProxy::ServiceProxy(HandlersTag) : sessionId_(0), handshakeAnswered_(false) {}

ServiceProxy::~ServiceProxy()
{
    // The receive thread ends here, while its disposal still finds a whole link.
    QSharedPointer<Protocol> connection;
    connection.swap(connection_);
    if (connection)
        connection->MessageReceived.Remove(
            Protocol::MessageHandler(this, &ServiceProxy::Connection_MessageReceived));
    SetProtocol({});
    connection.reset();
}

ServiceProxy& ServiceProxy::Handlers()
{
    static ServiceProxy handlers{HandlersTag()};
    return handlers;
}

bool ServiceProxy::TryConnect(System::Delegate<void()> const& disconnected)
{
    QSharedPointer<RemoteAsyncResult<void>> handshake;
    {
        CriticalSectionLock guard(SyncRoot);
        if (instance_)
            return true;
        // The context holds the modem's identities: only the service itself may send it.
        QSharedPointer<Protocol> const connection = ConnectToService(PIPE_NAME, "ServiceProxy");
        if (!connection)
            return false;
        QSharedPointer<ServiceProxy> link(new ServiceProxy(disconnected));
        link->connection_ = connection;
        connection->SetDisposedDelegate(System::Delegate<void()>(link.data(), &ServiceProxy::ProtocolDisposedRoutine));
        link->SetProtocol(connection);
        connection->MessageReceived.Add(
            Protocol::MessageHandler(link.data(), &ServiceProxy::Connection_MessageReceived));
        // Published before the receive thread starts, so that an end at once finds it.
        instance_ = link;
        handshake = StartServiceHandshake(*link, *connection, QString(BUILD_TAG), link->GetSessionId(),
                                          link->GetUserSid(), consoleQuery_());
        link->handshake_ = handshake;
    }
    return handshake->IsSent();
}

void ServiceProxy::TryDisconnect()
{
    QSharedPointer<ServiceProxy> link;
    {
        CriticalSectionLock guard(SyncRoot);
        link.swap(instance_);
    }
    if (link)
        LOG_INFO("ServiceProxy: Disconnected from the service");
}

bool ServiceProxy::SendRequest(QString const& name, QString const& argument)
{
    QSharedPointer<RemoteAsyncResult<void>> result;
    {
        CriticalSectionLock guard(SyncRoot);
        if (ServiceProxy* link = GetInstance())
            result = link->BeginInvoke<void>(name, argument);
    }
    return result && result->IsSent();
}

void ServiceProxy::SetConsoleQuery(ConsoleQuery query)
{
    consoleQuery_ = query != nullptr ? query : &Environment::CurrentSessionHasConsoleAccess;
}

void ServiceProxy::Connection_MessageReceived(QString const& /*channel*/, ProtocolMessage& /*message*/,
                                              bool& /*handled*/)
{
    if (handshakeAnswered_)
        return;
    {
        // TryConnect keeps the lock until the handshake's handle is stored.
        CriticalSectionLock guard(SyncRoot);
        if (!handshake_ || !handshake_->IsCompleted())
            return;
    }
    handshakeAnswered_ = true;
    LOG_INFO("ServiceProxy: Connected to the service");
}

void ServiceProxy::ProtocolDisposedRoutine()
{
    QSharedPointer<ServiceProxy> link;
    bool refused = false;
    {
        CriticalSectionLock guard(SyncRoot);
        if (instance_.data() == this)
            link.swap(instance_);
        refused = !handshakeAnswered_ && handshake_ && handshake_->IsSent();
    }
    if (!link)
        return;
    if (refused)
        LOG_WARN("ServiceProxy: the service closed the connection without answering the handshake: refused");
    else
        LOG_INFO("ServiceProxy: Disconnected from the service");
    if (!disconnected_.IsEmpty())
        disconnected_();
}

void ServiceProxy::InitCallbacks()
{
    auto* gui = Plugin::InterfaceProvider::GetInterface<System::SynchronizeInvoke>();
    if (gui == nullptr)
    {
        // The context runs commands: only on the GUI thread, never on the receive thread.
        LOG_ERROR("ServiceProxy: no GUI invoker, the service's calls are not taken");
        return;
    }
    RegisterCallback<&ServiceProxy::ProcessContext>("ProcessContext", &Handlers(), gui);
}

void ServiceProxy::ProcessContext(QMap<QString, QString> context, QString senderId)
{
    LOG_INFO("ServiceProxy::ProcessContext(senderId = " << senderId << ")");
    Support::TroubleshootManager* manager = Support::TroubleshootManager::GetInstance();
    if (manager == nullptr)
    {
        LOG_WARN("ServiceProxy: context for '" << senderId << "' after the manager has gone: dropped");
        return;
    }
    manager->ProcessContext(context, senderId);
}

} // namespace Communication
} // namespace Zorv
