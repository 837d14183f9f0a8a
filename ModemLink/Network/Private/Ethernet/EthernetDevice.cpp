#include "ModemLink/Network/Private/Ethernet/EthernetDevice.h"

#include "Basis/Network/IpHelper.h"
#include "Basis/System/Logger.h"
#include "ModemLink/Network/DeviceManager.h"
#include "ModemLink/Network/Private/Ethernet/EthernetAdapters.h"

#include <QRegExp>

namespace Zorv {
namespace Network {
namespace Private {

using System::CriticalSectionLock;

char const* const EthernetDevice::TARGET_HOST = "8.8.8.8";
EthernetDevice* EthernetDevice::instance_ = nullptr;
System::CriticalSection EthernetDevice::singletonLock_;
std::atomic<int> EthernetDevice::secondMilliseconds_(1000);

namespace {

// Adapters whose user-defined names it finds are passed over in the first
// adapter's choice; empty, it finds every name, so the first adapter stays the choice.
QRegExp const REGEXP_ADAPTER_FILTER_WORDS(QString(), Qt::CaseInsensitive, QRegExp::RegExp);

// The first adapter by name whose user-defined name the filter passes, else the first.
QString FirstUnfilteredAdapter(QMap<QString, QString> const& adapters)
{
    QRegExp filter = REGEXP_ADAPTER_FILTER_WORDS;
    for (auto adapter = adapters.cbegin(); adapter != adapters.cend(); ++adapter)
    {
        if (filter.indexIn(adapter.value()) < 0)
            return adapter.key();
    }
    return adapters.firstKey();
}

// Installed as the library loads; whether the kind is registered is the service's choice.
[[maybe_unused]] bool const factoryInstalled = [] {
    EthernetDevice::InstallFactory();
    return true;
}();

} // namespace

void EthernetDevice::InstallFactory()
{
    DeviceManager::SetDeviceFactory(DEVICE_KIND_Ethernet,
                                    [](DeviceManager* manager) -> Device* { return CreateInstance(manager); });
}

EthernetDevice* EthernetDevice::CreateInstance(DeviceManager* owner)
{
    CriticalSectionLock guard(singletonLock_);
    if (instance_ == nullptr)
        instance_ = new EthernetDevice(owner);
    return instance_;
}

EthernetDevice::EthernetDevice(DeviceManager* owner) : Device(owner) {}

EthernetDevice::~EthernetDevice()
{
    // The polls read the members: the worker and its timer end before they go.
    Device::Deinitialize();
    CriticalSectionLock guard(singletonLock_);
    if (instance_ == this)
        instance_ = nullptr;
}

void EthernetDevice::SetSecondMilliseconds(int milliseconds)
{
    secondMilliseconds_ = milliseconds;
}

void EthernetDevice::Start()
{
    Device::Start();
    EthernetDevice* self = this;
    GetWorkerQueue()->InvokeNowOrSync(System::Delegate<void()>(self, &EthernetDevice::Invoker_Start));
}

void EthernetDevice::Invoker_Start()
{
    EthernetDevice* self = this;
    System::SynchronizeInvoke& worker = *GetWorkerQueue();
    worker.StartTimer(worker.CreateTimer(),
                      System::Delegate<void()>(self, &EthernetDevice::Invoker_PollingTimerRoutine),
                      POLLING_INTERVAL_SECONDS * secondMilliseconds_, false);
    SetStarted(true);
}

void EthernetDevice::Invoker_PollingTimerRoutine()
{
    Invoker_RetrieveDeviceState();
}

void EthernetDevice::Refresh(bool)
{
    if (GetWorkerQueue().isNull())
        return;
    EthernetDevice* self = this;
    GetWorkerQueue()->InvokeNowOrAsync(System::Delegate<void()>(self, &EthernetDevice::Invoker_Refresh));
}

void EthernetDevice::Invoker_Refresh()
{
    QMap<QString, QString> const adapters = EthernetAdapters::List();
    QString chosen;
    bool automatic = false;
    bool changed = false;
    QString current;
    {
        CriticalSectionLock guard(GetDeviceLock());
        DeviceInfo const info = GetDeviceInfo();
        current = info.currentAdapterId;
        if (adapters.contains(preferredAdapterId_))
        {
            chosen = preferredAdapterId_;
        }
        else if (!adapters.isEmpty())
        {
            QString const routed = NormalizeAdapterId(IpHelper::RetrieveAdapterIdForTargetHost(TARGET_HOST));
            // Names order as text: eth10 comes before eth2.
            chosen = adapters.contains(routed) ? routed : FirstUnfilteredAdapter(adapters);
            automatic = true;
        }
        changed = adapters != info.availableAdapters || chosen != current || automatic != info.isAdapterAutoSelected;
    }
    if (chosen.isEmpty() || chosen != current)
        TryClose();
    DeviceInfo info = GetDeviceInfo();
    info.availableAdapters = adapters;
    info.isAdapterAutoSelected = automatic;
    info.currentAdapterId = chosen;
    SetDeviceInfo(info);
    if (changed)
        OnDeviceInfoChanged();
    RefreshDeviceState();
}

bool EthernetDevice::TryClose()
{
    SetDeviceInfo(DeviceInfo());
    UpdateDeviceState(DEVICE_STATE_Absent);
    if (!GetWorkerQueue().isNull())
    {
        EthernetDevice* self = this;
        GetWorkerQueue()->InvokeNowOrSync(System::Delegate<void()>(self, &EthernetDevice::Invoker_Close));
    }
    return true;
}

QString EthernetDevice::GetCurrentAdapterId() const
{
    return GetDeviceInfo().currentAdapterId;
}

bool EthernetDevice::HasCurrentAdapter() const
{
    return !GetCurrentAdapterId().isEmpty();
}

DEVICE_STATE EthernetDevice::DecideState(QString const& adapterId) const
{
    if (!IpHelper::RetrieveConnectionStatusByAdapterId(adapterId))
        return DEVICE_STATE_Scanning;
    return IsGoodIpAddress(IpHelper::RetrieveIpAddressByAdapterId(adapterId)) ? DEVICE_STATE_Connected
                                                                              : DEVICE_STATE_ObtainingIp;
}

DEVICE_STATE EthernetDevice::Invoker_RetrieveDeviceState()
{
    QString const adapterId = GetCurrentAdapterId();
    DEVICE_STATE const previous = GetDeviceState();
    if (adapterId.isEmpty())
        return previous;
    DEVICE_STATE const state = DecideState(adapterId);
    if (!DeviceStateHelper::IsDeviceInitialized(previous) ||
        (DeviceStateHelper::IsDeviceOff(previous) && !DeviceStateHelper::IsDeviceOff(state)))
        InitializeAttachedDevice();
    UpdateDeviceState(state);
    return GetDeviceState();
}

void EthernetDevice::InitializeAttachedDevice()
{
    // The description keeps the adapters, the current one and how it was chosen.
    DeviceInfo info = GetDeviceInfo();
    if (ReadAdapterIdentity(info.currentAdapterId, NETWORK_TECHNOLOGY_Ethernet, info))
        SetDeviceInfo(info);
}

bool EthernetDevice::TurnOn()
{
    return SetAdapterEnabled(true);
}

bool EthernetDevice::TurnOff()
{
    return SetAdapterEnabled(false);
}

bool EthernetDevice::SetAdapterEnabled(bool enable)
{
    if (!HasCurrentAdapter() || GetWorkerQueue().isNull())
        return false;
    EthernetDevice* self = this;
    GetWorkerQueue()->InvokeNowOrAsync(System::Delegate<void(bool)>(self, &EthernetDevice::Invoker_SetAdapterEnabled),
                                       enable);
    return true;
}

// Nothing on this platform switches a wired adapter: it stays as it is.
void EthernetDevice::Invoker_SetAdapterEnabled(bool /*enable*/) {}

QString EthernetDevice::RetrieveIpAddress()
{
    return IpHelper::RetrieveIpAddressByAdapterId(GetCurrentAdapterId());
}

void EthernetDevice::SetPreferredAdapterId(QString const& adapterId)
{
    QString const normalized = NormalizeAdapterId(adapterId);
    bool changed = false;
    {
        CriticalSectionLock guard(GetDeviceLock());
        changed = normalized != preferredAdapterId_;
        preferredAdapterId_ = normalized;
    }
    if (changed)
        Refresh(false);
}

// The adapter choice is posted once the address has been compared with the
// state it had until now.
void EthernetDevice::ProcessGlobalIpAddressChanged()
{
    Device::ProcessGlobalIpAddressChanged();
    QString address;
    bool report = false;
    {
        CriticalSectionLock guard(GetDeviceLock());
        address = RetrieveIpAddress();
        if (address != ipAddress_)
        {
            DEVICE_STATE const state = GetDeviceState();
            report = state == DEVICE_STATE_ObtainingIp || state == DEVICE_STATE_Connected;
            if (report)
                LOG_INFO(GetShortClassName() << ": IP change notification received");
            ipAddress_ = address;
        }
    }
    if (report)
    {
        if (IsGoodIpAddress(address))
            UpdateDeviceState(DecideState(GetCurrentAdapterId()));
        OnIpAddressChanged(address);
    }
    Refresh(false);
}

void EthernetDevice::UpdateNetworkStatisticsTraffic(NetworkStatistics& statistics)
{
    QString const adapterId = GetCurrentAdapterId();
    long long received = 0;
    long long sent = 0;
    if (!DeviceStateHelper::IsDeviceInitialized(GetDeviceState()) || adapterId.isEmpty() ||
        !IpHelper::TryRetrieveTrafficByAdapterId(adapterId, received, sent))
        return;
    // The record's 32-bit update accounts for the counters' wrap.
    statistics.UpdateTraffic32(static_cast<unsigned int>(received), static_cast<unsigned int>(sent));
}

void EthernetDevice::UpdateNetworkStatisticsConnectionMode(NetworkStatistics& statistics)
{
    statistics.UpdateConnectionMode(GetDeviceState() == DEVICE_STATE_Absent ? DEVICE_CONNECTION_MODE_Unknown
                                                                            : DEVICE_CONNECTION_MODE_Ethernet,
                                    DEVICE_CONNECTION_MODE_PREFERENCE_Unknown, DEVICE_REGISTRATION_STATUS_Unknown);
}

} // namespace Private
} // namespace Network
} // namespace Zorv
