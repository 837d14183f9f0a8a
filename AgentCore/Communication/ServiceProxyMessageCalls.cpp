// The service's calls about the message store, the balance, the profiles,
// the networks and content: "App.Properties", "App.Events" and the application.
#include "AgentCore/Communication/ServiceProxy.h"

#include "AgentCore/AgentApplication.h"
#include "AgentCore/Communication/ServiceProxyHandling.h"
#include "Basis/System/Logger.h"
#include "Basis/System/LoggerText.h"
#include "Basis/System/VariantConverter.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiPropertiesUnit.h"

namespace Zorv {
namespace Communication {

using GuiUnits::Executable;
using GuiUnits::GuiPropertiesUnit;
using namespace Private;

namespace {

using Messages = QVector<ServiceProxy::MessagePtr>;

QVariant MessageVariant(ServiceProxy::MessagePtr const& message)
{
    return System::VariantConverter<ServiceProxy::MessagePtr>::ToVariant(message);
}

Messages StoredMessages()
{
    return MessagesFromVariant(AppProperties()->GetPropertyVariant("NetworkMessages"));
}

void StoreMessages(Messages const& messages)
{
    AppProperties()->SetPropertyVariant("NetworkMessages", ToVariantList(messages));
}

// The first listed message with that id (exact text); absent entries never match.
int IndexOfMessage(Messages const& messages, QString const& id)
{
    for (int i = 0; i < messages.size(); ++i)
    {
        if (messages[i] && messages[i]->GetMessageId() == id)
            return i;
    }
    return -1;
}

// A single-message call must carry a message: an absent one changes nothing.
bool IsPresent(ServiceProxy::MessagePtr const& message, char const* call)
{
    if (message)
        return true;
    LOG_WARN("ServiceProxy::" << call << ": no message, ignored");
    return false;
}

} // namespace

void ServiceProxy::UpdateNetworkMessages(QVector<MessagePtr> messages)
{
    if (!BeginHandler("UpdateNetworkMessages"))
        return;
    QVariant const list = ToVariantList(messages);
    AppProperties()->SetPropertyVariant("NetworkMessages", list);
    Executable::ExecuteChildrenVariant("App.Events.NetworkMessagesUpdated", {list});
}

void ServiceProxy::ProcessNetworkMessageAdded(MessagePtr message)
{
    if (!BeginHandler("ProcessNetworkMessageAdded"))
        return;
    if (!IsPresent(message, "ProcessNetworkMessageAdded"))
        return;
    Messages messages = StoredMessages();
    messages.append(message);
    StoreMessages(messages);
    Executable::ExecuteChildrenVariant("App.Events.NetworkMessageAdded", {MessageVariant(message)});
}

void ServiceProxy::ProcessNetworkMessageUpdated(MessagePtr message)
{
    if (!BeginHandler("ProcessNetworkMessageUpdated"))
        return;
    if (!IsPresent(message, "ProcessNetworkMessageUpdated"))
        return;
    Messages messages = StoredMessages();
    int const index = IndexOfMessage(messages, message->GetMessageId());
    if (index >= 0)
        messages[index] = message;
    StoreMessages(messages);
    Executable::ExecuteChildrenVariant("App.Events.NetworkMessageUpdated", {MessageVariant(message)});
}

void ServiceProxy::ProcessNetworkMessageRemoved(QString messageId)
{
    if (!BeginHandler("ProcessNetworkMessageRemoved"))
        return;
    Messages messages = StoredMessages();
    int const index = IndexOfMessage(messages, messageId);
    if (index >= 0)
        messages.remove(index);
    StoreMessages(messages);
    Executable::ExecuteChildren("App.Events.NetworkMessageRemoved", messageId);
}

void ServiceProxy::SetBalance(QString balance, System::DateTime balanceTime)
{
    if (!BeginHandler("SetBalance"))
        return;
    // The subscriber's balance and number are personal: their lengths only.
    LOG_INFO("ServiceProxy::SetBalance(balance of " << balance.size() << " characters, balanceTime = "
                                                    << (balanceTime.IsMinValue() ? QString("none")
                                                                                  : balanceTime.Format(true, "%d.%m.%Y, %H:%M:%S"))
                                                    << ")");
    GuiPropertiesUnit& properties = *AppProperties();
    properties.SetProperty("Balance", balance);
    properties.SetProperty("BalanceUpdateTime", balanceTime);
}

void ServiceProxy::ProcessBalanceRequestFailed()
{
    if (!BeginHandler("ProcessBalanceRequestFailed"))
        return;
    LOG_INFO("ServiceProxy::ProcessBalanceRequestFailed()");
    Executable::ExecuteChildren("App.Events.BalanceRequestFailed");
}

void ServiceProxy::SetPhoneNumber(QString phoneNumber)
{
    if (!BeginHandler("SetPhoneNumber"))
        return;
    LOG_INFO("ServiceProxy::SetPhoneNumber(phone number of " << phoneNumber.size() << " characters)");
    AppProperties()->SetProperty("PhoneNumber", phoneNumber);
}

void ServiceProxy::SetSupportedDevicePaths(QStringList paths)
{
    if (!BeginHandler("SetSupportedDevicePaths"))
        return;
    if (AgentApplication* application = AgentApplication::getInstance())
        application->setSuppressAutorunDeviceList(paths);
}

void ServiceProxy::NotifyContentUpdated(QString contentPath, QStringList installedContentIds)
{
    if (!BeginHandler("NotifyContentUpdated"))
        return;
    LOG_INFO("ServiceProxy::NotifyContentUpdated(contentPath = " << contentPath << ", installedContentIds = "
                                                                 << installedContentIds.join("+") << ")");
    if (AgentApplication* application = AgentApplication::getInstance())
        application->notifyContentUpdated(contentPath, installedContentIds);
}

// The password goes to the subscribers, who hand it back to join the network; never to the log.
void ServiceProxy::ProcessPreferredWifiNetworkFound(QString networkName, QString password, QString profileName,
                                                    QString adapterId)
{
    if (!BeginHandler("ProcessPreferredWifiNetworkFound"))
        return;
    LOG_INFO("ServiceProxy::ProcessPreferredWifiNetworkFound(networkName = "
             << networkName << ", profileName = " << profileName << ", adapterGuid = " << adapterId << ")");
    Executable::ExecuteChildren("App.Events.PreferredWifiNetworkFoundRaised", networkName, password, profileName,
                                adapterId);
}

void ServiceProxy::ProcessAutomatic2g3gDisconnection()
{
    if (!BeginHandler("ProcessAutomatic2g3gDisconnection"))
        return;
    LOG_INFO("ServiceProxy::ProcessAutomatic2g3gDisconnection()");
    Executable::ExecuteChildren("App.Events.Automatic2g3gDisconnectionRaised");
}

void ServiceProxy::NotifyNetworkProfileListUpdated(QList<Network::NetworkProfile> profiles)
{
    if (!BeginHandler("NotifyNetworkProfileListUpdated"))
        return;
    LOG_INFO("ServiceProxy::NotifyNetworkProfileListUpdated(number of items = " << profiles.size() << ")");
    AppProperties()->SetPropertyVariant("NetworkProfiles", ToVariantList(profiles));
}

void ServiceProxy::NotifyNetworkProfileActivated(QString networkProfileId)
{
    if (!BeginHandler("NotifyNetworkProfileActivated"))
        return;
    LOG_INFO("ServiceProxy::NotifyNetworkProfileActivated(networkProfileId = " << System::CutForLog(networkProfileId)
                                                                               << ")");
    AppProperties()->SetProperty("CurrentNetworkProfileId", networkProfileId);
}

void ServiceProxy::ProcessNetworkSelectionCompleted(bool isSucceeded)
{
    if (!BeginHandler("ProcessNetworkSelectionCompleted"))
        return;
    LOG_INFO("ServiceProxy::ProcessNetworkSelectionCompleted(isSucceeded = " << BoolText(isSucceeded) << ")");
    Executable::ExecuteChildren(isSucceeded ? "App.Events.NetworkSelectionSucceeded"
                                            : "App.Events.NetworkSelectionFailed");
}

void ServiceProxy::ProcessNetworkListRetrievalCompleted(bool isSucceeded, QMap<unsigned int, QString> networks)
{
    if (!BeginHandler("ProcessNetworkListRetrievalCompleted"))
        return;
    LOG_INFO("ServiceProxy::ProcessNetworkListRetrievalCompleted(isSucceeded = "
             << BoolText(isSucceeded) << ", networks = " << QStringList(networks.values()).join(";") << ")");
    if (isSucceeded)
        Executable::ExecuteChildrenVariant("App.Events.NetworkListRetrievalSucceeded", {ToVariantMap(networks)});
    else
        Executable::ExecuteChildren("App.Events.NetworkListRetrievalFailed");
}

} // namespace Communication
} // namespace Zorv
