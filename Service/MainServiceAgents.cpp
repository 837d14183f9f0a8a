// What the main service tells its agents: the state push to a new agent and
// the store changes, and the device messages that go into the message store.
#include "Service/MainService.h"
#include "Service/MainServiceQueue.h"

#include "Basis/Network/MessageKind.h"
#include "Basis/System/EventSubscription.h"
#include "Basis/System/Logger.h"
#include "Basis/System/LoggerText.h"
#include "Basis/System/Type.h"
#include "ModemLink/Network/Device.h"
#include "ModemLink/Network/DeviceManager.h"
#include "ModemLink/Network/MessageManager.h"
#include "ModemLink/Network/NetworkProfileManager.h"
#include "Service/Communication/AgentProxy.h"
#include "Service/Facilities/BalanceManager.h"
#include "Service/ServiceContent.h"
#include "Service/ServiceFacade.h"
#include "Service/ServiceSettings.h"

namespace Zorv {

using Communication::AgentProxy;
using MainServiceDetail::Wire;
using Network::DEVICE_KIND;

namespace {

QString MessageText(QSharedPointer<Network::Message> const& message)
{
    return ", messageId = " + System::CutForLog(message->GetMessageId()) +
           ", kind = " + Network::MESSAGE_KIND_ToString(message->GetKind());
}

QString ProfileStoreFile()
{
    return MainService::GetStoreFile(MainService::NETWORK_PROFILE_MANAGER_DATA_FILENAME);
}

} // namespace

void MainService::InitializeGUI(AgentProxy const* agent)
{
    Network::DeviceManager* devices = ServiceFacade::GetDeviceManager();
    Network::Device* main = devices->GetCurrentMainDevice();
    Network::Device* wifi = devices->GetCurrentWifiDevice();
    Network::Device* fixed = devices->GetCurrentFixedDevice();
    AgentProxy::NotifyListed(agent, "SetDeviceName", main->GetDeviceName());
    AgentProxy::NotifyListed(agent, "SetDeviceCapabilities", main->IsReadyToConnectSupported(),
                             main->IsManualScanSupported(), main->IsLedSupported(), main->IsTurnOffSupported(),
                             wifi->IsTurnOffSupported(), fixed->IsTurnOffSupported());
    AgentProxy::NotifyListed(agent, "SetSettings", ServiceSettings::IsAutoConnect(), ServiceSettings::IsLedTurnedOn(),
                             ServiceSettings::IsSilentUpdate(), ServiceSettings::IsPreferWifi());
    AgentProxy::NotifyListed(agent, "SetInstallationIds", ServiceSettings::GetMachineId(),
                             ServiceSettings::GetInstallationId());
    AgentProxy::NotifyListed(agent, "SetDeviceInfoMain", Wire(main->GetDeviceInfo()));
    AgentProxy::NotifyListed(agent, "SetDeviceInfoWifi", Wire(wifi->GetDeviceInfo()));
    AgentProxy::NotifyListed(agent, "SetDeviceInfoFixed", Wire(fixed->GetDeviceInfo()));
    Facilities::BalanceManager* balance = ServiceFacade::GetBalanceManager();
    AgentProxy::NotifyListed(agent, "SetBalance", balance->GetCachedBalance(), balance->GetCachedBalanceTime());
    QString const imsi = main->GetDeviceInfo().imsi;
    if (!imsi.isEmpty())
        AgentProxy::NotifyListed(agent, "SetPhoneNumber", ServiceSettings::GetPhoneNumber(imsi));
    {
        // One consistent picture of the links.
        System::CriticalSectionLock guard(lock_);
        AgentProxy::NotifyListed(agent, "SetConnectedTime", connectedTime_);
        AgentProxy::NotifyListed(agent, "SetWifiConnectedTime", wifiConnectedTime_);
        AgentProxy::NotifyListed(agent, "SetFixedConnectedTime", fixedConnectedTime_);
        AgentProxy::NotifyListed(agent, "SetNetworkStatisticsMain", Wire(mainStatistics));
        AgentProxy::NotifyListed(agent, "SetNetworkStatisticsWifi", Wire(wifiStatistics));
        AgentProxy::NotifyListed(agent, "SetNetworkStatisticsFixed", Wire(fixedStatistics));
        AgentProxy::NotifyListed(agent, "SetTimeToStartConnecting", timeToStartConnecting_);
        AgentProxy::NotifyListed(agent, "SetWifiState", wifiState_);
        AgentProxy::NotifyListed(agent, "SetFixedState", fixedState_);
    }
    AgentProxy::NotifyListed(agent, "UpdateNetworkMessages", ServiceFacade::GetMessageManager()->GetMessages());
    Network::NetworkProfileManager* profiles = ServiceFacade::GetNetworkProfileManager();
    AgentProxy::NotifyListed(agent, "NotifyNetworkProfileListUpdated", profiles->GetAllProfiles());
    AgentProxy::NotifyListed(agent, "NotifyNetworkProfileActivated", profiles->GetActiveProfileId());
    AgentProxy::NotifyListed(agent, "SetState", GetShownState());
    AgentProxy::NotifyListed(agent, "SetSupportedDevicePaths", devices->GetSupportedDevicePaths());
}

void MainService::SubscribeManagerEvents()
{
    ConnectManagerEvents(true);
}

void MainService::UnsubscribeManagerEvents()
{
    ConnectManagerEvents(false);
}

void MainService::ConnectManagerEvents(bool subscribe)
{
    auto connect = [this, subscribe](auto& event, auto member) {
        System::ConnectMember(event, this, member, subscribe);
    };
    Network::MessageManager* messages = ServiceFacade::GetMessageManager();
    Network::NetworkProfileManager* profiles = ServiceFacade::GetNetworkProfileManager();
    Network::DeviceManager* devices = ServiceFacade::GetDeviceManager();
    connect(messages->MessageAdded, &MainService::MessageManager_MessageAdded);
    connect(messages->MessageUpdated, &MainService::MessageManager_MessageUpdated);
    connect(messages->MessageRemoved, &MainService::MessageManager_MessageRemoved);
    connect(messages->DeletedMessagesCacheUpdated, &MainService::MessageManager_DeletedMessagesCacheUpdated);
    connect(profiles->ProfileListUpdated, &MainService::NetworkProfileManager_ProfileListUpdated);
    connect(profiles->ActiveProfileUpdated, &MainService::NetworkProfileManager_ActiveProfileUpdated);
    connect(devices->CurrentMainDeviceChanged, &MainService::DeviceManager_CurrentMainDeviceChanged);
    connect(devices->DeviceStateChanged, &MainService::DeviceManager_DeviceStateChanged);
    connect(devices->ScanningSucceeded, &MainService::DeviceManager_ScanningSucceeded);
    connect(devices->ScanningFailed, &MainService::DeviceManager_ScanningFailed);
    connect(devices->ConnectionFailed, &MainService::DeviceManager_ConnectionFailed);
    connect(devices->IpAddressChanged, &MainService::DeviceManager_IpAddressChanged);
    connect(devices->BatteryStatusChanged, &MainService::DeviceManager_BatteryStatusChanged);
    connect(devices->MessageReceived, &MainService::DeviceManager_MessageReceived);
    connect(devices->MessageSendingStarted, &MainService::DeviceManager_MessageSendingStarted);
    connect(devices->MessageSendingSucceeded, &MainService::DeviceManager_MessageSendingSucceeded);
    connect(devices->MessageSendingFailed, &MainService::DeviceManager_MessageSendingFailed);
    connect(devices->DeviceInfoChanged, &MainService::DeviceManager_DeviceInfoChanged);
    connect(devices->CurrentWifiDeviceChanged, &MainService::DeviceManager_CurrentWifiDeviceChanged);
    connect(devices->CurrentFixedDeviceChanged, &MainService::DeviceManager_CurrentFixedDeviceChanged);
    connect(devices->EnterPasswordCompleted, &MainService::DeviceManager_EnterPasswordCompleted);
    connect(devices->ResetPasswordCompleted, &MainService::DeviceManager_ResetPasswordCompleted);
    connect(devices->ChangePasswordCompleted, &MainService::DeviceManager_ChangePasswordCompleted);
    connect(devices->EnablePasswordCompleted, &MainService::DeviceManager_EnablePasswordCompleted);
    connect(devices->DisablePasswordCompleted, &MainService::DeviceManager_DisablePasswordCompleted);
    connect(devices->EnterCardUnlockCodeCompleted, &MainService::DeviceManager_EnterCardUnlockCodeCompleted);
    connect(devices->ConnectionModePreferenceChangeCompleted,
            &MainService::DeviceManager_ConnectionModePreferenceChangeCompleted);
    connect(devices->NetworkListRetrievalCompleted, &MainService::DeviceManager_NetworkListRetrievalCompleted);
    connect(devices->NetworkSelectionCompleted, &MainService::DeviceManager_NetworkSelectionCompleted);
    connect(devices->DeviceMessageCacheInitialized, &MainService::DeviceManager_DeviceMessageCacheInitialized);
    connect(devices->MessageDeletedFromCache, &MainService::DeviceManager_MessageDeletedFromCache);
}

void MainService::MessageManager_MessageAdded(MessagePtr message)
{
    AgentProxy::NotifyAll("ProcessNetworkMessageAdded", message);
    // On the store's own thread: its folder is one agents list, where another
    // user can keep a create waiting, and no agent's call may wait for it.
    ServiceFacade::GetMessageManager()->SaveSoon();
}

void MainService::MessageManager_MessageUpdated(MessagePtr message)
{
    AgentProxy::NotifyAll("ProcessNetworkMessageUpdated", message);
    ServiceFacade::GetMessageManager()->SaveSoon();
}

void MainService::MessageManager_MessageRemoved(MessagePtr message)
{
    AgentProxy::NotifyAll("ProcessNetworkMessageRemoved", message->GetMessageId());
    // An agent removes many messages one call each: one save takes them all.
    ServiceFacade::GetMessageManager()->SaveSoon();
}

// The device deletes only the messages it holds; the others wait for their device.
void MainService::MessageManager_DeletedMessagesCacheUpdated(QList<MessagePtr> messages)
{
    LOG_INFO("MainService::MessageManager_DeletedMessagesCacheUpdated(message count = " << messages.size() << ")");
    for (MessagePtr const& message : messages)
    {
        if (Network::Device* main = ServiceFacade::GetDeviceManager()->GetCurrentMainDevice())
            main->DeleteMessageFromCache(message);
    }
}

void MainService::NetworkProfileManager_ProfileListUpdated()
{
    Network::NetworkProfileManager* profiles = ServiceFacade::GetNetworkProfileManager();
    for (QSharedPointer<AgentProxy> const& agent : AgentProxy::CopyInstances())
        agent->InvokeAsync("NotifyNetworkProfileListUpdated", profiles->GetAllProfiles());
    // On the manager's own thread, as the message store's saves.
    profiles->SaveSoon(ProfileStoreFile());
    if (Network::Device* main = ServiceFacade::GetDeviceManager()->GetCurrentMainDevice())
        main->SetNetworkProfile(profiles->GetProfile(profiles->GetActiveProfileId()));
}

void MainService::NetworkProfileManager_ActiveProfileUpdated()
{
    Network::NetworkProfileManager* profiles = ServiceFacade::GetNetworkProfileManager();
    QString const id = profiles->GetActiveProfileId();
    AgentProxy::NotifyAll("NotifyNetworkProfileActivated", id);
    if (Network::Device* main = ServiceFacade::GetDeviceManager()->GetCurrentMainDevice())
        main->SetNetworkProfile(profiles->GetProfile(id));
    profiles->SaveSoon(ProfileStoreFile());
}

void MainService::NotifyContentUpdated(QString newContentPath, QStringList itemIds)
{
    content_->NotifyContentUpdated(newContentPath, itemIds);
}

void MainService::ServiceContent_ContentUpdated(QString const& newContentPath, QStringList const& itemIds)
{
    AgentProxy::NotifyAll("NotifyContentUpdated", newContentPath, itemIds);
}

void MainService::DeviceManager_MessageReceived(DEVICE_KIND kind, MessagePtr message)
{
    LOG_DEVICE_EVENT("DeviceManager_MessageReceived", kind, MessageText(message));
    ServiceFacade::GetMessageManager()->AddMessage(message);
    // The device may delete its copy once this returns: the message is on disk
    // first. The wait is the device's own thread's, never an agent's call's.
    ServiceFacade::GetMessageManager()->WaitForQueuedSave();
}

void MainService::DeviceManager_MessageSendingStarted(DEVICE_KIND kind, MessagePtr message)
{
    LOG_DEVICE_EVENT("DeviceManager_MessageSendingStarted", kind, MessageText(message));
    ServiceFacade::GetMessageManager()->AddMessage(message);
}

void MainService::DeviceManager_MessageSendingSucceeded(DEVICE_KIND kind, QString messageId, int messageNumber)
{
    LOG_DEVICE_EVENT("DeviceManager_MessageSendingSucceeded", kind,
                     ", messageId = " << System::CutForLog(messageId) << ", messageNumber = " << messageNumber);
    ServiceFacade::GetMessageManager()->ProcessMessageSendingSucceeded(messageId, messageNumber);
}

void MainService::DeviceManager_MessageSendingFailed(DEVICE_KIND kind, QString messageId, int errorCode)
{
    LOG_DEVICE_EVENT("DeviceManager_MessageSendingFailed", kind,
                     ", messageId = " << System::CutForLog(messageId) << ", errorCode = " << errorCode);
    ServiceFacade::GetMessageManager()->ProcessMessageSendingFailed(messageId, errorCode);
}

void MainService::DeviceManager_DeviceMessageCacheInitialized(DEVICE_KIND kind, QList<MessagePtr> messages)
{
    LOG_DEVICE_EVENT("DeviceManager_DeviceMessageCacheInitialized", kind,
                     ", number of messages = " << messages.size());
    ServiceFacade::GetMessageManager()->ProcessDeviceMessageCacheInitialized(messages);
}

void MainService::DeviceManager_MessageDeletedFromCache(DEVICE_KIND kind, MessagePtr message)
{
    LOG_DEVICE_EVENT("DeviceManager_MessageDeletedFromCache", kind, MessageText(message));
    ServiceFacade::GetMessageManager()->ProcessMessageDeletedFromDeviceCache(message);
}

} // namespace Zorv
