#include "ModemLink/Network/Private/VadApi/VadApiDevice.h"

#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "ModemLink/Network/DeviceManager.h"

namespace Zorv {
namespace Network {
namespace Private {

using System::CriticalSectionLock;
using System::Environment;

VadApiDevice* VadApiDevice::instance_ = nullptr;
System::CriticalSection VadApiDevice::instanceLock_;
std::atomic<int> VadApiDevice::secondMilliseconds_(1000);
QStringList const VadApiDevice::VAD_CD_PREFIXES{"USB\\VID_19D2&PID_1225", "USB\\VID_19D2&PID_1403"};

namespace {

// The polling period.
constexpr double PollingSeconds = 1;

// Installed as the library loads; whether the kind is registered is the service's choice.
[[maybe_unused]] bool const vadApiFactoryInstalled = [] {
    DeviceManager::SetDeviceFactory(DEVICE_KIND_Vad, [](DeviceManager* manager) -> Device* {
        return VadApiDevice::CreateInstance(manager);
    });
    return true;
}();

} // namespace

VadApiDevice* VadApiDevice::CreateInstance(DeviceManager* owner)
{
    CriticalSectionLock guard(instanceLock_);
    if (instance_ == nullptr)
        instance_ = new VadApiDevice(owner);
    return instance_;
}

VadApiDevice* VadApiDevice::GetInstance()
{
    CriticalSectionLock guard(instanceLock_);
    return instance_;
}

void VadApiDevice::SetSecondMilliseconds(int milliseconds)
{
    secondMilliseconds_ = milliseconds;
}

int VadApiDevice::Seconds(double count)
{
    return static_cast<int>(count * secondMilliseconds_);
}

VadApiDevice::VadApiDevice(DeviceManager* owner)
    : Device(owner),
      isInitialized_(false),
      networkId_(0),
      signalStrength_(NetworkStatistics::NO_SIGNAL_VALUE),
      referenceSignalStrength_(NetworkStatistics::NO_SIGNAL_VALUE),
      referenceSignalQuality_(NetworkStatistics::NO_SIGNAL_VALUE),
      signalQuality_(NetworkStatistics::NO_SIGNAL_VALUE),
      connectionMode_(DEVICE_CONNECTION_MODE_Unknown),
      registrationStatus_(DEVICE_REGISTRATION_STATUS_Unknown),
      passwordProtectionMode_(PASSWORD_PROTECTION_MODE_Unknown),
      pinTriesRemained_(NetworkStatistics::TRIES_REMAINED_UNDEFINED),
      pukTriesRemained_(NetworkStatistics::TRIES_REMAINED_UNDEFINED),
      unlockCodeTriesRemained_(NetworkStatistics::TRIES_REMAINED_UNDEFINED),
      connectionModePreference_(DEVICE_CONNECTION_MODE_PREFERENCE_Unknown),
      deviceAttachedTicks_(Environment::GetTickCount()),
      pinOkTicks_(Environment::GetTickCount()),
      cdromChecksLeft_(0),
      cdromTimerId_(0),
      isAutoNetworkSelection_(true),
      connectionModePreferenceTimerId_(0),
      pendingConnectionModePreference_(DEVICE_CONNECTION_MODE_PREFERENCE_Unknown),
      scanningStartTicks_(Environment::GetTickCount()),
      scanningSucceededTicks_(scanningStartTicks_),
      isSessionUp_{false, false},
      smsConfig_{},
      isSmsConfigRead_(false),
      isUssdInProgress_(false),
      lastUssdSerial_(0),
      outstandingUssdSerial_(0),
      ussdTimerId_(0),
      ussdAnswerTimerId_(0)
{
}

VadApiDevice::~VadApiDevice()
{
    // A kit callback arriving late finds no device rather than a freed one.
    CriticalSectionLock guard(instanceLock_);
    if (instance_ == this)
        instance_ = nullptr;
}

VadApiDevice::InvokeVadApiFunHelper::InvokeVadApiFunHelper(VadApiDevice const& owner, char const* entryPoint,
                                                           ZtResult const& value)
    : startTicks(Environment::GetTickCount()), device(owner), name(entryPoint), result(value)
{
}

VadApiDevice::InvokeVadApiFunHelper::~InvokeVadApiFunHelper()
{
    uint32_t const elapsed = Environment::GetTickCount() - startTicks;
    LOG_INFO(device.GetShortClassName() << ": " << name << " returned " << ResultText(result)
                                        << "), invocation time: " << elapsed << " ms");
}

QString VadApiDevice::ResultText(ZtResult result)
{
    return QString::number(result) + " (" + VadApiResultToString(result);
}

void VadApiDevice::LogCallError(char const* name, ZtResult result) const
{
    LOG_ERROR(GetShortClassName() << ": " << name << " returned an error: " << ResultText(result) << ")");
}

bool VadApiDevice::IsInitialized() const
{
    return isInitialized_;
}

void VadApiDevice::SetInitialized(bool initialized)
{
    isInitialized_ = initialized;
}

void VadApiDevice::Initialize()
{
    SetInitialized(false);
    if (!kit_.Load(GetShortClassName()))
        return;
    ZtResult const attached = InvokeLogged("ZT_SdkAttach", [this] { return Kit().ZT_SdkAttach(); });
    if (attached != UNI_ERROR_SUCCESS)
    {
        LogCallError("ZT_SdkAttach", attached);
        return;
    }
    if (!RegisterCallbacks())
        return;
    SetInitialized(true);
}

bool VadApiDevice::RegisterCallbacks()
{
    struct Registration
    {
        char const* name;
        std::function<ZtResult()> call;
    };
    VadApiEntryPoints const& kit = Kit();
    Registration const registrations[] = {
        {"ZT_SetSessionStateCallback", [&kit] { return kit.ZT_SetSessionStateCallback(&SessionStateRoutine); }},
        {"ZT_SetSessionStateCallbackIpv6",
         [&kit] { return kit.ZT_SetSessionStateCallbackIpv6(&SessionStateIpv6Routine); }},
        {"ZT_SetNewSMSCallback", [&kit] { return kit.ZT_SetNewSMSCallback(&NewSmsRoutine); }},
        {"ZT_SetNewClass0SmsHttpCallback",
         [&kit] { return kit.ZT_SetNewClass0SmsHttpCallback(&NewClass0SmsRoutine); }},
        {"ZT_SetUSSDEventCallback", [&kit] { return kit.ZT_SetUSSDEventCallback(&UssdEventRoutine); }},
    };
    for (Registration const& registration : registrations)
    {
        ZtResult const result = InvokeLogged(registration.name, registration.call);
        if (result != UNI_ERROR_SUCCESS)
        {
            LogCallError(registration.name, result);
            return false;
        }
    }
    return true;
}

void VadApiDevice::Start()
{
    if (!IsInitialized())
        return;
    Device::Start();
    auto const& queue = GetWorkerQueue();
    if (queue.isNull())
        return;
    cdromTimerId_ = queue->CreateTimer();
    connectionModePreferenceTimerId_ = queue->CreateTimer();
    ussdTimerId_ = queue->CreateTimer();
    ussdAnswerTimerId_ = queue->CreateTimer();
    unsigned int const pollingTimerId = queue->CreateTimer();
    VadApiDevice* self = this;
    queue->StartTimer(pollingTimerId, System::Delegate<void()>(self, &VadApiDevice::Invoker_PollingTimerRoutine),
                      Seconds(PollingSeconds), false);
    SetStarted(true);
}

void VadApiDevice::Refresh(bool)
{
}

void VadApiDevice::ResetCachedFields()
{
    CriticalSectionLock guard(GetDeviceLock());
    networkId_ = 0;
    networkName_.clear();
    signalStrength_ = NetworkStatistics::NO_SIGNAL_VALUE;
    referenceSignalStrength_ = NetworkStatistics::NO_SIGNAL_VALUE;
    referenceSignalQuality_ = NetworkStatistics::NO_SIGNAL_VALUE;
    signalQuality_ = NetworkStatistics::NO_SIGNAL_VALUE;
    connectionMode_ = DEVICE_CONNECTION_MODE_Unknown;
    registrationStatus_ = DEVICE_REGISTRATION_STATUS_Unknown;
    pinTriesRemained_ = NetworkStatistics::TRIES_REMAINED_UNDEFINED;
    pukTriesRemained_ = NetworkStatistics::TRIES_REMAINED_UNDEFINED;
    unlockCodeTriesRemained_ = NetworkStatistics::TRIES_REMAINED_UNDEFINED;
    connectionModePreference_ = DEVICE_CONNECTION_MODE_PREFERENCE_Unknown;
    cellId_.clear();
    locationAreaCode_.clear();
    isAutoNetworkSelection_ = true;
    isSessionUp_[SessionFamilyIpv4] = false;
    isSessionUp_[SessionFamilyIpv6] = false;
    isSmsConfigRead_ = false;
}

bool VadApiDevice::TryClose()
{
    if (!IsInitialized())
        return false;
    SetDeviceInfo(DeviceInfo());
    SetDeviceState(DEVICE_STATE_Absent);
    OnDeviceStateChanged(GetDeviceState());
    auto const& queue = GetWorkerQueue();
    if (!queue.isNull())
        queue->StopTimer(connectionModePreferenceTimerId_);
    ResetCachedFields();
    ClearUssdQueue();
    GetOwner()->RemoveAllExclusivity(this);

    struct Stop
    {
        char const* name;
        decltype(&::ZT_UninitSmsService) call;
        char const* warning;
    };
    VadApiEntryPoints const& kit = Kit();
    Stop const stops[] = {
        {"ZT_UninitSmsService", kit.ZT_UninitSmsService, ": ZT_UninitSmsService failed"},
        {"ZT_UninitUssdService", kit.ZT_UninitUssdService, ": ZT_UninitUssdService failed"},
        {"ZT_UninitDataService", kit.ZT_UninitDataService, ": ZT_UninitDataService failed"},
        {"ZT_UninitNetWorkService", kit.ZT_UninitNetWorkService, ": ZT_UninitNetWorkService failed"},
    };
    for (Stop const& stop : stops)
    {
        if (InvokeLogged(stop.name, stop.call) != UNI_ERROR_SUCCESS)
            LOG_WARN(GetShortClassName() << stop.warning);
    }
    InvokeLogged("ZT_CloseDevice", kit.ZT_CloseDevice);
    return true;
}

void VadApiDevice::Deinitialize()
{
    if (!IsInitialized())
        return;
    // The poll stops first, so no kit call follows the detachment.
    Device::Deinitialize();
    if (GetDeviceState() != DEVICE_STATE_PermissionDenied)
        TryClose();
    if (InvokeLogged("ZT_SdkDetach", Kit().ZT_SdkDetach) != UNI_ERROR_SUCCESS)
        LOG_WARN(GetShortClassName() << ": ZT_SdkDetach failed");
}

QStringList VadApiDevice::GetSupportedDevicePaths()
{
    return VAD_CD_PREFIXES;
}

} // namespace Private
} // namespace Network
} // namespace Zorv
