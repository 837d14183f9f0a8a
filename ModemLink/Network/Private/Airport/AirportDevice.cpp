#include "ModemLink/Network/Private/Airport/AirportDevice.h"

#include "Basis/Network/IpHelper.h"
#include "Basis/System/Logger.h"
#include "ModemLink/Network/DeviceManager.h"

namespace Zorv {
namespace Network {
namespace Private {

using System::CriticalSectionLock;
using System::NmcliCommand;

AirportDevice* AirportDevice::instance_ = nullptr;
System::CriticalSection AirportDevice::singletonLock_;
std::atomic<int> AirportDevice::secondMilliseconds_(1000);

namespace {

// Installed as the library loads; whether the kind is registered is the service's choice.
[[maybe_unused]] bool const factoryInstalled = [] {
    AirportDevice::InstallFactory();
    return true;
}();

// The tool's "device wifi list" for one interface, or for all while none is known.
QStringList ListArguments(QString const& adapterId, QString const& rescan)
{
    QStringList arguments{"-t", "-f", "ACTIVE,SSID,BSSID,SIGNAL", "device", "wifi", "list"};
    if (!adapterId.isEmpty())
        arguments << "ifname" << adapterId;
    return arguments << "--rescan" << rescan;
}

} // namespace

void AirportDevice::InstallFactory()
{
    DeviceManager::SetDeviceFactory(DEVICE_KIND_Airport,
                                    [](DeviceManager* manager) -> Device* { return CreateInstance(manager); });
}

AirportDevice* AirportDevice::CreateInstance(DeviceManager* owner)
{
    CriticalSectionLock guard(singletonLock_);
    if (instance_ == nullptr)
        instance_ = new AirportDevice(owner);
    return instance_;
}

AirportDevice::AirportDevice(DeviceManager* owner)
    : Device(owner), wifiNetworkAvailable_(false), signalQualityPercent_(WIFI_SIGNAL_QUALITY_UNKNOWN)
{
}

AirportDevice::~AirportDevice()
{
    // The worker's scans read the members: it ends before they go.
    Device::Deinitialize();
    CriticalSectionLock guard(singletonLock_);
    if (instance_ == this)
        instance_ = nullptr;
}

void AirportDevice::SetSecondMilliseconds(int milliseconds)
{
    secondMilliseconds_ = milliseconds;
}

int AirportDevice::Seconds(int count)
{
    return count * secondMilliseconds_;
}

NmcliCommand::Result AirportDevice::RunTool(QStringList const& arguments)
{
    return NmcliCommand::Run(arguments, Seconds(TOOL_TIME_LIMIT_SECONDS));
}

QString AirportDevice::GetAdapterId() const
{
    CriticalSectionLock guard(GetDeviceLock());
    return adapterId_;
}

void AirportDevice::Start()
{
    Device::Start();
    AirportDevice* self = this;
    System::SynchronizeInvoke& worker = *GetWorkerQueue();
    worker.StartTimer(worker.CreateTimer(),
                      System::Delegate<void()>(self, &AirportDevice::Invoker_RefreshWifiNetworksTimerRoutine),
                      Seconds(WIFI_SCANNING_INTERVAL_SECONDS), true);
    SetStarted(true);
}

void AirportDevice::Refresh(bool)
{
    if (GetWorkerQueue().isNull())
        return;
    AirportDevice* self = this;
    GetWorkerQueue()->InvokeNowOrAsync(System::Delegate<void()>(self, &AirportDevice::Invoker_Refresh));
}

void AirportDevice::Invoker_Refresh()
{
    NmcliCommand::Result const devices = RunTool({"-t", "-f", "DEVICE,TYPE", "device"});
    QString const name = devices.Succeeded() ? WifiToolOutput::FindWifiInterface(devices.output) : QString();
    if (name.isEmpty())
        return;
    LOG_INFO(GetShortClassName() << ": Wi-Fi device name: " << name);
    {
        CriticalSectionLock guard(GetDeviceLock());
        adapterId_ = name;
    }
    RefreshDeviceState();
}

void AirportDevice::PostStateRefresh()
{
    if (GetWorkerQueue().isNull())
        return;
    AirportDevice* self = this;
    GetWorkerQueue()->InvokeNowOrAsync(System::Delegate<void()>([self] { self->RefreshDeviceState(); }));
}

QList<WifiToolOutput::AccessPoint> AirportDevice::ListAccessPoints(QString const& rescan, bool* succeeded) const
{
    NmcliCommand::Result const listing = RunTool(ListArguments(GetAdapterId(), rescan));
    if (succeeded != nullptr)
        *succeeded = listing.Succeeded();
    // A tool ended at its limit still told what it had found by then.
    bool const usable = listing.outcome != NmcliCommand::Outcome::NotStarted &&
                        (listing.outcome != NmcliCommand::Outcome::Exited || listing.exitCode == 0);
    return usable ? WifiToolOutput::ReadAccessPoints(listing.output) : QList<WifiToolOutput::AccessPoint>();
}

void AirportDevice::Invoker_RefreshWifiNetworksTimerRoutine()
{
    WifiToolOutput::Scan const scan = WifiToolOutput::Summarize(ListAccessPoints("auto"));
    {
        CriticalSectionLock guard(GetDeviceLock());
        signalQualityPercent_ = scan.bestPercent;
        wifiNetworkAvailable_ = !scan.networks.isEmpty();
        availableNetworks_ = scan.networks;
    }
    // The scan runs every 15 s for as long as the service does: a state it
    // found unchanged is no news to the service.
    DEVICE_STATE const before = GetDeviceState();
    DEVICE_STATE const state = Invoker_RetrieveDeviceState();
    if (!scanToldState_ || state != before)
        OnDeviceStateChanged(state);
    scanToldState_ = true;
}

DEVICE_STATE AirportDevice::Invoker_RetrieveDeviceState()
{
    DEVICE_STATE const current = GetDeviceState();
    QString const name = GetAdapterId();
    if (name.isEmpty())
        return current;
    NmcliCommand::Result const radio = RunTool({"-t", "-f", "WIFI", "radio"});
    std::optional<bool> const enabled =
        radio.Succeeded() ? WifiToolOutput::ReadRadioEnabled(radio.output) : std::nullopt;
    if (!enabled)
        return current;
    DEVICE_STATE state = DEVICE_STATE_SoftwareOff;
    if (*enabled)
    {
        std::optional<WifiToolOutput::AccessPoint> const associated =
            IpHelper::RetrieveConnectionStatusByAdapterId(name) ? WifiToolOutput::FindActive(ListAccessPoints("no"))
                                                                : std::nullopt;
        if (associated && !associated->ssid.isEmpty())
            state = DEVICE_STATE_Connected;
        else
            state = IsWifiNetworkAvailable() ? DEVICE_STATE_Ready : DEVICE_STATE_Scanning;
    }
    if (!DeviceStateHelper::IsDeviceInitialized(current))
        InitializeAttachedDevice();
    SetDeviceState(state);
    return state;
}

void AirportDevice::InitializeAttachedDevice()
{
    QString const name = GetAdapterId();
    DeviceInfo info;
    if (!name.isEmpty() && ReadAdapterIdentity(name, NETWORK_TECHNOLOGY_Wifi, info))
        SetDeviceInfo(info);
}

bool AirportDevice::IsWifiNetworkAvailable() const
{
    CriticalSectionLock guard(GetDeviceLock());
    return wifiNetworkAvailable_;
}

bool AirportDevice::TurnOn()
{
    return SwitchRadio("on");
}

bool AirportDevice::TurnOff()
{
    return SwitchRadio("off");
}

bool AirportDevice::SwitchRadio(char const* power)
{
    if (GetAdapterId().isEmpty())
        return false;
    RunTool({"radio", "wifi", power});
    return true;
}

void AirportDevice::UpdateNetworkStatisticsSignal(NetworkStatistics& statistics)
{
    int percent = 0;
    {
        CriticalSectionLock guard(GetDeviceLock());
        percent = signalQualityPercent_;
    }
    int strength = 0;
    QString bssid;
    std::optional<WifiToolOutput::AccessPoint> const associated = WifiToolOutput::FindActive(ListAccessPoints("no"));
    if (associated)
    {
        percent = associated->percent;
        // NetworkManager's percentage is twice the RSSI in dBm plus 200.
        strength = percent / 2 - 100;
        bssid = associated->bssid;
    }
    else if (GetDeviceState() == DEVICE_STATE_Connected)
    {
        PostStateRefresh();
    }
    statistics.UpdateSignal(bssid, 0, 127, strength, percent, 44.0);
}

void AirportDevice::UpdateNetworkStatisticsTraffic(NetworkStatistics& statistics)
{
    long long received = 0;
    long long sent = 0;
    if (IpHelper::TryRetrieveTrafficByAdapterId(GetAdapterId(), received, sent))
        statistics.UpdateTraffic(received, sent);
}

void AirportDevice::UpdateNetworkStatisticsConnectionMode(NetworkStatistics& statistics)
{
    statistics.UpdateConnectionMode(GetDeviceState() == DEVICE_STATE_Absent ? DEVICE_CONNECTION_MODE_Unknown
                                                                            : DEVICE_CONNECTION_MODE_Wifi,
                                    DEVICE_CONNECTION_MODE_PREFERENCE_Unknown, DEVICE_REGISTRATION_STATUS_Unknown);
}

void AirportDevice::UpdateNetworkStatisticsNetworkName(NetworkStatistics& statistics)
{
    statistics.UpdateNetworkInfo(QString(), 0);
    if (GetAdapterId().isEmpty())
        return;
    bool succeeded = false;
    std::optional<WifiToolOutput::AccessPoint> const associated =
        WifiToolOutput::FindActive(ListAccessPoints("no", &succeeded));
    if (succeeded)
        statistics.UpdateNetworkInfo(associated ? associated->ssid : QString(), 0);
}

QString AirportDevice::RetrieveIpAddress()
{
    QString const address = IpHelper::RetrieveIpAddressByAdapterId(GetAdapterId());
    CriticalSectionLock guard(GetDeviceLock());
    ipAddress_ = address;
    return address;
}

QStringList AirportDevice::GetAvailableNetworks() const
{
    CriticalSectionLock guard(GetDeviceLock());
    return availableNetworks_;
}

QString AirportDevice::GetExternalConnectionAdapterId() const
{
    return GetAdapterId();
}

QString AirportDevice::GetExclusivityId() const
{
    return GetAdapterId();
}

void AirportDevice::ProcessGlobalIpAddressChanged()
{
    QString address;
    bool report = false;
    {
        CriticalSectionLock guard(GetDeviceLock());
        QString const old = ipAddress_;
        address = RetrieveIpAddress();
        report = old != address && GetDeviceState() == DEVICE_STATE_Connected;
        if (report)
            LOG_INFO(GetShortClassName() << ": Wi-Fi IP change notification received");
    }
    if (report)
        OnIpAddressChanged(address);
    PostStateRefresh();
}

} // namespace Private
} // namespace Network
} // namespace Zorv
