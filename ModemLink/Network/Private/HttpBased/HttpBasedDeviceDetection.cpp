#include "ModemLink/Network/Private/HttpBased/HttpBasedDevice.h"

#include "Basis/System/Assert.h"
#include "Basis/System/HttpUtils.h"
#include "Basis/System/Logger.h"
#include "ModemLink/Network/DeviceManager.h"

namespace Zorv {
namespace Network {
namespace Private {

using Facilities::PROPERTY_KIND;
using System::CriticalSectionLock;

namespace {

// Detection attempts a second apart after an arrival or a close, before the
// quarter-minute cadence.
int const AggressiveDetectionTicks = 20;
int const AggressiveDetectionIntervalMilliseconds = 1000;
int const SimpleDetectionIntervalMilliseconds = 15000;
int const PollingIntervalMilliseconds = 1000;
// The loopback request only wakes the system's HTTP stack.
int const BogusRequestTimeoutMilliseconds = 1000;

char const* const ZjtQdlModelName = "Mobile Router (Quanta)";

} // namespace

QString HttpBasedDevice::GetDetectionStateName(DETECTION_STATE state)
{
    switch (state)
    {
    case DETECTION_STATE_None:
        return "DETECTION_STATE_None";
    case DETECTION_STATE_SimpleDetection:
        return "DETECTION_STATE_SimpleDetection";
    case DETECTION_STATE_AggressiveDetection:
        return "DETECTION_STATE_AggressiveDetection";
    case DETECTION_STATE_Polling:
        return "DETECTION_STATE_Polling";
    }
    UNEXPECTED_SWITCH_VALUE(state);
}

void HttpBasedDevice::Invoker_SetDetectionState(DETECTION_STATE state)
{
    if (state == detectionState_)
    {
        if (state == DETECTION_STATE_AggressiveDetection)
            aggressiveTicksLeft_ = AggressiveDetectionTicks;
        return;
    }
    {
        CriticalSectionLock guard(GetDeviceLock());
        bool const isAttached = !commandController_.isNull();
        bool const isDetection =
            state == DETECTION_STATE_SimpleDetection || state == DETECTION_STATE_AggressiveDetection;
        if ((isDetection && isAttached) || (state == DETECTION_STATE_Polling && !isAttached))
            return;
    }
    detectionState_ = state;
    auto const& queue = GetWorkerQueue();
    queue->StopTimer(detectionTimerId_);
    LOG_INFO(GetShortClassName() << "::Invoker_SetDetectionState(detectionState = " << GetDetectionStateName(state)
                                 << ")");
    HttpBasedDevice* self = this;
    switch (state)
    {
    case DETECTION_STATE_None:
        return;
    case DETECTION_STATE_SimpleDetection:
        queue->StartTimer(detectionTimerId_,
                          System::Delegate<void()>(self, &HttpBasedDevice::Invoker_SimpleDetectionTimerRoutine),
                          Milliseconds(SimpleDetectionIntervalMilliseconds), false);
        return;
    case DETECTION_STATE_AggressiveDetection:
        aggressiveTicksLeft_ = AggressiveDetectionTicks;
        queue->StartTimer(detectionTimerId_,
                          System::Delegate<void()>(self, &HttpBasedDevice::Invoker_AggressiveDetectionTimerRoutine),
                          Milliseconds(AggressiveDetectionIntervalMilliseconds), false);
        return;
    case DETECTION_STATE_Polling:
        queue->StartTimer(detectionTimerId_,
                          System::Delegate<void()>(self, &HttpBasedDevice::Invoker_PollingTimerRoutine),
                          Milliseconds(PollingIntervalMilliseconds), false);
        return;
    }
    UNEXPECTED_SWITCH_VALUE(state);
}

void HttpBasedDevice::Invoker_AggressiveDetectionTimerRoutine()
{
    if (aggressiveTicksLeft_ != 0)
        --aggressiveTicksLeft_;
    else
        Invoker_SetDetectionState(DETECTION_STATE_SimpleDetection);
    Invoker_SimpleDetectionTimerRoutine();
}

void HttpBasedDevice::Invoker_SimpleDetectionTimerRoutine()
{
    if (!GetCommandController().isNull() || IsAnotherMainDeviceCurrent())
        return;
    for (CommandControllerPointer const& controller : QList<CommandControllerPointer>(commandControllers_))
    {
        System::PlainTextProperties properties;
        if (!controller->TryFetchPolledProperties(properties, ShortPollingTimeouts, false))
            continue;
        CriticalSectionLock guard(GetDeviceLock());
        if (UpdateProperties(properties))
        {
            commandController_ = controller;
            InitializeAttachedDevice();
            break;
        }
    }
    CommandControllerPointer const attached = GetCommandController();
    if (attached.isNull())
        return;
    Invoker_SetDetectionState(DETECTION_STATE_Polling);
    if (!Invoker_ProcessPolledProperties())
        attached->TraceLastContent();
    else if (GetDeviceInfo().deviceModel == DEVICE_MODEL_ZjtQdl)
        CheckFirmwareUpdateAvailableInContent();
}

DEVICE_MODEL HttpBasedDevice::ChooseDeviceModel(QString const& modelName) const
{
    if (enabledDeviceModels_.contains(DEVICE_MODEL_ZjtQdl) && modelName.contains("QDL", Qt::CaseInsensitive))
        return DEVICE_MODEL_ZjtQdl;
    if (enabledDeviceModels_.contains(DEVICE_MODEL_Huawei) && modelName.contains("Huawei", Qt::CaseInsensitive))
        return DEVICE_MODEL_Huawei;
    if (enabledDeviceModels_.contains(DEVICE_MODEL_Gct))
        return DEVICE_MODEL_Gct;
    return DEVICE_MODEL_Unknown;
}

void HttpBasedDevice::InitializeAttachedDevice()
{
    LOG_INFO(GetShortClassName() << "::InitializeAttachedDevice()");
    CriticalSectionLock guard(GetDeviceLock());
    DeviceInfo info;
    bool const isWimax = IsWimax();
    bool const isLte = IsLte();
    NETWORK_TECHNOLOGIES technologies;
    if (isWimax)
        technologies = NETWORK_TECHNOLOGY_Wimax;
    else if (isLte)
    {
        if (ReadInt(Facilities::PROPERTY_KIND_SupportsLte, 0) == 1)
            technologies |= NETWORK_TECHNOLOGY_Lte;
        if (ReadInt(Facilities::PROPERTY_KIND_Supports2g3g, 0) == 1)
            technologies |= NETWORK_TECHNOLOGY_2g | NETWORK_TECHNOLOGY_3g;
    }
    info.supportedNetworkTechnologies = technologies;
    info.modelName = ReadString(Facilities::PROPERTY_KIND_DeviceName);
    info.deviceModel = ChooseDeviceModel(info.modelName);
    if (info.deviceModel == DEVICE_MODEL_ZjtQdl)
        info.modelName = ZjtQdlModelName;
    info.driverVersion = "CDC";
    info.firmwareVersion = ReadString(Facilities::PROPERTY_KIND_FirmwareVersion);
    info.webGuiUrl = ReadString(Facilities::PROPERTY_KIND_WebGuiUrl);
    if (isWimax)
        info.macAddress = ReadString(Facilities::PROPERTY_KIND_Mac).toUpper();
    if (isLte)
    {
        info.imei = ReadString(Facilities::PROPERTY_KIND_Imei);
        info.iccid = ReadString(Facilities::PROPERTY_KIND_UiccId);
        info.imsi = ReadString(Facilities::PROPERTY_KIND_Imsi);
    }
    SetDeviceInfo(info);
    EnableRelaxation();
    firmwareUpdateDetectedRaised_ = false;
}

void HttpBasedDevice::EnableRelaxation()
{
    CommandControllerPointer const controller = GetCommandController();
    if (!controller.isNull() && !controller->TryEnableRelaxation(LongPollingTimeouts))
        LOG_INFO(GetShortClassName() << ": EnableRelaxation() failed");
}

void HttpBasedDevice::DisableRelaxation()
{
    CommandControllerPointer const controller = GetCommandController();
    if (!controller.isNull() && !controller->TryDisableRelaxation(LongPollingTimeouts))
        LOG_INFO(GetShortClassName() << ": DisableRelaxation() failed");
}

void HttpBasedDevice::ResolverInvoker_TimerRoutine()
{
    if (IsAnotherMainDeviceCurrent())
        return;
    CommandControllerPointer const attached = GetCommandController();
    QList<CommandControllerPointer> const controllers =
        attached.isNull() ? commandControllers_ : QList<CommandControllerPointer>{attached};
    for (CommandControllerPointer const& controller : controllers)
        controller->PerformHostResolution(LongPollingTimeouts);
}

void HttpBasedDevice::HttpBogusInvoker_TimerRoutine()
{
    try
    {
        System::HttpUtils::GetFileSize("http://127.0.0.1/bogus",
                                       System::HttpTimeouts(BogusRequestTimeoutMilliseconds,
                                                            BogusRequestTimeoutMilliseconds,
                                                            BogusRequestTimeoutMilliseconds,
                                                            BogusRequestTimeoutMilliseconds));
    }
    catch (...)
    {
        // The request only wakes the HTTP stack; its outcome means nothing.
    }
}

bool HttpBasedDevice::IsSupportedDevice(QString const& devicePath) const
{
    return devicePath.startsWith(GCT_DEVICE_PREFIX, Qt::CaseInsensitive) ||
           devicePath.startsWith(VID216F_PID0044_DEVICE_PREFIX, Qt::CaseInsensitive);
}

void HttpBasedDevice::ProcessGlobalDeviceInserted(QString const& devicePath)
{
    Device::ProcessGlobalDeviceInserted(devicePath);
    if (devicePath.startsWith("USBSTOR\\CDROM&", Qt::CaseInsensitive))
    {
        ProcessCdromInserted(devicePath);
        return;
    }
    if (!IsSupportedDevice(devicePath))
        return;
    LOG_INFO(GetShortClassName() << ": Device inserted");
    LogPolling("Device inserted", QString());
    if (!GetCommandController().isNull() || GetWorkerQueue().isNull())
        return;
    HttpBasedDevice* self = this;
    Post(System::Delegate<void()>([self] { self->Invoker_SetDetectionState(DETECTION_STATE_AggressiveDetection); }));
    Post(System::Delegate<void()>(self, &HttpBasedDevice::Invoker_AggressiveDetectionTimerRoutine));
}

void HttpBasedDevice::ProcessGlobalDeviceRemoved(QString const& devicePath)
{
    Device::ProcessGlobalDeviceRemoved(devicePath);
    if (!IsSupportedDevice(devicePath))
        return;
    LOG_INFO(GetShortClassName() << ": Device removed");
    LogPolling("Device removed", QString());
    if (GetCommandController().isNull())
        return;
    HttpBasedDevice* self = this;
    Post(System::Delegate<void()>(self, &HttpBasedDevice::Invoker_PollingTimerRoutine));
}

} // namespace Private
} // namespace Network
} // namespace Zorv
