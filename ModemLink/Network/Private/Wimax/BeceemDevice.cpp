#include "ModemLink/Network/Private/Wimax/BeceemDevice.h"

#include "Basis/System/IO/Path.h"
#include "Basis/System/Process.h"
#include "ModemLink/Network/Private/Wimax/BeceemMessages.h"
#include "ModemLink/Network/Private/Wimax/WimaxTimeBase.h"

#include <cmath>
#include <cstring>

namespace Zorv {
namespace Network {
namespace Private {

using System::CriticalSectionLock;

namespace {

// The search thresholds the chipset applies itself: RSSI in dBm, CINR in dB.
constexpr int32_t SEARCH_RSSI_THRESHOLD = -92;
constexpr int32_t SEARCH_CINR_THRESHOLD = 3;
// Connection times the library may mean: whole seconds that fit a signed 32-bit count.
constexpr double MIN_CONNECTION_SECONDS = 1.0;
constexpr double MAX_CONNECTION_SECONDS = 2147483646.0;

} // namespace

BeceemDevice* BeceemDevice::CreateInstance(DeviceManager* owner, QString const& expectedDriverVersion,
                                           QString const& expectedFirmwareVersion)
{
    return Instance::Create([&]() { return new BeceemDevice(owner, expectedDriverVersion, expectedFirmwareVersion); });
}

BeceemDevice* BeceemDevice::GetInstance()
{
    return Instance::Get();
}

BeceemDevice::BeceemDevice(DeviceManager* owner, QString const& expectedDriverVersion,
                           QString const& expectedFirmwareVersion)
    : CommonApiDeviceImpl<BeceemDevice>(owner),
      extensions_(),
      expectedDriverVersion_(expectedDriverVersion),
      expectedFirmwareVersion_(expectedFirmwareVersion),
      deviceInfoReceivedEvent_(System::EventHandle::CreateAutoResetEvent()),
      blinkTimerId_(0),
      isSupplicantLogEnabled_(false),
      blinkState_(BLINK_INVOKER_STATE_None),
      isLedModeEnabled_(true),
      lastCounterValues_{0, 0},
      previousCounterValues_{0, 0},
      blinkPhase_(false)
{
}

BeceemDevice::~BeceemDevice()
{
    Instance::Clear(this);
}

DEVICE_KIND BeceemDevice::GetKind() const
{
    return DEVICE_KIND_Beceem;
}

QString BeceemDevice::GetMainModulePath() const
{
    return "Beceem/libxvi010.so";
}

QString BeceemDevice::GetMainModuleRegistryPath() const
{
    return QString();
}

QString BeceemDevice::GetSupplicantPath()
{
    return System::IO::Path::Combine(System::IO::Path::Combine(GetLibraryDirectory(), "Beceem"), "eap_supplicant");
}

bool BeceemDevice::BindExtensions()
{
    return BindEntryPoints({
        {"CmdNetworkSearch", reinterpret_cast<void**>(&extensions_.CmdNetworkSearch)},
        {"GetConnectionTime", reinterpret_cast<void**>(&extensions_.GetConnectionTime)},
        {"SubscribeNetworkSearch", reinterpret_cast<void**>(&extensions_.SubscribeNetworkSearch)},
        {"UnsubscribeNetworkSearch", reinterpret_cast<void**>(&extensions_.UnsubscribeNetworkSearch)},
        {"SetSearchThreshold", reinterpret_cast<void**>(&extensions_.SetSearchThreshold)},
        {"RegisterBeceemProprietaryCallback", reinterpret_cast<void**>(&extensions_.RegisterBeceemProprietaryCallback)},
        {"SendBeceemProprietaryMessage", reinterpret_cast<void**>(&extensions_.SendBeceemProprietaryMessage)},
    });
}

void BeceemDevice::Initialize()
{
    CommonApiDevice::Initialize();
    if (!IsInitialized())
        return;
    SetInitialized(false);
    // Every operation of this device calls the extensions without a check.
    if (!BindExtensions())
    {
        LOG_INFO(GetShortClassName() << ": WiMAX is not available");
        GetLibrary().Unload();
        return;
    }
    SetInitialized(true);
    supplicantFile_ = GetSupplicantPath();
    KillStraySupplicant();
}

void BeceemDevice::KillStraySupplicant()
{
    for (uint32_t const pid : System::Process::GetProcesses())
    {
        if (!System::Process::IsRunningFile(pid, supplicantFile_))
            continue;
        LOG_INFO(GetShortClassName() << ": killing the stray EAP supplicant, process " << pid);
        System::Process::Kill(pid, 0);
    }
}

void BeceemDevice::Start()
{
    if (!IsInitialized())
        return;
    CommonApiDevice::Start();
    InvokeLogged("SetSearchThreshold()", [this]() {
        return extensions_.SetSearchThreshold(SEARCH_RSSI_THRESHOLD, SEARCH_CINR_THRESHOLD);
    });
    QSharedPointer<System::SingleThreadSynchronizeInvoke> const invoker(
        new System::SingleThreadSynchronizeInvoke(GetShortClassName() + "::BlinkInvoker"));
    blinkTimerId_ = invoker->CreateTimer();
    {
        CriticalSectionLock guard(blinkLock_);
        blinkInvoker_ = invoker;
    }
    SetStarted(true);
}

void BeceemDevice::Deinitialize()
{
    if (!IsInitialized())
        return;
    CommonApiDevice::Deinitialize();
    QSharedPointer<System::SingleThreadSynchronizeInvoke> invoker;
    {
        CriticalSectionLock guard(blinkLock_);
        invoker.swap(blinkInvoker_);
    }
    if (!invoker.isNull())
        invoker->Dispose(false);
    // The vendor library keeps threads of its own that may outlive this device.
    GetLibrary().SetAutoUnload(false);
}

bool BeceemDevice::TryClose()
{
    if (!IsInitialized())
        return false;
    RestLeds();
    return CommonApiDevice::TryClose();
}

bool BeceemDevice::TurnOff()
{
    if (!IsInitialized())
        return false;
    RestLeds();
    return CommonApiDevice::TurnOff();
}

bool BeceemDevice::SubscribeDeviceNotifications(WIMAX_API_DEVICE_ID* id)
{
    if (!CommonApiDeviceImpl<BeceemDevice>::SubscribeDeviceNotifications(id))
        return false;
    WIMAX_API_RET const result = InvokeLogged("SubscribeNetworkSearch()", [this, id]() {
        return extensions_.SubscribeNetworkSearch(id, &StaticRoutineWrapper::NetworkSearch);
    });
    if (!Subscribed(result))
        return false;
    extensions_.RegisterBeceemProprietaryCallback(&BeceemDevice::BeceemProprietaryCallbackRoutine, this);
    return true;
}

void BeceemDevice::UnsubscribeDeviceNotifications(WIMAX_API_DEVICE_ID* id)
{
    CommonApiDeviceImpl<BeceemDevice>::UnsubscribeDeviceNotifications(id);
    InvokeLogged("UnsubscribeNetworkSearch()", [this, id]() { return extensions_.UnsubscribeNetworkSearch(id); });
}

void BeceemDevice::InitializeAttachedDevice()
{
    if (!IsInitialized())
        return;
    CommonApiDevice::TurnOn();
    deviceInfoReceivedEvent_.Reset();
    SendProprietaryMessage(BeceemMessages::MakeDeviceInfoRequest());
    if (!deviceInfoReceivedEvent_.WaitOne(WimaxTimeBase::Default.deviceInfoWaitMilliseconds))
        LOG_WARN(GetShortClassName() << ": the chipset did not answer the device information request within "
                                     << WimaxTimeBase::Default.deviceInfoWaitMilliseconds
                                     << " ms; the card goes on without it");
    QSharedPointer<System::SingleThreadSynchronizeInvoke> const invoker = GetBlinkInvoker();
    if (invoker.isNull())
        return;
    BeceemDevice* self = this;
    invoker->InvokeEntry(new System::SynchronizeInvoke::ThreadMethodEntryT0<void>(
        System::SynchronizeInvoke::Asynchronous,
        System::Delegate<void()>(self, &BeceemDevice::BlinkInvoker_ApplyCurrentLedMode)));
}

void BeceemDevice::CheckVersions(DeviceInfo const& info)
{
    LOG_INFO(GetShortClassName() << "::CheckVersions()");
    CompareVersions(System::Version(info.driverVersion), System::Version(expectedDriverVersion_), "driver");
    CompareVersions(System::Version(info.firmwareVersion), System::Version(expectedFirmwareVersion_), "firmware");
}

void BeceemDevice::StartConnecting(QString const& networkName)
{
    if (!IsInitialized())
        return;
    PostBlinkStateUnlessAlready(BLINK_INVOKER_STATE_Connecting);
    SendProprietaryMessage(BeceemMessages::MakeSplitEapOptionsRequest());
    CommonApiDevice::StartConnecting(networkName);
}

System::DateTime BeceemDevice::GetConnectedTime()
{
    System::DateTime const now = System::DateTime::Now();
    if (!IsInitialized())
        return now;
    WIMAX_API_DEVICE_ID id = TakeCardDeviceId();
    double seconds = 0;
    WIMAX_API_RET const result = InvokeLogged(
        "GetConnectionTime()", [this, &id, &seconds]() { return extensions_.GetConnectionTime(&id, &seconds); });
    double const whole = std::trunc(seconds);
    // Comparisons are false for NaN as well.
    if (result != WIMAX_API_RET_SUCCESS || !(whole >= MIN_CONNECTION_SECONDS && whole <= MAX_CONNECTION_SECONDS))
        return now;
    return now - System::TimeSpan(static_cast<qint64>(whole));
}

void BeceemDevice::UpdateNetworkStatisticsNetworkName(NetworkStatistics& statistics)
{
    if (!IsInitialized())
        return;
    CommonApiDevice::UpdateNetworkStatisticsNetworkName(statistics);
    WIMAX_API_DEVICE_ID id = TakeCardDeviceId();
    WIMAX_API_LINK_STATUS_INFO link;
    std::memset(&link, 0, sizeof link);
    link.structureSize = sizeof link;
    WIMAX_API_RET const result =
        InvokeLogged("GetLinkStatus()", [this, &id, &link]() { return GetApi().GetLinkStatus(&id, &link); });
    if (result == WIMAX_API_RET_SUCCESS)
    {
        // The network access provider part of the base-station id.
        uint32_t const networkId = (link.bsId[0] << 16) | (link.bsId[1] << 8) | link.bsId[2];
        statistics.UpdateNetworkInfo(statistics.networkName, networkId);
    }
    else if (result == WIMAX_API_RET_PERMISSION_DENIED)
    {
        ProcessPermissionDenied();
    }
}

void BeceemDevice::Invoker_ProcessDeviceStatusChange(unsigned char deviceIndex, WIMAX_API_DEVICE_STATUS status,
                                                     WIMAX_API_STATUS_REASON reason,
                                                     WIMAX_API_CONNECTION_PROGRESS_INFO progress)
{
    CommonApiDevice::Invoker_ProcessDeviceStatusChange(deviceIndex, status, reason, progress);
    switch (status)
    {
    case WIMAX_API_DEVICE_STATUS_Data_Connected:
        PostBlinkStateUnlessAlready(BLINK_INVOKER_STATE_Connected);
        break;
    case WIMAX_API_DEVICE_STATUS_Connecting:
        PostBlinkStateUnlessAlready(BLINK_INVOKER_STATE_Connecting);
        break;
    case WIMAX_API_DEVICE_STATUS_Ready:
    case WIMAX_API_DEVICE_STATUS_Scanning:
        break;
    default:
        PostBlinkState(BLINK_INVOKER_STATE_None);
        break;
    }
}

bool BeceemDevice::IsLedSupported() const
{
    return true;
}

void BeceemDevice::SetLedMode(bool enabled)
{
    QSharedPointer<System::SingleThreadSynchronizeInvoke> const invoker = GetBlinkInvoker();
    if (invoker.isNull())
        return;
    BeceemDevice* self = this;
    invoker->InvokeEntry(new System::SynchronizeInvoke::ThreadMethodEntryT1<void, bool>(
        System::SynchronizeInvoke::Asynchronous,
        System::Delegate<void(bool)>(self, &BeceemDevice::BlinkInvoker_SetLedMode), enabled));
}

void BeceemDevice::SetSupplicantLogEnabled(bool enabled)
{
    CriticalSectionLock guard(GetDeviceLock());
    isSupplicantLogEnabled_ = enabled;
}

QString BeceemDevice::GetDeviceName() const
{
    return "Pexa Tandry";
}

void BeceemDevice::ProcessGlobalDeviceInserted(QString const& devicePath)
{
    Device::ProcessGlobalDeviceInserted(devicePath);
}

bool BeceemDevice::IsThresholdLimitationSupported() const
{
    return true;
}

bool BeceemDevice::CanManageWifi() const
{
    return false;
}

} // namespace Private
} // namespace Network
} // namespace Zorv
