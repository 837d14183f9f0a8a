#include "ModemLink/Network/Private/ComPortDevice.h"

#include "Basis/System/Assert.h"
#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/SingleThreadSynchronizeInvoke.h"
#include "ModemLink/Network/DeviceManager.h"
#include "ModemLink/Network/Private/Facilities/HuaweiNdisManager.h"

#include <QDir>

namespace Zorv {
namespace Network {
namespace Private {

using System::CriticalSectionLock;
using System::Environment;

ComPortDevice* ComPortDevice::instance_ = nullptr;
System::CriticalSection ComPortDevice::singletonLock_;
std::atomic<int> ComPortDevice::secondMilliseconds_(1000);
ComPortDevice::SerialPortSource ComPortDevice::serialPortSource_;
QSharedPointer<CdromActions> ComPortDevice::cdromActions_;
QFileInfo const ComPortDevice::HUAWEI_SERVICE_PATH(ComPortDevice::GetHuaweiServicePath());
QStringList const ComPortDevice::HUAWEI_SERVICE_FILES{"DataCard_Setup.exe", "DataCard_Setup64.exe", "DCService.exe",
                                                      "DCSHelper.exe"};

namespace {

int const PresenceChecksPerRefresh = 200;
int const PermissionDeniedOpenAttempts = 180;
int const PresenceIntervalSeconds = 1;
int const PermissionDeniedRetrySeconds = 60;
int const PollingIntervalSeconds = 2;
uint32_t const ScanningReportMilliseconds = 10000;
uint32_t const QuietAfterActivationMilliseconds = 20000;

// Installed as the library loads; whether the kind is registered is the service's choice.
[[maybe_unused]] bool const comPortFactoryInstalled = [] {
    DeviceManager::SetDeviceFactory(DEVICE_KIND_ComPort, [](DeviceManager* manager) -> Device* {
        return ComPortDevice::CreateInstance(manager);
    });
    return true;
}();

} // namespace

QString ComPortDevice::GetHuaweiServicePath()
{
    return QDir(System::RuntimePaths::GetGlobalDataDirectory()).filePath("DatacardService") + "/";
}

void ComPortDevice::SetSecondMilliseconds(int milliseconds)
{
    secondMilliseconds_ = milliseconds;
}

void ComPortDevice::SetSerialPortSource(SerialPortSource const& source)
{
    CriticalSectionLock guard(singletonLock_);
    serialPortSource_ = source;
}

int ComPortDevice::Seconds(int count)
{
    return count * secondMilliseconds_;
}

void ComPortDevice::SetCdromActions(QSharedPointer<CdromActions> const& actions)
{
    CriticalSectionLock guard(singletonLock_);
    cdromActions_ = actions;
}

QSharedPointer<CdromActions> ComPortDevice::GetCdromActions()
{
    CriticalSectionLock guard(singletonLock_);
    if (cdromActions_.isNull())
        cdromActions_.reset(new CdromActions);
    return cdromActions_;
}

ComPortDevice* ComPortDevice::CreateInstance(DeviceManager* owner)
{
    if (instance_ == nullptr)
        instance_ = new ComPortDevice(owner);
    return instance_;
}

ComPortDevice::ComPortDevice(DeviceManager* owner)
    : Device(owner),
      presenceTimerId_(0),
      presenceAsks_(0),
      removalTimerId_(0),
      cdromTimerId_(0),
      connectTimerId_(0),
      simMissingDelayTimerId_(0),
      pollingTimerId_(0),
      hasTimers_(false),
      activationTick_(0),
      scanStartTick_(Environment::GetTickCount()),
      lastScanSucceededTick_(scanStartTick_),
      isDeviceOpened_(false),
      presenceChecksLeft_(0),
      openAttempts_(0),
      removalChecksLeft_(0),
      cdromChecksLeft_(0),
      pollingLogger_("ComPortTrace"),
      simMissingDelayElapsed_(false),
      turnOffPending_(false),
      connectAbandoned_(false),
      isNetworkNameMissing_(false),
      networkNameMissingTick_(0)
{
    ComPortDevice* self = this;
    controller_.reset(new Facilities::AtCommandController(
        System::Delegate<void(QString)>(self, &ComPortDevice::LogPolling)));
}

ComPortDevice::~ComPortDevice()
{
    CriticalSectionLock guard(singletonLock_);
    if (instance_ == this)
        instance_ = nullptr;
}

void ComPortDevice::Start()
{
    Device::Start();
    ComPortDevice* self = this;
    GetWorkerQueue()->InvokeNowOrSync(System::Delegate<void()>(self, &ComPortDevice::Invoker_Start));
}

void ComPortDevice::Invoker_Start()
{
    LOG_INFO(GetShortClassName() << "::Invoker_Start()");
    // A second start keeps the timers and subscriptions of the first.
    if (hasTimers_)
        return;
    bool isHuaweiEnabled;
    {
        CriticalSectionLock guard(GetDeviceLock());
        isHuaweiEnabled = enabledDeviceModels_.contains(DEVICE_MODEL_Huawei);
    }
    if (isHuaweiEnabled)
        Facilities::HuaweiNdisManager::LoadHuaweiNdisLibrary(Environment::GetBasisDirectory());

    SubscribeController(true);

    ComPortDevice* self = this;
    auto const& queue = GetWorkerQueue();
    presenceTimerId_ = queue->CreateTimer();
    removalTimerId_ = queue->CreateTimer();
    cdromTimerId_ = queue->CreateTimer();
    simMissingDelayTimerId_ = queue->CreateTimer();
    connectTimerId_ = queue->CreateTimer();
    pollingTimerId_ = queue->CreateTimer();
    hasTimers_ = true;
    queue->StartTimer(pollingTimerId_, System::Delegate<void()>(self, &ComPortDevice::Invoker_PollingTimerRoutine),
                      Seconds(PollingIntervalSeconds), false);
    {
        CriticalSectionLock guard(GetDeviceLock());
        activationTick_ = Environment::GetTickCount();
    }
    SetStarted(true);
}

void ComPortDevice::Deinitialize()
{
    Device::Deinitialize();
    SubscribeController(false);
    QSharedPointer<Facilities::Connector> const connector = GetConnector();
    if (!connector.isNull())
        UnsubscribeConnector(*connector);
    controller_->Dispose();
}

void ComPortDevice::Refresh(bool close)
{
    if (GetDeviceState() == DEVICE_STATE_PermissionDenied)
    {
        // The manager refreshes every device when its choice changes, which the
        // state itself causes: only a full refresh (start, wake-up) searches the
        // held port again; the minute's retry goes on meanwhile.
        if (!close)
        {
            RefreshDeviceState();
            return;
        }
        UpdateDeviceState(DEVICE_STATE_Absent);
    }
    if (close)
        TryClose();
    {
        CriticalSectionLock guard(GetDeviceLock());
        presenceChecksLeft_ = PresenceChecksPerRefresh;
        openAttempts_ = 0;
    }
    StartPresenceTimer(PresenceIntervalSeconds);
    RefreshDeviceState();
}

void ComPortDevice::StartPresenceTimer(int intervalSeconds)
{
    AskPresenceTimer(intervalSeconds);
}

void ComPortDevice::StopPresenceTimer()
{
    AskPresenceTimer(0);
}

// The queue runs a caller's own ask at once and posts another thread's: a close's
// stop, posted while the worker is busy, would otherwise undo the search that the
// worker's refresh started meanwhile on seeing the device Absent.
void ComPortDevice::AskPresenceTimer(int intervalSeconds)
{
    if (!hasTimers_)
        return;
    unsigned int ask;
    {
        CriticalSectionLock guard(GetDeviceLock());
        ask = ++presenceAsks_;
    }
    ComPortDevice* self = this;
    Post(System::Delegate<void()>(
        [self, ask, intervalSeconds] { self->Invoker_ApplyPresenceAsk(ask, intervalSeconds); }));
}

void ComPortDevice::Invoker_ApplyPresenceAsk(unsigned int ask, int intervalSeconds)
{
    CriticalSectionLock guard(GetDeviceLock());
    if (ask != presenceAsks_)
        return;
    if (intervalSeconds <= 0)
    {
        GetWorkerQueue()->StopTimer(presenceTimerId_);
        return;
    }
    ComPortDevice* self = this;
    GetWorkerQueue()->StartTimer(presenceTimerId_,
                                 System::Delegate<void()>(self, &ComPortDevice::Invoker_CheckDevicePresenceTimerRoutine),
                                 Seconds(intervalSeconds), false);
}

void ComPortDevice::Invoker_CheckDevicePresenceTimerRoutine()
{
    {
        CriticalSectionLock guard(GetDeviceLock());
        if (isDeviceOpened_)
        {
            StopPresenceTimer();
            return;
        }
        if (GetDeviceState() != DEVICE_STATE_PermissionDenied)
        {
            if (presenceChecksLeft_ <= 0)
            {
                StopPresenceTimer();
                int const failedOpens = openAttempts_;
                if (failedOpens >= PermissionDeniedOpenAttempts)
                {
                    SetPermissionDeniedState();
                    // The holder of the port may let it go: try it now and then.
                    StartPresenceTimer(PermissionDeniedRetrySeconds);
                }
                LOG_INFO(GetShortClassName() << ": No modem opened after " << PresenceChecksPerRefresh << " checks, "
                                             << failedOpens << " failed opens");
                return;
            }
            --presenceChecksLeft_;
        }
    }
    Invoker_InitializeDeviceStep1();
}

void ComPortDevice::Invoker_PollingTimerRoutine()
{
    if (Invoker_RetrieveDeviceState() != DEVICE_STATE_Scanning)
        return;
    Invoker_InitializePdpContext();
    uint32_t const now = Environment::GetTickCount();
    uint32_t sinceSuccess;
    uint32_t sinceScanStart;
    uint32_t sinceActivation;
    {
        CriticalSectionLock guard(GetDeviceLock());
        sinceSuccess = now - lastScanSucceededTick_;
        sinceScanStart = now - scanStartTick_;
        sinceActivation = now - activationTick_;
    }
    QString const networkName = controller_->GetNetworkName();
    if (networkName.isEmpty())
    {
        if (sinceActivation < QuietAfterActivationMilliseconds)
            return;
        if (sinceScanStart < sinceSuccess && sinceScanStart < ScanningReportMilliseconds)
            return;
        ReportScanningFailed(now);
        return;
    }
    int const rssi = controller_->GetRssi();
    if (sinceSuccess < sinceScanStart && sinceSuccess < ScanningReportMilliseconds)
        return;
    QString const baseStation = ReadBaseStationId();
    int const sinr = controller_->GetSinr();
    double const rsrq = controller_->GetRsrq();
    int const rsrp = controller_->GetRsrp();
    int const percent = CalculateSignalQualityPercentBySignalStrength(rssi);
    if (!TryRaiseOnScanningSucceeded(networkName, baseStation, sinr, rssi, rsrq, rsrp, percent))
    {
        ReportScanningFailed(now);
        return;
    }
    CriticalSectionLock guard(GetDeviceLock());
    lastScanSucceededTick_ = now;
}

void ComPortDevice::ReportScanningFailed(uint32_t now)
{
    OnScanningFailed();
    OnDeviceStateChanged(GetDeviceState());
    CriticalSectionLock guard(GetDeviceLock());
    scanStartTick_ = now;
}

DEVICE_STATE ComPortDevice::Invoker_RetrieveDeviceState()
{
    DEVICE_STATE state;
    {
        CriticalSectionLock guard(GetDeviceLock());
        state = GetDeviceState();
        if (!isDeviceOpened_ || state < DEVICE_STATE_Ready || state == DEVICE_STATE_PermissionDenied)
            return state;
    }
    if (state == DEVICE_STATE_Ready)
    {
        ALARM_TEXT("DEVICE_STATE_Ready is not permitted for this device");
        return state;
    }
    if (CheckConnection())
    {
        if (state != DEVICE_STATE_Connected)
            UpdateConnectedState();
    }
    else if (state != DEVICE_STATE_Scanning && state != DEVICE_STATE_Connecting)
    {
        Scan(false);
    }
    return GetDeviceState();
}

void ComPortDevice::SetDeviceState(DEVICE_STATE state)
{
    CriticalSectionLock guard(GetDeviceLock());
    bool const leavesPermissionDenied =
        state == DEVICE_STATE_Absent && GetDeviceState() == DEVICE_STATE_PermissionDenied;
    if (isDeviceOpened_ || state == DEVICE_STATE_PermissionDenied || leavesPermissionDenied)
        Device::SetDeviceState(state);
    turnOffPending_ = false;
}

void ComPortDevice::StartScanning()
{
    Scan(true);
}

// The worker's own passes run beside a caller's turn-off: checked under the
// lock, they keep it.
void ComPortDevice::Scan(bool turnsOn)
{
    {
        CriticalSectionLock guard(GetDeviceLock());
        DEVICE_STATE const state = GetDeviceState();
        if (!DeviceStateHelper::CanStartScanning(state) || (!turnsOn && state == DEVICE_STATE_SoftwareOff))
            return;
        if (turnOffPending_)
        {
            SetDeviceState(DEVICE_STATE_SoftwareOff);
        }
        else
        {
            scanStartTick_ = Environment::GetTickCount();
            SetDeviceState(DEVICE_STATE_Scanning);
        }
    }
    OnDeviceStateChanged(GetDeviceState());
}

bool ComPortDevice::TurnOn()
{
    if (!DeviceStateHelper::IsDeviceInitialized(GetDeviceState()))
        return false;
    {
        CriticalSectionLock guard(GetDeviceLock());
        activationTick_ = Environment::GetTickCount();
    }
    StartScanning();
    return true;
}

bool ComPortDevice::TurnOff()
{
    DEVICE_STATE const state = GetDeviceState();
    if (!DeviceStateHelper::IsDeviceInitialized(state))
        return false;
    if (state == DEVICE_STATE_Connecting || state == DEVICE_STATE_ObtainingIp || state == DEVICE_STATE_Connected)
    {
        {
            CriticalSectionLock guard(GetDeviceLock());
            turnOffPending_ = true;
        }
        return StartDisconnecting();
    }
    UpdateDeviceState(DEVICE_STATE_SoftwareOff);
    return true;
}

bool ComPortDevice::TryClose()
{
    controller_->ForceDisconnectZjtMarlo();
    QSharedPointer<Facilities::Connector> oldConnector;
    {
        CriticalSectionLock guard(GetDeviceLock());
        if (!isDeviceOpened_)
            return false;
        StopPresenceTimer();
        SetDeviceState(DEVICE_STATE_Absent);
        isDeviceOpened_ = false;
        portName_.clear();
        adapterId_.clear();
        connectAbandoned_ = false;
        isNetworkNameMissing_ = false;
        controller_->CloseDevice(false);
        oldConnector.swap(connector_);
    }
    SetFirmwareUpdateAvailable(false);
    if (!oldConnector.isNull())
        UnsubscribeConnector(*oldConnector);
    oldConnector.reset();
    OnRawUssdCanceled(QString());
    SetDeviceInfo(DeviceInfo());
    OnDeviceStateChanged(GetDeviceState());
    return true;
}

QSharedPointer<Facilities::Connector> ComPortDevice::GetConnector() const
{
    CriticalSectionLock guard(GetDeviceLock());
    return connector_;
}

QString ComPortDevice::GetPortName() const
{
    CriticalSectionLock guard(GetDeviceLock());
    return portName_;
}

QString ComPortDevice::GetAdapterId() const
{
    CriticalSectionLock guard(GetDeviceLock());
    return adapterId_;
}

void ComPortDevice::SetPollingLogEnabled(bool enabled)
{
    pollingLogger_.SetEnabled(enabled);
}

void ComPortDevice::LogPolling(QString text)
{
    pollingLogger_.LogContent(text);
}

void ComPortDevice::EnableDeviceModel(DEVICE_MODEL model)
{
    CriticalSectionLock guard(GetDeviceLock());
    enabledDeviceModels_.insert(model);
}

bool ComPortDevice::CheckAllEthernetDevice()
{
    LOG_INFO(GetShortClassName() << "::CheckAllEthernetDevice()");
    LOG_WARN("CheckAllEthernetDevice(): Connect to HuaweiMobilePort Failed");
    return true;
}

} // namespace Private
} // namespace Network
} // namespace Zorv
