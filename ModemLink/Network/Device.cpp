#include "ModemLink/Network/Device.h"

#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "Basis/System/Type.h"

#include <QMutex>
#include <QMutexLocker>

namespace Zorv {
namespace Network {

using System::CriticalSectionLock;

namespace {

// Written by the service's worker, read by the device workers: each sees a whole value.
QMutex contentDirLock;
QString contentDir;

} // namespace

Device::Device(DeviceManager* owner)
    : owner_(owner),
      started_(false),
      deviceState_(DEVICE_STATE_Absent),
      currentConnectionId_(0),
      firmwareUpdateAvailable_(false),
      aboutToSleep_(false),
      wimaxDeviceIndex_(0)
{
}

Device::~Device() = default;

QString Device::GetShortClassName() const
{
    return System::Type::GetShortName(typeid(*this));
}

void Device::WarnNotSupported(char const* operation) const
{
    LOG_WARN(GetShortClassName() << "::" << operation << " called for the device that does not support it");
}

void Device::Initialize()
{
}

void Device::Deinitialize()
{
    if (IsInitialized() && !workerQueue_.isNull())
        workerQueue_->Dispose(false);
}

void Device::Start()
{
    if (!IsInitialized())
        return;
    // A second start keeps the running worker rather than leaking a thread.
    if (!workerQueue_.isNull())
        return;
    workerQueue_.reset(new System::SingleThreadSynchronizeInvoke(GetShortClassName() + "::Invoker"));
}

bool Device::IsStarted() const
{
    if (!IsInitialized())
        return false;
    CriticalSectionLock guard(lock_);
    return started_;
}

void Device::SetStarted(bool started)
{
    CriticalSectionLock guard(lock_);
    started_ = started;
}

DEVICE_STATE Device::GetDeviceState() const
{
    CriticalSectionLock guard(lock_);
    return deviceState_;
}

void Device::SetDeviceState(DEVICE_STATE state)
{
    CriticalSectionLock guard(lock_);
    deviceState_ = state;
}

void Device::UpdateDeviceState(DEVICE_STATE state)
{
    {
        CriticalSectionLock guard(lock_);
        if (deviceState_ == state)
            return;
        SetDeviceState(state);
    }
    OnDeviceStateChanged(GetDeviceState());
}

void Device::RefreshDeviceState()
{
    if (workerQueue_.isNull())
        return;
    Device* self = this;
    workerQueue_->InvokeNowOrSync(System::Delegate<void()>(self, &Device::Invoker_RefreshDeviceState));
}

void Device::Invoker_RefreshDeviceState()
{
    OnDeviceStateChanged(Invoker_RetrieveDeviceState());
}

DeviceInfo Device::GetDeviceInfo() const
{
    CriticalSectionLock guard(lock_);
    return deviceInfo_;
}

QString Device::GetDeviceId() const
{
    return GetDeviceInfo().GetDeviceId();
}

void Device::SetDeviceInfo(DeviceInfo const& info)
{
    {
        CriticalSectionLock guard(lock_);
        deviceInfo_ = info;
    }
    // Always queued, so subscribers read the new description after this returns.
    if (workerQueue_.isNull())
    {
        OnDeviceInfoChanged();
    }
    else
    {
        Device* self = this;
        workerQueue_->InvokeEntry(new System::SynchronizeInvoke::ThreadMethodEntryT0<void>(
            System::SynchronizeInvoke::Asynchronous, System::Delegate<void()>(self, &Device::OnDeviceInfoChanged)));
    }
    NETWORK_TECHNOLOGIES const technologies = info.supportedNetworkTechnologies;
    if (technologies == 0)
        return;
    QString const name = GetShortClassName();
    LOG_INFO(name << ": Driver version: " << info.driverVersion);
    LOG_INFO(name << ": Model name: " << info.modelName);
    LOG_INFO(name << ": Firmware version: " << info.firmwareVersion);
    if (technologies & NETWORK_TECHNOLOGY_Wimax)
        LOG_INFO(name << ": MAC address: " << info.macAddress);
    if (technologies & (NETWORK_TECHNOLOGY_Lte | NETWORK_TECHNOLOGY_2g | NETWORK_TECHNOLOGY_3g))
    {
        LOG_INFO(name << ": IMEI: " << info.imei);
        LOG_INFO(name << ": ICCID: " << info.iccid);
        LOG_INFO(name << ": IMSI: " << info.imsi);
    }
}

unsigned int Device::GetCurrentConnectionId() const
{
    CriticalSectionLock guard(lock_);
    return currentConnectionId_;
}

void Device::SetCurrentConnectionId(unsigned int id)
{
    CriticalSectionLock guard(lock_);
    currentConnectionId_ = id;
}

NetworkProfile Device::GetNetworkProfile() const
{
    CriticalSectionLock guard(lock_);
    return networkProfile_;
}

void Device::SetNetworkProfile(NetworkProfile const& profile)
{
    bool changed;
    {
        CriticalSectionLock guard(lock_);
        changed = !(networkProfile_ == profile);
        networkProfile_ = profile;
    }
    if (changed)
        UpdateNetworkProfile();
}

QSet<int> Device::GetPreferredWimaxNetworkIds() const
{
    CriticalSectionLock guard(lock_);
    return preferredWimaxNetworkIds_;
}

void Device::SetPreferredWimaxNetworkIds(QSet<int> const& ids)
{
    CriticalSectionLock guard(lock_);
    preferredWimaxNetworkIds_ = ids;
}

QSet<int> Device::GetIgnoredWimaxNetworkIds() const
{
    CriticalSectionLock guard(lock_);
    return ignoredWimaxNetworkIds_;
}

void Device::SetIgnoredWimaxNetworkIds(QSet<int> const& ids)
{
    CriticalSectionLock guard(lock_);
    ignoredWimaxNetworkIds_ = ids;
}

unsigned char Device::GetWimaxDeviceIndex() const
{
    CriticalSectionLock guard(lock_);
    return wimaxDeviceIndex_;
}

void Device::SetWimaxDeviceIndex(unsigned char index)
{
    CriticalSectionLock guard(lock_);
    wimaxDeviceIndex_ = index;
}

bool Device::IsAboutToSleep() const
{
    CriticalSectionLock guard(lock_);
    return aboutToSleep_;
}

void Device::ClearIsAboutToSleepFlag()
{
    CriticalSectionLock guard(lock_);
    aboutToSleep_ = false;
}

void Device::ProcessWakeup(unsigned int)
{
    ClearIsAboutToSleepFlag();
    Refresh(true);
}

void Device::ProcessSleep()
{
    {
        CriticalSectionLock guard(lock_);
        aboutToSleep_ = true;
    }
    TryClose();
}

void Device::SetContentDir(QString const& directory)
{
    QMutexLocker guard(&contentDirLock);
    contentDir = directory;
}

QString Device::GetContentDir()
{
    QMutexLocker guard(&contentDirLock);
    return contentDir;
}

System::TimeSpan Device::RetrieveWaitAutoconnectDelay()
{
    return System::TimeSpan(60 + System::Environment::GetRandomNumber(-10, 10));
}

// Defaults of the operations a device kind overrides only when it supports them.

void Device::UpdateNetworkStatisticsSignal(NetworkStatistics&)
{
}

void Device::UpdateNetworkStatisticsTraffic(NetworkStatistics&)
{
}

void Device::UpdateNetworkStatisticsConnectionMode(NetworkStatistics&)
{
}

void Device::UpdateNetworkStatisticsPasswordProtectionMode(NetworkStatistics&)
{
}

void Device::UpdateNetworkStatisticsPasswordsTriesRemained(NetworkStatistics&)
{
}

void Device::UpdateNetworkStatisticsNetworkName(NetworkStatistics&)
{
}

bool Device::IsGoodSignalForRelaxation(int signalQuality, int signalStrength) const
{
    return signalQuality > 9 && signalStrength > -90;
}

bool Device::IsReadyToConnectSupported() const
{
    return false;
}

bool Device::IsManualScanSupported() const
{
    return false;
}

bool Device::IsTurnOffSupported() const
{
    return true;
}

bool Device::IsLedSupported() const
{
    return false;
}

bool Device::IsExternalFirmwareUpdateSupported() const
{
    return false;
}

bool Device::Is3gppFeaturesSupported() const
{
    return false;
}

bool Device::IsMultipleAdaptersSupported() const
{
    return false;
}

void Device::SetLedMode(bool)
{
}

void Device::SetSupplicantLogEnabled(bool)
{
}

void Device::SetPollingLogEnabled(bool)
{
}

void Device::EnableDeviceModel(DEVICE_MODEL)
{
}

QStringList Device::GetAvailableNetworks() const
{
    return QStringList();
}

QString Device::GetExternalConnectionProfileName(QString const&, QString const&)
{
    WarnNotSupported("GetExternalConnectionProfileName");
    return QString();
}

QString Device::GetExternalConnectionAdapterId() const
{
    WarnNotSupported("GetExternalConnectionAdapterId");
    return QString();
}

QString Device::GetDeviceName() const
{
    return QString();
}

void Device::ProcessGlobalDeviceInserted(QString const&)
{
}

void Device::ProcessGlobalDeviceRemoved(QString const&)
{
}

void Device::ProcessGlobalIpAddressChanged()
{
}

bool Device::IsThresholdLimitationSupported() const
{
    return false;
}

void Device::SetConnectionModePreference(DEVICE_CONNECTION_MODE_PREFERENCE)
{
    WarnNotSupported("SetConnectionModePreference");
}

void Device::EnterPassword(QString const&)
{
    WarnNotSupported("EnterPassword");
}

void Device::ResetPassword(QString const&, QString const&)
{
    WarnNotSupported("ResetPassword");
}

void Device::ChangePassword(QString const&, QString const&)
{
    WarnNotSupported("ChangePassword");
}

void Device::EnablePassword(QString const&)
{
    WarnNotSupported("EnablePassword");
}

void Device::DisablePassword(QString const&)
{
    WarnNotSupported("DisablePassword");
}

void Device::EnterCardUnlockCode(QString const&)
{
    WarnNotSupported("EnterCardUnlockCode");
}

QStringList Device::GetSupportedDevicePaths()
{
    return QStringList();
}

QString Device::GetExclusivityId() const
{
    return QString();
}

bool Device::CheckExclusivity(QString const&, QString const&) const
{
    return false;
}

void Device::SetConnectionModePreferenceSettings(bool, bool)
{
}

void Device::SetPreferredAdapterId(QString const&)
{
    WarnNotSupported("SetPreferredAdapterId");
}

bool Device::StartNetworkListRetrieval()
{
    return false;
}

bool Device::StartNetworkSelection(unsigned int)
{
    return false;
}

void Device::SetAutoNetworkSelection()
{
}

void Device::UpdateNetworkProfile()
{
}

} // namespace Network
} // namespace Zorv
