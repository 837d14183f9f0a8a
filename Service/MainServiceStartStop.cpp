// The main service's start and stop routines.
#include "Service/MainService.h"

#include "Basis/Network/DeviceModel.h"
#include "Basis/Plugin/InterfaceProvider.h"
#include "Basis/Security/SecurityConfiguration.h"
#include "Basis/System/ContentDirectory.h"
#include "Basis/System/ContentItems.h"
#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "Basis/System/IO/StaleTemporaryFiles.h"
#include "Basis/System/PlainTextProperties.h"
#include "Basis/System/ProductVersion.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/Type.h"
#include "ModemLink/Network/DeviceManager.h"
#include "ModemLink/Network/MessageManager.h"
#include "ModemLink/Network/NetworkProfileManager.h"
#include "ModemLink/Network/Private/Facilities/GsmUtils.h"
#include "Service/Communication/AgentProxy.h"
#include "Service/Communication/TroubleshooterProxy.h"
#include "Service/ConnectionTimings.h"
#include "Service/ContentStep.h"
#include "Service/Facilities/BalanceManager.h"
#include "Service/HeldStopWatch.h"
#include "Service/ServiceContent.h"
#include "Service/ServiceFacade.h"
#include "Service/ServiceSettings.h"
#include "Service/StoreMigration.h"
#include "Service/Statistics/ServiceStatisticsManager.h"
#include "Service/Update/Private/StagedContentDirectory.h"
#include "Service/Update/Private/UpdateHelper.h"
#include "Service/Update/UpdatesManager.h"

#include <QDir>
#include <openssl/crypto.h>

namespace Zorv {

using Network::DEVICE_MODEL;
using System::CriticalSectionLock;

namespace {

// Update items name the systems they are for.
char const* const OperatingSystemName = "LINUX";

// The stores of earlier versions lay in the data folder.
StoreMigration const& Migration()
{
    static StoreMigration const migration(System::RuntimePaths::GetGlobalDataDirectory(),
                                          System::RuntimePaths::GetServiceStoresDirectory());
    return migration;
}

} // namespace

void MainService::Invoker_OnStart()
{
    LOG_INFO("---------------------- Service started ----------------------");
    LOG_INFO("Velanta Internet version: " << ProductVersion::BUILD_TAG);
    // A kill in the middle of a write leaves its temporary file; none of ours is under way yet. Below the
    // download folder only transfers write, in place; the update queue's clean-up bounds its walk there.
    // The usage folders hold none of ours, and what lies in a folder others may list goes with the content
    // work: another user can keep a call on such a folder waiting, which nothing before the pipes may meet.
    QStringList listable;
    System::IO::RemoveStaleTemporaryFiles(System::RuntimePaths::GetGlobalDataDirectory(),
                                          {QDir::cleanPath(Update::Private::UpdateHelper::GetDownloadUpdatePath())},
                                          {QDir::cleanPath(System::ContentDirectory::GetUsageRoot())}, &listable);
    // Before the first step that takes it, and before the listeners open.
    ServiceContent::MakeContentLock();
    HeldStopWatch::Start(System::RuntimePaths::GetLockPath(ServiceContent::CONTENT_LOCK_NAME),
                         {System::RuntimePaths::GetPipePath(Communication::AgentProxy::PIPE_NAME),
                          System::RuntimePaths::GetPipePath(Communication::TroubleshooterProxy::PIPE_NAME)},
                         {System::ContentDirectory::GetUsageRoot(), ServiceSettings::GetInstallLocation() + "Content",
                          Update::Private::StagedContentDirectory::StagingPathFor(
                              ServiceSettings::GetInstallLocation() + "Content")});
    bool oldStoresLeft = false;
    {
        // Once, before anything reads the stores; the data folder is one others may list.
        ContentStep const step("copying the stores from the data folder");
        oldStoresLeft = Migration().CopyOnce();
    }
    ServiceSettings::InitializeSettings();
    ServiceFacade::Initialize();
    content_ = std::make_unique<ServiceContent>(lock_, *invoker_);
    content_->ContentUpdated.Add(
        decltype(content_->ContentUpdated)::Handler(this, &MainService::ServiceContent_ContentUpdated));
    content_->ChooseContent();
    ServiceFacade::InitializeManagers();
    QString const contentDir = content_->GetServiceContentDir();
    Network::DeviceManager::SetContentDir(contentDir);
    LoadInstallationFiles(contentDir);
    SubscribeManagerEvents();
    ServiceContent* const content = content_.get();
    ServiceFacade::GetUpdatesManager()->Start([content, listable, oldStoresLeft] {
        content->MarkContentInUse();
        {
            ContentStep const step("removing the stale temporary files of folders others may list");
            System::IO::RemoveTemporaryFiles(listable);
        }
        if (oldStoresLeft)
        {
            ContentStep const step("removing the stores' old files from the data folder");
            Migration().RemoveOldFiles();
        }
    });
    SetTargetingParameters();
    ServiceFacade::GetBalanceManager()->Start();
    Network::DeviceManager* const devices = ServiceFacade::GetDeviceManager();
    devices->Start();
    devices->UpdateLedModeSettings(ServiceSettings::IsLedTurnedOn());
    CreateTimers();
    RestoreTrafficTotals();
    invoker_->StartTimer(invoker_->CreateTimer(),
                         System::Delegate<void()>(this, &MainService::Invoker_UpdateNetworkStatisticsTimerRoutine),
                         ConnectionTimings::Get().statisticsUpdate, false);
    Communication::AgentProxy::StartListening();
    Communication::TroubleshooterProxy::StartListening();
    if (Communication::AgentProxy::IsListening() && Communication::TroubleshooterProxy::IsListening())
        LOG_INFO("MainService: The agent and troubleshooter pipes listen");
    else
        LOG_ERROR("MainService: A pipe does not listen: no agent or troubleshooter reaches the service on it");
    // The start's clean-up delays no pipe either way.
    ServiceFacade::GetUpdatesManager()->ListenersOpened();
    ServiceFacade::GetStatisticsManager()->Start();
    Communication::AgentProxy::NotifyAll("SetSupportedDevicePaths", devices->GetSupportedDevicePaths());
    SetDeviceLastPlugConstraints();
}

void MainService::LoadInstallationFiles(QString const& contentDir)
{
    QString const networkConfigFolder = contentDir + "/" + System::ContentItems::NETWORK_CONFIG;
    QString const networkConfig = networkConfigFolder + "/";
    if (auto* security = Plugin::InterfaceProvider::GetInterface<Security::SecurityConfiguration>())
    {
        CriticalSectionLock guard(*security);
        if (security->IsSecurityEnabled())
            security->GetFileSystemConfiguration().RegisterVerifiableDirectory(networkConfigFolder);
    }
    Network::Private::Facilities::GsmUtils::LoadNetworkNames(networkConfig + "networks.xml");
    ServiceFacade::GetMessageManager()->Load(GetStoreFile(MESSAGE_MANAGER_DATA_FILENAME));
    ServiceFacade::GetNetworkProfileManager()->Load(networkConfig + "profiles.xml",
                                                    GetStoreFile(NETWORK_PROFILE_MANAGER_DATA_FILENAME));
    ServiceFacade::GetBalanceManager()->LoadCommandConfigs(networkConfig +
                                                           System::ContentItems::NETWORK_CONFIG_COMMANDS);
}

void MainService::SetTargetingParameters()
{
    System::PlainTextProperties parameters;
    parameters.Merge("os_version", System::Environment::GetOperatingSystemVersion().ToString());
    parameters.Merge("os_name", OperatingSystemName);
    parameters.Merge("os_bitness", System::Environment::Is64BitOperatingSystem ? "64" : "32");
    parameters.Merge("product_version", PRODUCT_VERSION);
    for (char const* cached : {"cached_imsi", "cached_imei", "cached_iccid", "cached_mac"})
        parameters.Merge(cached, ServiceSettings::GetCachedTargetingParameter(cached));
    ServiceFacade::GetUpdatesManager()->SetTargetingParameters(parameters);
}

// The connection control starts them.
void MainService::CreateTimers()
{
    connectionFailTimerId_ = invoker_->CreateTimer();
    waitAutoconnectTimerId_ = invoker_->CreateTimer();
    downloadSignalThresholdsTimerId_ = invoker_->CreateTimer();
    turnOnMainDeviceTimerId_ = invoker_->CreateTimer();
    connectingLimitTimerId_ = invoker_->CreateTimer();
}

void MainService::LoadMainTrafficTotals()
{
    mainStatistics.SetTotalBytes(
        ServiceSettings::GetTotalBytesReceivedToday(), ServiceSettings::GetTotalBytesSentToday(),
        ServiceSettings::GetTotalBytesReceivedThisMonth(), ServiceSettings::GetTotalBytesSentThisMonth(),
        ServiceSettings::GetTotalBytesReceivedThisYear(), ServiceSettings::GetTotalBytesSentThisYear());
}

void MainService::LoadWifiTrafficTotals()
{
    wifiStatistics.SetTotalBytes(
        ServiceSettings::GetWifiTotalBytesReceivedToday(), ServiceSettings::GetWifiTotalBytesSentToday(),
        ServiceSettings::GetWifiTotalBytesReceivedThisMonth(), ServiceSettings::GetWifiTotalBytesSentThisMonth(),
        ServiceSettings::GetWifiTotalBytesReceivedThisYear(), ServiceSettings::GetWifiTotalBytesSentThisYear());
}

void MainService::LoadFixedTrafficTotals()
{
    fixedStatistics.SetTotalBytes(
        ServiceSettings::GetFixedTotalBytesReceivedToday(), ServiceSettings::GetFixedTotalBytesSentToday(),
        ServiceSettings::GetFixedTotalBytesReceivedThisMonth(), ServiceSettings::GetFixedTotalBytesSentThisMonth(),
        ServiceSettings::GetFixedTotalBytesReceivedThisYear(), ServiceSettings::GetFixedTotalBytesSentThisYear());
}

void MainService::RestoreTrafficTotals()
{
    LoadMainTrafficTotals();
    LoadWifiTrafficTotals();
    LoadFixedTrafficTotals();
    trafficLastUpdateTime_ = ServiceSettings::GetTrafficLastUpdateTime();
}

void MainService::SetDeviceLastPlugConstraints()
{
    for (int model = Network::DEVICE_MODEL_Unknown; model < Network::DEVICE_MODEL_Mbn; ++model)
    {
        QString const id = Network::DeviceModelHelper::GetDeviceModelId(static_cast<DEVICE_MODEL>(model));
        System::DateTime const plugged = ServiceSettings::GetDeviceLastPlugTime(id);
        if (!plugged.IsMinValue())
            SetLastPlugConstraint(id, plugged);
    }
}

void MainService::SetLastPlugConstraint(QString const& modelId, System::DateTime const& plugged)
{
    ServiceFacade::GetUpdatesManager()->TryUpdateConstraintConfigurationItem(
        ServiceFacade::CONSTRAINT_PREFIX_DEVICE_LAST_PLUG + modelId, QString("SecondsSinceLastPlugged_%0").arg(modelId),
        QSharedPointer<Update::Constraint>(new Update::SecondsTillNowConstraint(plugged, Update::ORDER_KIND_Less)));
}

void MainService::Invoker_OnStop()
{
    LOG_INFO(System::Type::GetShortName<MainService>() << "::Invoker_OnStop()");
    Communication::AgentProxy::NotifyAll("SetSupportedDevicePaths", QStringList());
    ServiceFacade::SetStopping(true);
    ServiceFacade::GetStatisticsManager()->Stop();
    Communication::TroubleshooterProxy::StopListening();
    Communication::AgentProxy::StopListening();
    Communication::AgentProxy::FinishProgramRuns();
    EndWifiJoins();
    UnsubscribeManagerEvents();
    // Before the first step a content step can hold: an end around it loses no counted traffic.
    WriteBackTrafficTotals();
    ServiceFacade::GetUpdatesManager()->Stop();
    ServiceFacade::GetBalanceManager()->Stop();
    // In the stores' own folder, where no other user's call can hold them.
    ServiceFacade::GetMessageManager()->WaitForQueuedSave();
    ServiceFacade::GetMessageManager()->Save();
    ServiceFacade::GetNetworkProfileManager()->WaitForQueuedSave();
    ServiceFacade::GetNetworkProfileManager()->Save(GetStoreFile(NETWORK_PROFILE_MANAGER_DATA_FILENAME));
    Invoker_StartDisconnecting();
    // The disconnect counts the last traffic; it is not lost with the devices.
    WriteBackTrafficTotals();
    ServiceFacade::GetDeviceManager()->Stop();
    ServiceFacade::Deinitialize();
    content_->Invoker_CleanContent();
    HeldStopWatch::End();
    // This thread ends while the process exits; OpenSSL's state of it (left by
    // the certificates) goes now rather than in a thread-exit handler that may
    // come too late.
    OPENSSL_thread_stop();
    invoker_->Dispose(false);
    LOG_INFO("---------------------- Service stopped ----------------------");
}

} // namespace Zorv
