#include "ModemLink/Network/Private/EmulatedDevice.h"

#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "ModemLink/Network/Private/EmulatedInstance.h"
#include "ModemLink/Network/Private/EmulatedValues.h"
#include "ModemLink/Network/Private/EmulatedWifiDevice.h"
#include "ModemLink/Network/Private/Facilities/DeviceEmulatorCalls.h"
#include "ModemLink/Network/Private/Facilities/DeviceEmulatorProxy.h"

#include <atomic>
#include <utility>

namespace Zorv {
namespace Network {
namespace Private {

using Facilities::DeviceEmulatorCalls;
using Facilities::DeviceEmulatorProxy;
using System::CriticalSectionLock;

namespace {

std::atomic<int> reconnectInterval{5000};

using Instance = EmulatedInstance<EmulatedDevice>;

bool IsConnectionState(DEVICE_STATE state)
{
    return state == DEVICE_STATE_ObtainingIp || state == DEVICE_STATE_Connected;
}

} // namespace

EmulatedDevice::EmulatedDevice(DeviceManager* owner, QString const& pipeName, QString const& productVersion)
    : Device(owner),
      pipeName_(pipeName),
      productVersion_(productVersion),
      initialized_(false),
      hasTimers_(false),
      reconnectTimer_(0),
      stateTimer_(0),
      smsSendingTimer_(0),
      smsDeliveringTimer_(0),
      ussdTimer_(0),
      ledOn_(true),
      trafficTick_(System::Environment::GetTickCount()),
      wasSoftwareOff_(false)
{
    DoHardReset();
}

EmulatedDevice::~EmulatedDevice()
{
    Instance::Clear(this);
}

EmulatedDevice* EmulatedDevice::CreateInstance(DeviceManager* owner, QString const& pipeName,
                                               QString const& productVersion)
{
    return Instance::Create([&] { return new EmulatedDevice(owner, pipeName, productVersion); });
}

EmulatedDevice* EmulatedDevice::GetInstance()
{
    return Instance::Get();
}

bool EmulatedDevice::UseInstance(std::function<void(EmulatedDevice&)> const& action)
{
    return Instance::Run(action);
}

void EmulatedDevice::SetReconnectInterval(int milliseconds)
{
    reconnectInterval = milliseconds;
}

void EmulatedDevice::DoHardReset()
{
    CriticalSectionLock guard(GetDeviceLock());
    sim_.protectionEnabled = true;
    sim_.pin = QStringLiteral("7359");
    sim_.pinTries = 3;
    sim_.pukTries = 10;
    sim_.cardUnlockTries = 10;
    SendLedAndSimState();
}

void EmulatedDevice::Initialize()
{
    Device::Initialize();
    CriticalSectionLock guard(GetDeviceLock());
    initialized_ = true;
}

bool EmulatedDevice::IsInitialized() const
{
    CriticalSectionLock guard(GetDeviceLock());
    return initialized_;
}

void EmulatedDevice::Deinitialize()
{
    if (!IsInitialized())
        return;
    bool started = false;
    {
        CriticalSectionLock guard(GetDeviceLock());
        started = hasTimers_;
        hasTimers_ = false;
        if (started)
            GetWorkerQueue()->StopTimer(reconnectTimer_);
    }
    // A reconnection already running finishes first, so that the link it may
    // open is the one ended below, not one left reporting to a deleted device.
    if (started)
        GetWorkerQueue()->InvokeNowOrSync(System::Delegate<void()>([] {}));
    // Waits for the link's thread: never under the device lock.
    DeviceEmulatorProxy::TryDisconnect();
    Device::Deinitialize();
}

void EmulatedDevice::Start()
{
    if (!IsInitialized())
        return;
    Device::Start();
    {
        CriticalSectionLock guard(GetDeviceLock());
        for (Timer timer : {&EmulatedDevice::reconnectTimer_, &EmulatedDevice::stateTimer_,
                            &EmulatedDevice::smsSendingTimer_, &EmulatedDevice::smsDeliveringTimer_,
                            &EmulatedDevice::ussdTimer_})
            this->*timer = GetWorkerQueue()->CreateTimer();
        hasTimers_ = true;
        EmulatedDevice* self = this;
        GetWorkerQueue()->StartTimer(
            reconnectTimer_, System::Delegate<void()>(self, &EmulatedDevice::Invoker_ConnectDeviceEmulatorTimerRoutine),
            reconnectInterval, false);
    }
    SetStarted(true);
}

void EmulatedDevice::Invoker_ConnectDeviceEmulatorTimerRoutine()
{
    EmulatedDevice* self = this;
    if (!DeviceEmulatorProxy::TryConnect(
            pipeName_, productVersion_,
            System::Delegate<void()>(self, &EmulatedDevice::DeviceEmulatorProxy_Disconnected)))
        return;
    CriticalSectionLock guard(GetDeviceLock());
    QSharedPointer<DeviceEmulatorProxy> const link = DeviceEmulatorProxy::GetInstance();
    if (link.isNull())
        return;
    SendMainState();
    DeviceEmulatorProxy::Send(DeviceEmulatorCalls::SetLedState, QString());
    EmulatedWifiDevice::UseInstance([](EmulatedWifiDevice& wifi) { wifi.SendWifiState(); });
    link->InvokeAsync(DeviceEmulatorCalls::RefreshConfiguration, true);
    if (hasTimers_)
        GetWorkerQueue()->StopTimer(reconnectTimer_);
}

void EmulatedDevice::DeviceEmulatorProxy_Disconnected()
{
    TryClose();
    EmulatedWifiDevice::UseInstance([](EmulatedWifiDevice& wifi) { wifi.TryClose(); });
    CriticalSectionLock guard(GetDeviceLock());
    if (!hasTimers_)
        return;
    EmulatedDevice* self = this;
    GetWorkerQueue()->StartTimer(
        reconnectTimer_, System::Delegate<void()>(self, &EmulatedDevice::Invoker_ConnectDeviceEmulatorTimerRoutine),
        reconnectInterval, false);
}

void EmulatedDevice::Refresh(bool)
{
    if (!IsInitialized() || GetWorkerQueue().isNull())
        return;
    EmulatedDevice* self = this;
    GetWorkerQueue()->InvokeNowOrAsync(System::Delegate<void()>(self, &EmulatedDevice::Invoker_Refresh));
}

void EmulatedDevice::Invoker_Refresh()
{
    CriticalSectionLock guard(GetDeviceLock());
    if (configuration_.deviceAvailable)
        return;
    QSharedPointer<DeviceEmulatorProxy> const link = DeviceEmulatorProxy::GetInstance();
    if (link.isNull())
        return;
    SendMainState();
    DeviceEmulatorProxy::Send(DeviceEmulatorCalls::SetLedState, QString());
    link->InvokeAsync(DeviceEmulatorCalls::RefreshConfiguration, false);
}

bool EmulatedDevice::TryClose()
{
    for (Timer timer : {&EmulatedDevice::stateTimer_, &EmulatedDevice::smsSendingTimer_,
                        &EmulatedDevice::smsDeliveringTimer_, &EmulatedDevice::ussdTimer_})
        StopWorkerTimer(timer);
    FirmwareProgress firmware;
    {
        CriticalSectionLock guard(GetDeviceLock());
        if (!configuration_.deviceAvailable)
            return false;
        configuration_.deviceAvailable = false;
        SetDeviceState(DEVICE_STATE_Absent);
        SetDeviceInfo(DeviceInfo());
        ResetMessaging();
        SendLedAndSimState();
        // The phase ends here: a later update starts afresh.
        firmware = std::exchange(firmware_, FirmwareProgress());
    }
    if (firmware.downloading)
        OnFirmwareUpdateCompleted(FIRMWARE_UPDATE_RESULT_DeviceLostOnDownload);
    else if (firmware.installing)
        OnFirmwareUpdateCompleted(FIRMWARE_UPDATE_RESULT_DeviceLostOnInstall);
    OnDeviceStateChanged(DEVICE_STATE_Absent);
    GetOwner()->RemoveAllExclusivity(this);
    return true;
}

void EmulatedDevice::ConfigureDeviceAvailable(bool available)
{
    if (!available)
    {
        TryClose();
        return;
    }
    DeviceManager* const manager = GetOwner();
    // Asked outside the device lock: the manager asks the other devices under theirs.
    DeviceManager::DeviceSet const exclusive = manager->FindExclusiveDevices(this, GetExclusivityId());
    DEVICE_STATE state = DEVICE_STATE_Absent;
    bool announceFirmware = false;
    bool discharging = false;
    int batteryLevel = 0;
    {
        CriticalSectionLock guard(GetDeviceLock());
        if (configuration_.deviceAvailable)
            return;
        configuration_.deviceAvailable = true;
        StopStateTimer();
        discharging = configuration_.batteryDischarging;
        batteryLevel = configuration_.batteryLevel;
        announceFirmware = configuration_.supportsFirmwareUpdate && configuration_.firmwareUpdateAvailable;
        if (configuration_.hardwareOff)
        {
            state = DEVICE_STATE_HardwareOff;
            wasSoftwareOff_ = true;
        }
        else if (std::optional<DEVICE_STATE> const sim = GetSimDerivedState())
        {
            state = *sim;
        }
        else
        {
            bool anyActive = false;
            for (Device const* device : exclusive)
                anyActive = anyActive || EmulatedValues::IsActive(device);
            state = anyActive ? DEVICE_STATE_SoftwareOff : DEVICE_STATE_Ready;
        }
        SetDeviceInfo(BuildDeviceInfo());
        SetDeviceState(state);
        SendLedAndSimState();
    }
    // Paired before the state is told, so whoever hears it finds the pairs.
    for (Device* device : exclusive)
        manager->AddExclusivePair(this, device);
    OnDeviceStateChanged(state);
    OnBatteryStatusChanged(discharging, batteryLevel);
    if (state == DEVICE_STATE_Ready)
        QueueAutomaticScan();
    if (announceFirmware)
        OnFirmwareUpdateDetected();
}

void EmulatedDevice::ConfigureHardwareOff(bool off)
{
    std::optional<DEVICE_STATE> const state = EmulatedValues::ChangeState(
        *this, GetDeviceLock(), configuration_.hardwareOff, off, [this, off]() -> std::optional<DEVICE_STATE> {
            StopStateTimer();
            if (!configuration_.deviceAvailable)
                return std::nullopt;
            return EmulatedValues::SwitchHardware(*this, off, wasSoftwareOff_, [this] {
                return GetSimDerivedState().value_or(wasSoftwareOff_ ? DEVICE_STATE_SoftwareOff : DEVICE_STATE_Ready);
            });
        });
    if (state)
        AnnounceState(*state);
}

void EmulatedDevice::ConfigureSimCardAbsent(bool absent)
{
    ChangeSim(&Configuration::simCardAbsent, absent);
}

void EmulatedDevice::ConfigureSimCardLocked(bool locked)
{
    ChangeSim(&Configuration::simCardLocked, locked);
}

void EmulatedDevice::ChangeSim(bool Configuration::*value, bool newValue)
{
    std::optional<DEVICE_STATE> const state = EmulatedValues::ChangeState(
        *this, GetDeviceLock(), configuration_.*value, newValue, [this, value]() -> std::optional<DEVICE_STATE> {
            bool const hiddenByAbsence = value == &Configuration::simCardLocked && configuration_.simCardAbsent;
            if (!configuration_.deviceAvailable || !configuration_.supports3gpp || hiddenByAbsence)
                return std::nullopt;
            return GetSimDerivedState().value_or(DEVICE_STATE_Ready);
        });
    if (state)
        AnnounceState(*state);
}

void EmulatedDevice::ConfigureNetworkAvailable(bool available)
{
    LoseConnection(&Configuration::networkAvailable, available);
}

void EmulatedDevice::ConfigureConnectingSucceeds(bool succeeds)
{
    LoseConnection(&Configuration::connectingSucceeds, succeeds);
}

void EmulatedDevice::LoseConnection(bool Configuration::*value, bool newValue)
{
    {
        CriticalSectionLock guard(GetDeviceLock());
        bool const changed = configuration_.*value != newValue;
        configuration_.*value = newValue;
        bool const stillConnectable = IsNetworkAvailable() && configuration_.connectingSucceeds;
        if (!changed || !IsConnectionState(GetDeviceState()) || stillConnectable)
            return;
        // Raised only through the scan that follows.
        SetDeviceState(DEVICE_STATE_Ready);
    }
    QueueAutomaticScan();
}

void EmulatedDevice::ConfigureIpAddress(QString const& address)
{
    bool changedWhileConnected = false;
    {
        CriticalSectionLock guard(GetDeviceLock());
        changedWhileConnected = address != configuration_.ipAddress && GetDeviceState() == DEVICE_STATE_Connected;
        configuration_.ipAddress = address;
    }
    if (changedWhileConnected)
        OnIpAddressChanged(address);
}

void EmulatedDevice::ConfigureBatteryDischarging(bool discharging)
{
    ChangeBattery([discharging](Configuration& c) { c.batteryDischarging = discharging; });
}

void EmulatedDevice::ConfigureBatteryLevel(int level)
{
    ChangeBattery([level](Configuration& c) { c.batteryLevel = level; });
}

void EmulatedDevice::ChangeBattery(std::function<void(Configuration&)> const& store)
{
    bool raise = false;
    bool discharging = false;
    int level = 0;
    {
        CriticalSectionLock guard(GetDeviceLock());
        Configuration const before = configuration_;
        store(configuration_);
        discharging = configuration_.batteryDischarging;
        level = configuration_.batteryLevel;
        raise = configuration_.supportsBattery &&
                (discharging != before.batteryDischarging || level != before.batteryLevel);
    }
    if (raise)
        OnBatteryStatusChanged(discharging, level);
}

void EmulatedDevice::ConfigureFirmwareUpdateAvailable(bool value)
{
    bool announce = false;
    {
        CriticalSectionLock guard(GetDeviceLock());
        announce = value && !configuration_.firmwareUpdateAvailable && configuration_.supportsFirmwareUpdate;
        configuration_.firmwareUpdateAvailable = value;
    }
    if (announce)
        OnFirmwareUpdateDetected();
}

void EmulatedDevice::EnterState(DEVICE_STATE state)
{
    SetDeviceState(state);
    AnnounceState(state);
}

void EmulatedDevice::AnnounceState(DEVICE_STATE state)
{
    OnDeviceStateChanged(state);
    if (state == DEVICE_STATE_Ready)
        QueueAutomaticScan();
}

std::optional<DEVICE_STATE> EmulatedDevice::GetSimDerivedState() const
{
    if (!configuration_.supports3gpp)
        return std::nullopt;
    if (configuration_.simCardAbsent)
        return DEVICE_STATE_SimAbsent;
    if (configuration_.simCardLocked)
        return DEVICE_STATE_CardUnlockCodeRequired;
    if (sim_.protectionEnabled)
        return sim_.pinTries != 0 ? DEVICE_STATE_PasswordRequired : DEVICE_STATE_PasswordResetRequired;
    return std::nullopt;
}

bool EmulatedDevice::IsNetworkAvailable() const
{
    if (!configuration_.networkAvailable)
        return false;
    if (!configuration_.supports3gpp)
        return true;
    DEVICE_REGISTRATION_STATUS const status = configuration_.registrationStatus;
    return status != DEVICE_REGISTRATION_STATUS_NotRegistered && status != DEVICE_REGISTRATION_STATUS_Searching &&
           status != DEVICE_REGISTRATION_STATUS_Denied &&
           GetEmulatedConnectionMode() != DEVICE_CONNECTION_MODE_NoService;
}

QString EmulatedDevice::GetConnectingPhase() const
{
    int const index = configuration_.lastConnectingPhaseIndex;
    QStringList const& phases = configuration_.supportedConnectingPhases;
    return index >= 0 && index < phases.size() ? phases[index] : QString();
}

DeviceInfo EmulatedDevice::BuildDeviceInfo() const
{
    DeviceInfo info;
    info.supportedNetworkTechnologies = configuration_.supportedNetworkTechnologies;
    info.deviceModel = configuration_.deviceModel;
    info.driverVersion = configuration_.driverVersion;
    info.modelName = configuration_.modelName;
    info.firmwareVersion = configuration_.firmwareVersion;
    info.isEmulated = true;
    info.webGuiUrl = configuration_.webGuiUrl;
    info.macAddress = configuration_.macAddress;
    info.imei = configuration_.imei;
    info.iccid = configuration_.iccid;
    info.imsi = configuration_.imsi;
    return info;
}

void EmulatedDevice::SetDeviceState(DEVICE_STATE state)
{
    CriticalSectionLock guard(GetDeviceLock());
    Device::SetDeviceState(state);
    SendMainState();
}

void EmulatedDevice::SendMainState()
{
    DeviceEmulatorProxy::Send(DeviceEmulatorCalls::SetMainState, DeviceEmulatorCalls::GetStateText(GetDeviceState()));
}

void EmulatedDevice::SendSimValue(QString const& call, QString const& value)
{
    bool const sim = configuration_.deviceAvailable && configuration_.supports3gpp;
    DeviceEmulatorProxy::Send(call, sim ? value : QString());
}

void EmulatedDevice::SendPinTries()
{
    SendSimValue(DeviceEmulatorCalls::SetPinTries, QString::number(sim_.pinTries));
}

void EmulatedDevice::SendLedAndSimState()
{
    bool const led = configuration_.deviceAvailable && configuration_.supportsLed;
    DeviceEmulatorProxy::Send(DeviceEmulatorCalls::SetLedState,
                              led ? QString(ledOn_ ? "On" : "Off") : QString());
    SendSimValue(DeviceEmulatorCalls::SetPasswordProtectionEnabled, sim_.protectionEnabled ? "Enabled" : "Disabled");
    SendSimValue(DeviceEmulatorCalls::SetPin, sim_.pin);
    SendPinTries();
    SendSimValue(DeviceEmulatorCalls::SetPukTries, QString::number(sim_.pukTries));
    SendSimValue(DeviceEmulatorCalls::SetCardUnlockTries, QString::number(sim_.cardUnlockTries));
}

void EmulatedDevice::SetLedMode(bool on)
{
    CriticalSectionLock guard(GetDeviceLock());
    ledOn_ = on;
    bool const led = configuration_.deviceAvailable && configuration_.supportsLed;
    DeviceEmulatorProxy::Send(DeviceEmulatorCalls::SetLedState, led ? QString(on ? "On" : "Off") : QString());
}

void EmulatedDevice::StopWorkerTimer(Timer timer)
{
    CriticalSectionLock guard(GetDeviceLock());
    if (hasTimers_)
        GetWorkerQueue()->StopTimer(this->*timer);
}

void EmulatedDevice::StartWorkerTimer(Timer timer, int milliseconds, std::function<void()> const& routine)
{
    CriticalSectionLock guard(GetDeviceLock());
    if (hasTimers_)
        GetWorkerQueue()->StartTimer(this->*timer, System::Delegate<void()>(routine), milliseconds, false);
}

void EmulatedDevice::StopStateTimer()
{
    StopWorkerTimer(&EmulatedDevice::stateTimer_);
}

void EmulatedDevice::ArmStateTimer(int seconds, Routine routine)
{
    StartWorkerTimer(&EmulatedDevice::stateTimer_, EmulatedValues::ToMilliseconds(seconds),
                     [this, routine] { (this->*routine)(); });
}

void EmulatedDevice::Post(std::function<void()> const& routine)
{
    QSharedPointer<System::SingleThreadSynchronizeInvoke> const worker = GetWorkerQueue();
    if (worker.isNull())
        return;
    worker->InvokeEntry(new System::SynchronizeInvoke::ThreadMethodEntryT0<void>(
        System::SynchronizeInvoke::Asynchronous, System::Delegate<void()>(routine)));
}

void EmulatedDevice::RunPhase(int Configuration::*duration, Routine routine)
{
    StopStateTimer();
    int seconds = 0;
    {
        CriticalSectionLock guard(GetDeviceLock());
        seconds = configuration_.*duration;
    }
    if (seconds == 0)
        (this->*routine)();
    else
        ArmStateTimer(seconds, routine);
}

void EmulatedDevice::QueueAutomaticScan()
{
    Post([this] { Invoker_StartScanningRoutine(true); });
}

void EmulatedDevice::StartScanning()
{
    Post([this] { Invoker_StartScanningRoutine(false); });
}

void EmulatedDevice::Invoker_StartScanningRoutine(bool automatic)
{
    StopStateTimer();
    {
        CriticalSectionLock guard(GetDeviceLock());
        if (!automatic && !configuration_.supportsManualScan)
            return;
        DEVICE_STATE const state = GetDeviceState();
        if (state != DEVICE_STATE_Ready && state != DEVICE_STATE_Scanning)
            return;
        SetDeviceState(DEVICE_STATE_Scanning);
    }
    OnDeviceStateChanged(DEVICE_STATE_Scanning);
    RunPhase(&Configuration::scanningDuration, &EmulatedDevice::Invoker_ScanningCompletedRoutine);
}

void EmulatedDevice::Invoker_ScanningCompletedRoutine()
{
    StopStateTimer();
    Configuration found;
    bool available = false;
    {
        CriticalSectionLock guard(GetDeviceLock());
        available = IsNetworkAvailable();
        found.noNetworkDuration = configuration_.noNetworkDuration;
        found.supportsReadyToConnect = configuration_.supportsReadyToConnect;
        if (available)
            found = configuration_;
    }
    if (available && !found.supportsReadyToConnect)
    {
        Invoker_StartConnectingRoutine(found.networkName, true);
        return;
    }
    if (available)
    {
        int const percent = CalculateSignalQualityPercentBySignalQuality(found.signalQuality);
        if (!TryRaiseOnScanningSucceeded(found.networkName, found.baseStationId, found.signalQuality,
                                         found.signalStrength, found.referenceSignalQuality,
                                         found.referenceSignalStrength, percent))
            OnScanningFailed();
    }
    else
    {
        OnScanningFailed();
    }
    ArmStateTimer(found.noNetworkDuration, &EmulatedDevice::Invoker_NoNetworkCompletedRoutine);
}

void EmulatedDevice::Invoker_NoNetworkCompletedRoutine()
{
    Invoker_StartScanningRoutine(true);
}

void EmulatedDevice::StartConnecting(QString const& networkName)
{
    Post([this, networkName] { Invoker_StartConnectingRoutine(networkName, false); });
}

void EmulatedDevice::Invoker_StartConnectingRoutine(QString const& networkName, bool automatic)
{
    StopStateTimer();
    bool fails = false;
    QString phase;
    {
        CriticalSectionLock guard(GetDeviceLock());
        if (!automatic && !configuration_.supportsReadyToConnect)
            return;
        DEVICE_STATE const state = GetDeviceState();
        fails = (state != DEVICE_STATE_Ready && state != DEVICE_STATE_Scanning) ||
                networkName != configuration_.networkName;
        phase = GetConnectingPhase();
        SetDeviceState(DEVICE_STATE_Connecting);
    }
    OnDeviceStateChanged(DEVICE_STATE_Connecting);
    if (fails)
    {
        OnConnectionFailed(phase);
        SetDeviceState(DEVICE_STATE_Ready);
        OnDeviceStateChanged(DEVICE_STATE_Ready);
        return;
    }
    RunPhase(&Configuration::connectingDuration, &EmulatedDevice::Invoker_ConnectingCompletedRoutine);
}

void EmulatedDevice::Invoker_ConnectingCompletedRoutine()
{
    StopStateTimer();
    bool succeeds = false;
    int noNetwork = 0;
    QString phase;
    DEVICE_STATE state = DEVICE_STATE_Ready;
    {
        CriticalSectionLock guard(GetDeviceLock());
        succeeds = configuration_.connectingSucceeds && IsNetworkAvailable();
        noNetwork = configuration_.noNetworkDuration;
        phase = GetConnectingPhase();
        if (succeeds)
        {
            int const obtaining = configuration_.obtainingIpDuration;
            state = obtaining != 0 ? DEVICE_STATE_ObtainingIp : DEVICE_STATE_Connected;
            if (obtaining != 0)
                ArmStateTimer(obtaining, &EmulatedDevice::Invoker_ObtainingIpCompletedRoutine);
            trafficTick_ = System::Environment::GetTickCount();
        }
        SetDeviceState(state);
    }
    if (succeeds)
    {
        OnDeviceStateChanged(state);
        return;
    }
    OnConnectionFailed(phase);
    OnDeviceStateChanged(DEVICE_STATE_Ready);
    ArmStateTimer(noNetwork, &EmulatedDevice::Invoker_NoNetworkCompletedRoutine);
}

void EmulatedDevice::Invoker_ObtainingIpCompletedRoutine()
{
    StopStateTimer();
    QString address;
    {
        CriticalSectionLock guard(GetDeviceLock());
        SetDeviceState(DEVICE_STATE_Connected);
        address = configuration_.ipAddress;
    }
    OnDeviceStateChanged(DEVICE_STATE_Connected);
    OnIpAddressChanged(address);
}

bool EmulatedDevice::StartDisconnecting()
{
    RunPhase(&Configuration::turningOffDuration, &EmulatedDevice::Invoker_DisconnectCompletedRoutine);
    return true;
}

void EmulatedDevice::Invoker_DisconnectCompletedRoutine()
{
    StopStateTimer();
    EnterState(DEVICE_STATE_Ready);
}

bool EmulatedDevice::TurnOn()
{
    RunPhase(&Configuration::turningOnDuration, &EmulatedDevice::Invoker_TurningOnCompletedRoutine);
    return true;
}

void EmulatedDevice::Invoker_TurningOnCompletedRoutine()
{
    StopStateTimer();
    EnterState(DEVICE_STATE_Ready);
}

bool EmulatedDevice::TurnOff()
{
    RunPhase(&Configuration::turningOffDuration, &EmulatedDevice::Invoker_TurningOffCompletedRoutine);
    return true;
}

void EmulatedDevice::Invoker_TurningOffCompletedRoutine()
{
    StopStateTimer();
    EnterState(DEVICE_STATE_SoftwareOff);
}

void EmulatedDevice::StoreValue(std::function<void(Configuration&)> const& store)
{
    CriticalSectionLock guard(GetDeviceLock());
    store(configuration_);
}

void EmulatedDevice::SetDuration(int Configuration::*duration, int seconds, char const* name)
{
    CriticalSectionLock guard(GetDeviceLock());
    if (EmulatedValues::AcceptDuration(GetShortClassName(), name, seconds, configuration_.*duration))
        configuration_.*duration = seconds;
}

void EmulatedDevice::ConfigureConnectionMode(DEVICE_CONNECTION_MODE value)
{
    CriticalSectionLock guard(GetDeviceLock());
    if (value < DEVICE_CONNECTION_MODE_Unknown || value > DEVICE_CONNECTION_MODE_Ethernet)
    {
        LOG_WARN(GetShortClassName() << ": Refused the connection mode " << static_cast<int>(value) << "; keeping "
                                     << static_cast<int>(configuration_.connectionMode));
        return;
    }
    configuration_.connectionMode = value;
}

#define ZORV_EMULATED_DURATION(property, field)                                                                 \
    void EmulatedDevice::Configure##property(int seconds)                                                       \
    {                                                                                                           \
        SetDuration(&Configuration::field, seconds, #property);                                                 \
    }
ZORV_EMULATED_DURATION(TurningOnDuration, turningOnDuration)
ZORV_EMULATED_DURATION(TurningOffDuration, turningOffDuration)
ZORV_EMULATED_DURATION(ScanningDuration, scanningDuration)
ZORV_EMULATED_DURATION(NoNetworkDuration, noNetworkDuration)
ZORV_EMULATED_DURATION(ConnectingDuration, connectingDuration)
ZORV_EMULATED_DURATION(ObtainingIpDuration, obtainingIpDuration)
ZORV_EMULATED_DURATION(SmsSendingDuration, smsSendingDuration)
ZORV_EMULATED_DURATION(SmsDeliveringDuration, smsDeliveringDuration)
ZORV_EMULATED_DURATION(UssdSendingDuration, ussdSendingDuration)
ZORV_EMULATED_DURATION(FirmwareDownloadingDuration, firmwareDownloadingDuration)
ZORV_EMULATED_DURATION(FirmwareInstallingDuration, firmwareInstallingDuration)
#undef ZORV_EMULATED_DURATION

// Setter, value type, field: values read the next time they are needed.
#define ZORV_EMULATED_STORED(X)                                                                                 \
    X(DeviceModel, DEVICE_MODEL, deviceModel) X(DriverVersion, QString const&, driverVersion)                   \
    X(ModelName, QString const&, modelName) X(FirmwareVersion, QString const&, firmwareVersion)                 \
    X(MacAddress, QString const&, macAddress) X(Imei, QString const&, imei) X(Iccid, QString const&, iccid)     \
    X(Imsi, QString const&, imsi) X(WebGuiUrl, QString const&, webGuiUrl)                                       \
    X(SupportedNetworkTechnologies, NETWORK_TECHNOLOGIES, supportedNetworkTechnologies)                         \
    X(SupportedConnectingPhases, QStringList const&, supportedConnectingPhases)                                 \
    X(SupportsReadyToConnect, bool, supportsReadyToConnect) X(SupportsManualScan, bool, supportsManualScan)     \
    X(SupportsLed, bool, supportsLed) X(SupportsTurnOff, bool, supportsTurnOff)                                 \
    X(SupportsFirmwareUpdate, bool, supportsFirmwareUpdate)                                                     \
    X(SupportsExclusiveDevices, bool, supportsExclusiveDevices) X(Supports3gpp, bool, supports3gpp)             \
    X(SupportsBattery, bool, supportsBattery)                                                                   \
    X(SupportsSignalThresholdLimitation, bool, supportsSignalThresholdLimitation)                               \
    X(NetworkName, QString const&, networkName) X(NetworkId, int, networkId)                                    \
    X(BaseStationId, QString const&, baseStationId) X(SignalQuality, int, signalQuality)                        \
    X(SignalStrength, int, signalStrength) X(ReferenceSignalQuality, double, referenceSignalQuality)            \
    X(ReferenceSignalStrength, int, referenceSignalStrength) X(TransmitPower, double, transmitPower)            \
    X(CenterFrequency, int, centerFrequency) X(LastConnectingPhaseIndex, int, lastConnectingPhaseIndex)         \
    X(DefaultGateway, QString const&, defaultGateway) X(DownloadSpeed, int, downloadSpeed)                      \
    X(UploadSpeed, int, uploadSpeed) X(Puk, QString const&, puk) X(UnlockCode, QString const&, unlockCode)      \
    X(RegistrationStatus, DEVICE_REGISTRATION_STATUS, registrationStatus)                                       \
    X(SmsSendingSucceeds, bool, smsSendingSucceeds) X(SmsDeliveringSucceeds, bool, smsDeliveringSucceeds)       \
    X(UssdSendingResult, Messages::USSD_STATUS, ussdSendingResult)                                              \
    X(IncomingUssdAnswerEncoding, int, incomingUssdAnswerEncoding)                                              \
    X(IncomingUssdAnswer, QString const&, incomingUssdAnswer)                                                   \
    X(FirmwareDownloadingSucceeds, bool, firmwareDownloadingSucceeds)                                           \
    X(FirmwareInstallingSucceeds, bool, firmwareInstallingSucceeds)

#define ZORV_EMULATED_SETTER(property, type, field)                                                             \
    void EmulatedDevice::Configure##property(type value)                                                        \
    {                                                                                                           \
        StoreValue([&value](Configuration& c) { c.field = value; });                                            \
    }
ZORV_EMULATED_STORED(ZORV_EMULATED_SETTER)
#undef ZORV_EMULATED_SETTER

EmulatedDevice::Configuration EmulatedDevice::GetConfiguration() const
{
    CriticalSectionLock guard(GetDeviceLock());
    return configuration_;
}

EmulatedDevice::SimPasswords EmulatedDevice::GetSimPasswords() const
{
    CriticalSectionLock guard(GetDeviceLock());
    return sim_;
}

bool EmulatedDevice::IsReadyToConnectSupported() const
{
    CriticalSectionLock guard(GetDeviceLock());
    return configuration_.supportsReadyToConnect;
}

bool EmulatedDevice::IsManualScanSupported() const
{
    CriticalSectionLock guard(GetDeviceLock());
    return configuration_.supportsManualScan;
}

bool EmulatedDevice::IsTurnOffSupported() const
{
    CriticalSectionLock guard(GetDeviceLock());
    return configuration_.supportsTurnOff;
}

bool EmulatedDevice::IsLedSupported() const
{
    CriticalSectionLock guard(GetDeviceLock());
    return configuration_.supportsLed;
}

bool EmulatedDevice::Is3gppFeaturesSupported() const
{
    CriticalSectionLock guard(GetDeviceLock());
    return configuration_.supports3gpp;
}

bool EmulatedDevice::IsThresholdLimitationSupported() const
{
    CriticalSectionLock guard(GetDeviceLock());
    return configuration_.supportsSignalThresholdLimitation;
}

bool EmulatedDevice::CheckExclusivity(QString const&, QString const&) const
{
    CriticalSectionLock guard(GetDeviceLock());
    return configuration_.supportsExclusiveDevices;
}

QString EmulatedDevice::RetrieveIpAddress()
{
    CriticalSectionLock guard(GetDeviceLock());
    return GetDeviceState() == DEVICE_STATE_Connected ? configuration_.ipAddress : QString();
}

QString EmulatedDevice::RetrieveDefaultGateway()
{
    CriticalSectionLock guard(GetDeviceLock());
    return GetDeviceState() == DEVICE_STATE_Connected ? configuration_.defaultGateway : QString();
}

QString EmulatedDevice::GetDeviceName() const
{
    return GetDeviceInfo().modelName;
}

} // namespace Private
} // namespace Network
} // namespace Zorv
