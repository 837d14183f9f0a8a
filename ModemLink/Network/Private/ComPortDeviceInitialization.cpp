#include "ModemLink/Network/Private/ComPortDevice.h"

#include "Basis/System/Assert.h"
#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "Basis/System/Settings.h"
#include "Basis/System/SingleThreadSynchronizeInvoke.h"
#include "Basis/System/Type.h"
#include "ModemLink/Network/Private/ComPortDeviceModels.h"
#include "ModemLink/Network/Private/Facilities/HuaweiNdisManager.h"
#include "ModemLink/Network/Private/Facilities/ModemDialer.h"
#include "ModemLink/Network/Private/ModemAdapterLookup.h"
#include "ModemLink/Network/Private/ModemPortDiscovery.h"

namespace Zorv {
namespace Network {
namespace Private {

using System::CriticalSectionLock;
using System::Environment;
using namespace Facilities;

namespace {

int const SimMissingDelaySeconds = 5;
// How long a tty of a modem whose row names no AT interface may take to answer "AT".
int const AtProbeMilliseconds = 500;

QString ConnectorTypeName(Connector const& connector)
{
    return System::Type::GetShortName(typeid(connector));
}

} // namespace

void ComPortDevice::Invoker_InitializeDeviceStep1()
{
    LOG_INFO(GetShortClassName() << "::Invoker_InitializeDeviceStep1()");
    {
        CriticalSectionLock guard(GetDeviceLock());
        if (isDeviceOpened_ || IsAboutToSleep())
            return;
        ModemPortChoice const choice =
            FindModemPort(ListSerialPorts(), GetSupportedModemDevices(), enabledDeviceModels_,
                          [](QString const& node) { return ProbeAtPort(node, AtProbeMilliseconds); });
        if (!choice.found)
            return;
        portName_ = choice.atPort;
        ++openAttempts_;
        if (!controller_->OpenDevice(portName_, DeviceModelToAtDeviceModel(choice.row.deviceModel)))
        {
            LOG_WARN("Couldn't open device \"" << portName_ << "\" in AtCommandController");
            portName_.clear();
            return;
        }
        bool const isNdisMode = controller_->IsHuaweiNdisModeSupported();
        if (!choice.row.networkDrivers.isEmpty())
        {
            adapterId_ = ModemAdapterLookup::RetrieveEthernetAdapterId(choice.usbDevice, choice.row.networkDrivers);
            bool const dialsWithoutAdapter = choice.row.deviceModel == DEVICE_MODEL_Huawei && !isNdisMode;
            if (adapterId_.isEmpty() && !dialsWithoutAdapter)
            {
                AbandonOpenedPort("Couldn't retrieve ethernet adapter");
                return;
            }
        }
        QSharedPointer<Connector> connector = CreateConnector(choice.dataPort, isNdisMode);
        if (!connector->IsInitialized())
        {
            QString const connectorName = ConnectorTypeName(*connector);
            connector.reset();
            AbandonOpenedPort("Couldn't initialize connector in " + connectorName);
            return;
        }
        LOG_INFO(GetShortClassName() << ": Using " << ConnectorTypeName(*connector) << " as Connector");
        connector_ = connector;
        SubscribeConnector(*connector);
        DeviceInfo info;
        info.driverVersion = ModemAdapterLookup::RetrieveDriverVersionForComPort(portName_);
        info.deviceModel = choice.row.deviceModel;
        activationTick_ = Environment::GetTickCount();
        SetDeviceInfo(info);
        isDeviceOpened_ = true;
        GetWorkerQueue()->StopTimer(removalTimerId_);
    }
    Invoker_InitializeDeviceStep2();
}

QList<SerialPortRecord> ComPortDevice::ListSerialPorts()
{
    SerialPortSource source;
    {
        CriticalSectionLock guard(singletonLock_);
        source = serialPortSource_;
    }
    if (source)
        return source();
    return ReadSerialPorts(System::Settings::GetGlobalString("ExtraSerialPorts", QString()));
}

QSharedPointer<Connector> ComPortDevice::CreateConnector(QString const& dataPort, bool isNdisMode)
{
    switch (controller_->GetModel())
    {
    case AT_DEVICE_MODEL_Huawei:
        if (isNdisMode)
            return QSharedPointer<Connector>(new HuaweiNdisManager());
        CheckAllEthernetDevice();
        return QSharedPointer<Connector>(new ModemDialer(dataPort));
    case AT_DEVICE_MODEL_AlcatelLteOneTouch:
        return controller_;
    default:
        return QSharedPointer<Connector>(new ModemDialer(dataPort));
    }
}

void ComPortDevice::AbandonOpenedPort(QString const& warning)
{
    LOG_WARN(warning);
    portName_.clear();
    adapterId_.clear();
    --openAttempts_;
    controller_->CloseDevice(false);
}

void ComPortDevice::Invoker_InitializeDeviceStep2()
{
    LOG_INFO(GetShortClassName() << "::Invoker_InitializeDeviceStep2()");
    AT_DEVICE_OPERATION_STATE const operationState = controller_->GetOperationState();
    bool const isSimMissing = operationState == AT_DEVICE_OPERATION_STATE_SimBusy ||
                              operationState == AT_DEVICE_OPERATION_STATE_SimMissing;
    bool isDelayElapsed;
    {
        CriticalSectionLock guard(GetDeviceLock());
        isDelayElapsed = simMissingDelayElapsed_;
        if (isSimMissing && !isDelayElapsed)
        {
            ComPortDevice* self = this;
            GetWorkerQueue()->StartTimer(
                simMissingDelayTimerId_,
                System::Delegate<void()>(self, &ComPortDevice::Invoker_SimMissingDelayTimerRoutine),
                Seconds(SimMissingDelaySeconds), false);
            return;
        }
        simMissingDelayElapsed_ = false;
        if (!isSimMissing)
            GetWorkerQueue()->StopTimer(simMissingDelayTimerId_);
    }
    switch (operationState)
    {
    case AT_DEVICE_OPERATION_STATE_Closed:
        TryClose();
        Refresh(false);
        break;
    case AT_DEVICE_OPERATION_STATE_Initializing:
        break;
    case AT_DEVICE_OPERATION_STATE_SimBusy:
    case AT_DEVICE_OPERATION_STATE_SimMissing:
        UpdateDeviceState(DEVICE_STATE_SimAbsent);
        break;
    case AT_DEVICE_OPERATION_STATE_PinRequired:
        UpdateDeviceState(DEVICE_STATE_PasswordRequired);
        break;
    case AT_DEVICE_OPERATION_STATE_PukRequired:
        UpdateDeviceState(DEVICE_STATE_PasswordResetRequired);
        break;
    case AT_DEVICE_OPERATION_STATE_CardLocked:
        UpdateDeviceState(DEVICE_STATE_CardUnlockCodeRequired);
        break;
    case AT_DEVICE_OPERATION_STATE_Ready:
        Invoker_InitializeReady();
        break;
    default:
        UNEXPECTED_SWITCH_VALUE(operationState);
    }
}

void ComPortDevice::Invoker_InitializeReady()
{
    {
        CriticalSectionLock guard(GetDeviceLock());
        DeviceInfo info = GetDeviceInfo();
        info.imsi = controller_->GetImsi();
        info.imei = controller_->GetImei();
        info.iccid = controller_->GetIccid();
        info.firmwareVersion = controller_->GetFirmwareVersion();
        info.modelName = controller_->GetModelName();
        info.supportedNetworkTechnologies = SupportedTechnologiesOf(controller_->GetModel(), info.modelName);
        SetDeviceInfo(info);
        activationTick_ = Environment::GetTickCount();
    }
    Invoker_InitializePdpContext();
    bool changed;
    {
        // A working link stays as it is: setting Scanning again would make it
        // flicker. A modem turned off, even since the check, stays off.
        CriticalSectionLock guard(GetDeviceLock());
        DEVICE_STATE const state = GetDeviceState();
        if (state == DEVICE_STATE_Connecting || state == DEVICE_STATE_ObtainingIp ||
            state == DEVICE_STATE_Connected || state == DEVICE_STATE_SoftwareOff)
            return;
        changed = state != DEVICE_STATE_Scanning;
        SetDeviceState(DEVICE_STATE_Scanning);
    }
    if (changed)
        OnDeviceStateChanged(GetDeviceState());
    DEVICE_MODEL const model = GetDeviceInfo().deviceModel;
    if (model == DEVICE_MODEL_PexaZjtMarlo || model == DEVICE_MODEL_VelantaZjtMarlo)
        CheckFirmwareUpdateAvailableInContent();
    Scan(false);
}

void ComPortDevice::Invoker_SimMissingDelayTimerRoutine()
{
    LOG_INFO(GetShortClassName() << "::Invoker_SimMissingDelayTimerRoutine()");
    GetWorkerQueue()->StopTimer(simMissingDelayTimerId_);
    {
        CriticalSectionLock guard(GetDeviceLock());
        simMissingDelayElapsed_ = true;
    }
    Invoker_InitializeDeviceStep2();
}

void ComPortDevice::Invoker_InitializePdpContext()
{
    QSharedPointer<Connector> connector;
    NetworkProfile profile;
    {
        CriticalSectionLock guard(GetDeviceLock());
        if (!DeviceStateHelper::IsDeviceInitialized(GetDeviceState()))
            return;
        connector = connector_;
        if (ALARM_IF(!connector))
            return;
        profile = GetNetworkProfile();
    }
    controller_->SetPdpContextParameters("IP", profile.apn);
    connector->SetDialParams(profile.number, profile.userName, profile.password);
    if (connector != controller_)
        connector->SetPdpContextParameters("IP", profile.apn);
}

void ComPortDevice::SetPermissionDeniedState()
{
    LOG_INFO(GetShortClassName() << "::SetPermissionDeniedState()");
    UpdateDeviceState(DEVICE_STATE_PermissionDenied);
}

} // namespace Private
} // namespace Network
} // namespace Zorv
