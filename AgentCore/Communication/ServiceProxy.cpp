// The link itself: connecting with the handshake, the peer check, the end of
// a connection, and the registration of the calls the service sends.
#include "AgentCore/Communication/ServiceProxy.h"

#include "AgentCore/Communication/ServiceProxyHandling.h"
#include "Basis/Communication/ServiceHandshake.h"
#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "Basis/System/ProductVersion.h"

namespace Zorv {
namespace Communication {

using System::CriticalSectionLock;
using System::Environment;

char const* const ServiceProxy::PIPE_NAME = "Velanta_VelantaInternet_Service_Agent_Pipe";
char const* const ServiceProxy::BUILD_TAG = ProductVersion::BUILD_TAG;

System::CriticalSection ServiceProxy::SyncRoot;
QSharedPointer<ServiceProxy> ServiceProxy::instance_;
ServiceProxy::ConsoleQuery ServiceProxy::consoleQuery_ = &Environment::CurrentSessionHasConsoleAccess;

// The 53 calls the service sends, in registration order.
#define ZORV_SERVICE_CALLS(X)                                                                                          \
    X(SetDeviceInfoMain)                                                                                               \
    X(SetDeviceInfoWifi)                                                                                               \
    X(SetDeviceInfoFixed)                                                                                              \
    X(SetDeviceName)                                                                                                   \
    X(SetDeviceCapabilities)                                                                                           \
    X(SetSettings)                                                                                                     \
    X(SetInstallationIds)                                                                                              \
    X(SetState)                                                                                                        \
    X(SetNetworkStatisticsMain)                                                                                        \
    X(SetNetworkStatisticsWifi)                                                                                        \
    X(SetNetworkStatisticsFixed)                                                                                       \
    X(SetWifiState)                                                                                                    \
    X(SetFixedState)                                                                                                   \
    X(SetTimeToStartConnecting)                                                                                        \
    X(SetConnectedTime)                                                                                                \
    X(SetWifiConnectedTime)                                                                                            \
    X(SetFixedConnectedTime)                                                                                           \
    X(SetBatteryStatus)                                                                                                \
    X(ProcessUpdateResult)                                                                                             \
    X(InstallUpdate)                                                                                                   \
    X(SetDownloadUpdateProgress)                                                                                       \
    X(SetFirmwareUpdateProgress)                                                                                       \
    X(SetLastCheckUpdateAvailable)                                                                                     \
    X(StartExternalFirmwareUpdate)                                                                                     \
    X(ProcessEnterDevicePasswordSucceeded)                                                                             \
    X(ProcessEnterDevicePasswordFailed)                                                                                \
    X(ProcessResetDevicePasswordSucceeded)                                                                             \
    X(ProcessResetDevicePasswordFailed)                                                                                \
    X(ProcessChangeDevicePasswordSucceeded)                                                                            \
    X(ProcessChangeDevicePasswordFailed)                                                                               \
    X(ProcessEnableDevicePasswordSucceeded)                                                                            \
    X(ProcessEnableDevicePasswordFailed)                                                                               \
    X(ProcessDisableDevicePasswordSucceeded)                                                                           \
    X(ProcessDisableDevicePasswordFailed)                                                                              \
    X(ProcessEnterDeviceCardUnlockCodeSucceeded)                                                                       \
    X(ProcessEnterDeviceCardUnlockCodeFailed)                                                                          \
    X(ProcessConnectionModePreferenceChangeSucceeded)                                                                  \
    X(ProcessConnectionModePreferenceChangeFailed)                                                                     \
    X(UpdateNetworkMessages)                                                                                           \
    X(ProcessNetworkMessageAdded)                                                                                      \
    X(ProcessNetworkMessageUpdated)                                                                                    \
    X(ProcessNetworkMessageRemoved)                                                                                    \
    X(SetBalance)                                                                                                      \
    X(ProcessBalanceRequestFailed)                                                                                     \
    X(SetPhoneNumber)                                                                                                  \
    X(SetSupportedDevicePaths)                                                                                         \
    X(NotifyContentUpdated)                                                                                            \
    X(ProcessPreferredWifiNetworkFound)                                                                                \
    X(ProcessAutomatic2g3gDisconnection)                                                                               \
    X(NotifyNetworkProfileListUpdated)                                                                                 \
    X(NotifyNetworkProfileActivated)                                                                                   \
    X(ProcessNetworkSelectionCompleted)                                                                                \
    X(ProcessNetworkListRetrievalCompleted)

namespace {

// Posted, never run here: the GUI thread handles it after every call queued before.
void PostServiceStopped()
{
    if (System::SynchronizeInvoke* invoker = Private::GuiInvoker())
        invoker->InvokeEntry(new System::SynchronizeInvoke::ThreadMethodEntryTN<void>(
            System::SynchronizeInvoke::Asynchronous, System::Delegate<void()>(&ServiceProxy::SetServiceStopped)));
}

} // namespace

ServiceProxy::ServiceProxy() : sessionId_(Environment::GetCurrentSessionId()), userSid_(Environment::GetUserSid()) {}

ServiceProxy::ServiceProxy(HandlersTag) : sessionId_(0) {}

ServiceProxy::~ServiceProxy()
{
    // The receive thread ends here, while its disposal still finds a whole link.
    QSharedPointer<Protocol> connection;
    connection.swap(connection_);
    SetProtocol({});
    connection.reset();
}

ServiceProxy& ServiceProxy::Handlers()
{
    static ServiceProxy handlers{HandlersTag()};
    return handlers;
}

void ServiceProxy::TryConnect(bool reportFailure)
{
    QSharedPointer<RemoteAsyncResult<void>> handshake;
    {
        CriticalSectionLock guard(SyncRoot);
        if (instance_)
            return;
        // A PIN may follow the handshake: only the service itself may be at the other end.
        QSharedPointer<Protocol> const connection = ConnectToService(PIPE_NAME, "ServiceProxy");
        if (!connection)
        {
            if (reportFailure)
                PostServiceStopped();
            return;
        }
        QSharedPointer<ServiceProxy> link(new ServiceProxy());
        link->connection_ = connection;
        connection->SetDisposedDelegate(System::Delegate<void()>(link.data(), &ServiceProxy::ProtocolDisposedRoutine));
        link->SetProtocol(connection);
        // Published before the receive thread starts, so that an end at once finds it.
        instance_ = link;
        handshake = StartServiceHandshake(*link, *connection, QString(BUILD_TAG), link->GetSessionId(),
                                          link->GetUserSid(), consoleQuery_());
    }
    if (handshake->IsSent())
        LOG_INFO("ServiceProxy: Connected to the service");
}

void ServiceProxy::SetConsoleQuery(ConsoleQuery query)
{
    consoleQuery_ = query != nullptr ? query : &Environment::CurrentSessionHasConsoleAccess;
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

void ServiceProxy::ProtocolDisposedRoutine()
{
    QSharedPointer<ServiceProxy> link;
    {
        CriticalSectionLock guard(SyncRoot);
        if (instance_.data() == this)
            link.swap(instance_);
    }
    PostServiceStopped();
    if (link)
        LOG_INFO("ServiceProxy: Disconnected from the service");
}

void ServiceProxy::SetServiceStopped()
{
    if (!Private::BeginHandler("SetServiceStopped"))
        return;
    LOG_INFO("ServiceProxy::SetServiceStopped()");
    Private::WriteAppStates(Network::APP_STATE_ServiceStopped);
}

void ServiceProxy::SetApplicationCorrupted()
{
    if (!Private::BeginHandler("SetApplicationCorrupted"))
        return;
    LOG_INFO("ServiceProxy::SetApplicationCorrupted()");
    Private::WriteAppStates(Network::APP_STATE_ApplicationCorrupted);
}

QStringList const& ServiceProxy::GetIncomingCallNames()
{
#define ZORV_CALL_NAME(member) #member,
    static QStringList const names{ZORV_SERVICE_CALLS(ZORV_CALL_NAME)};
#undef ZORV_CALL_NAME
    return names;
}

void ServiceProxy::InitCallbacks()
{
    System::SynchronizeInvoke* gui = Private::GuiInvoker();
    if (gui == nullptr)
    {
        // The handlers may only run on the GUI thread: without its queue the calls are refused.
        LOG_ERROR("ServiceProxy: no GUI invoker, the service's calls are not taken");
        return;
    }
    ServiceProxy* handlers = &Handlers();
#define ZORV_REGISTER_CALL(member) RegisterCallback<&ServiceProxy::member>(#member, handlers, gui);
    ZORV_SERVICE_CALLS(ZORV_REGISTER_CALL)
#undef ZORV_REGISTER_CALL
}

} // namespace Communication
} // namespace Zorv
