#include "ModemLink/Network/Private/ComPortDevice.h"

#include "Basis/System/Logger.h"
#include "Basis/System/SingleThreadSynchronizeInvoke.h"

namespace Zorv {
namespace Network {
namespace Private {

using System::CriticalSectionLock;

namespace {

int const CdromChecksPerArrival = 10;
int const CdromChecksPerSecond = 2;
int const RemovalChecksPerNotice = 10;
int const RemovalCheckSeconds = 1;

// A CD-ROM the modem shows in storage mode, as its drive reports itself.
struct StorageIdentity
{
    char const* usbIdPrefix;
    char const* vendorName;
    char const* productName;
};

StorageIdentity const AlcatelStorage[] = {{"USB\\VID_1bbb&PID_f000", "USBModem", "MMC Storage"},
                                          {"USB\\VID_1bbb&PID_f000", "ALCATEL", "Mass Storage"}};
StorageIdentity const PexaStorage[] = {{"USB\\VID_0408&PID_ea40", "PEXA", "3G 4G LTE CD-ROM"},
                                       {"USB\\VID_0408&PID_ea41", "PEXA", "3G 4G LTE CD-ROM"}};
StorageIdentity const VelantaStorage[] = {{"USB\\VID_0408&PID_ea42", "Velanta", "modem CD-ROM"}};

template <size_t N>
QStringList FindVolumes(CdromActions& actions, StorageIdentity const (&identities)[N])
{
    QStringList volumes;
    for (StorageIdentity const& identity : identities)
        volumes << actions.FindVolumes(identity.usbIdPrefix, identity.vendorName, identity.productName);
    return volumes;
}

// These modems show their disk beside the modem: it only has to go.
void ForceUnmountAll(CdromActions& actions, QStringList const& volumes, QString const& className,
                     char const* modelName)
{
    for (QString const& volume : volumes)
    {
        LOG_INFO(className << ": Detected CD-ROM for " << modelName << " as drive \"" << volume << "\"");
        actions.ForceUnmount(volume);
    }
}

bool IsCdromPath(QString const& devicePath)
{
    return devicePath.startsWith(QLatin1String("USBSTOR\\CDROM&"), Qt::CaseInsensitive);
}

} // namespace

bool ComPortDevice::IsEnabledModemPath(QString const& devicePath) const
{
    CriticalSectionLock guard(GetDeviceLock());
    for (ComPortDeviceInfo const& row : GetSupportedModemDevices())
    {
        if (enabledDeviceModels_.contains(row.deviceModel) && IsSupportedDevicePath(devicePath, row.devicePaths))
            return true;
    }
    return false;
}

QStringList ComPortDevice::GetSupportedDevicePaths()
{
    CriticalSectionLock guard(GetDeviceLock());
    QStringList paths;
    for (ComPortDeviceInfo const& row : GetSupportedModemDevices())
    {
        if (enabledDeviceModels_.contains(row.deviceModel))
            paths << row.devicePaths;
    }
    return paths;
}

void ComPortDevice::ProcessGlobalDeviceInserted(QString const& devicePath)
{
    Device::ProcessGlobalDeviceInserted(devicePath);
    if (IsCdromPath(devicePath))
    {
        ProcessCdromInserted(devicePath);
        return;
    }
    if (!IsEnabledModemPath(devicePath))
        return;
    DEVICE_STATE const state = GetDeviceState();
    if (state == DEVICE_STATE_PermissionDenied)
    {
        // Plugged in again: the port may be free now.
        UpdateDeviceState(DEVICE_STATE_Absent);
    }
    else if (state != DEVICE_STATE_Absent)
    {
        return;
    }
    LOG_INFO(GetShortClassName() << ": device detected");
    Refresh(false);
}

void ComPortDevice::ProcessCdromInserted(QString const& devicePath)
{
    LOG_INFO(GetShortClassName() << "::ProcessCdromInserted(devicePath = " << devicePath << ")");
    {
        CriticalSectionLock guard(GetDeviceLock());
        cdromChecksLeft_ = CdromChecksPerArrival;
    }
    CheckCdromInsertion();
    if (!hasTimers_)
        return;
    ComPortDevice* self = this;
    GetWorkerQueue()->StartTimer(cdromTimerId_, System::Delegate<void()>(self, &ComPortDevice::CheckCdromInsertion),
                                 Seconds(1) / CdromChecksPerSecond, false);
}

void ComPortDevice::CheckCdromInsertion()
{
    bool isAlcatelEnabled;
    bool isPexaEnabled;
    bool isVelantaEnabled;
    {
        CriticalSectionLock guard(GetDeviceLock());
        if (cdromChecksLeft_ <= 0)
        {
            if (hasTimers_)
                GetWorkerQueue()->StopTimer(cdromTimerId_);
            return;
        }
        --cdromChecksLeft_;
        isAlcatelEnabled = enabledDeviceModels_.contains(DEVICE_MODEL_AlcatelLteOneTouch) ||
                           enabledDeviceModels_.contains(DEVICE_MODEL_AlcatelOneTouch);
        isPexaEnabled = enabledDeviceModels_.contains(DEVICE_MODEL_PexaZjtMarlo);
        isVelantaEnabled = enabledDeviceModels_.contains(DEVICE_MODEL_VelantaZjtMarlo);
    }
    if (isAlcatelEnabled)
        SwitchAlcatelLteOneTouchDriveToNetworkMode();
    if (isPexaEnabled)
        DisablePexaZjtMarloStorage();
    if (isVelantaEnabled)
        DisableVelantaZjtMarloStorage();
}

void ComPortDevice::SwitchAlcatelLteOneTouchDriveToNetworkMode()
{
    QSharedPointer<CdromActions> const actions = GetCdromActions();
    for (QString const& volume : FindVolumes(*actions, AlcatelStorage))
    {
        LOG_INFO(GetShortClassName() << ": Detected CD-ROM for Alcatel LTE One Touch as drive \"" << volume << "\"");
        actions->SetModemMode(volume);
        actions->Eject(volume);
    }
}

void ComPortDevice::DisablePexaZjtMarloStorage()
{
    QSharedPointer<CdromActions> const actions = GetCdromActions();
    ForceUnmountAll(*actions, FindVolumes(*actions, PexaStorage), GetShortClassName(), "Pexa ZJT Marlo");
}

void ComPortDevice::DisableVelantaZjtMarloStorage()
{
    QSharedPointer<CdromActions> const actions = GetCdromActions();
    ForceUnmountAll(*actions, FindVolumes(*actions, VelantaStorage), GetShortClassName(), "Velanta ZJT Marlo");
}

void ComPortDevice::ProcessGlobalDeviceRemoved(QString const& devicePath)
{
    Device::ProcessGlobalDeviceRemoved(devicePath);
    if (!IsEnabledModemPath(devicePath) || GetDeviceState() == DEVICE_STATE_Absent)
        return;
    {
        CriticalSectionLock guard(GetDeviceLock());
        removalChecksLeft_ = RemovalChecksPerNotice;
    }
    if (!hasTimers_)
        return;
    ComPortDevice* self = this;
    GetWorkerQueue()->StartTimer(removalTimerId_,
                                 System::Delegate<void()>(self, &ComPortDevice::Invoker_CheckDeviceRemovalTimerRoutine),
                                 Seconds(RemovalCheckSeconds), true);
}

void ComPortDevice::Invoker_CheckDeviceRemovalTimerRoutine()
{
    QString portName;
    {
        CriticalSectionLock guard(GetDeviceLock());
        if (!isDeviceOpened_ || removalChecksLeft_ <= 0)
        {
            GetWorkerQueue()->StopTimer(removalTimerId_);
            return;
        }
        --removalChecksLeft_;
        portName = portName_;
    }
    if (GetDeviceState() == DEVICE_STATE_Absent)
        return;
    bool isListed = false;
    for (SerialPortRecord const& port : ListSerialPorts())
    {
        if (port.node == portName)
        {
            isListed = true;
            LOG_INFO(GetShortClassName() << ": false device removal notification processed. Doing nothing");
        }
    }
    if (isListed)
        return;
    LOG_INFO(GetShortClassName() << ": device removed");
    TryClose();
}

} // namespace Private
} // namespace Network
} // namespace Zorv
