#include "ModemLink/Network/Private/EmulatedDevice.h"

namespace Zorv {
namespace Network {
namespace Private {

using System::CriticalSectionLock;

namespace {

int const Complete = 100;

} // namespace

// Progress every 5 % while downloading, every 20 % while installing.
EmulatedDevice::FirmwarePhase const EmulatedDevice::Downloading = {
    &FirmwareProgress::downloading, &Configuration::firmwareDownloadingDuration,
    &Configuration::firmwareDownloadingSucceeds, 20, &Device::OnFirmwareUpdateDownloading,
    &EmulatedDevice::Invoker_FirmwareDownloadingRoutine};

EmulatedDevice::FirmwarePhase const EmulatedDevice::Installing = {
    &FirmwareProgress::installing, &Configuration::firmwareInstallingDuration,
    &Configuration::firmwareInstallingSucceeds, 5, &Device::OnFirmwareUpdateInstalling,
    &EmulatedDevice::Invoker_FirmwareInstallingRoutine};

bool EmulatedDevice::IsFirmwareUpdateAvailable() const
{
    CriticalSectionLock guard(GetDeviceLock());
    return configuration_.supportsFirmwareUpdate && configuration_.firmwareUpdateAvailable;
}

void EmulatedDevice::StartFirmwareUpdate()
{
    Post([this] { Invoker_StartFirmwareUpdateRoutine(); });
}

void EmulatedDevice::Invoker_StartFirmwareUpdateRoutine()
{
    StopStateTimer();
    if (IsFirmwareUpdateAvailable())
        StartFirmwarePhase(Downloading);
}

void EmulatedDevice::StartFirmwarePhase(FirmwarePhase const& phase)
{
    int seconds = 0;
    {
        CriticalSectionLock guard(GetDeviceLock());
        firmware_.percent = 0;
        firmware_.*phase.mark = true;
        seconds = configuration_.*phase.duration;
    }
    (this->*phase.raise)(0);
    if (seconds != 0)
    {
        Routine const step = phase.step;
        StartWorkerTimer(&EmulatedDevice::stateTimer_, EmulatedValues::ToMilliseconds(seconds) / phase.ticks,
                         [this, step] { (this->*step)(); });
        return;
    }
    {
        CriticalSectionLock guard(GetDeviceLock());
        firmware_.percent = Complete;
    }
    (this->*phase.step)();
}

bool EmulatedDevice::AdvanceFirmware(FirmwarePhase const& phase, bool& succeeded)
{
    int percent = 0;
    {
        CriticalSectionLock guard(GetDeviceLock());
        if (!(firmware_.*phase.mark))
            return false;
        firmware_.percent += Complete / phase.ticks;
        percent = firmware_.percent;
        if (percent >= Complete)
        {
            StopStateTimer();
            firmware_.*phase.mark = false;
            succeeded = configuration_.*phase.succeeds;
            return true;
        }
    }
    (this->*phase.raise)(percent);
    return false;
}

void EmulatedDevice::Invoker_FirmwareDownloadingRoutine()
{
    bool succeeded = false;
    if (!AdvanceFirmware(Downloading, succeeded))
        return;
    if (!succeeded)
    {
        // The device stays as it was.
        OnFirmwareUpdateCompleted(FIRMWARE_UPDATE_RESULT_DownloadFail);
        return;
    }
    StartFirmwarePhase(Installing);
}

void EmulatedDevice::Invoker_FirmwareInstallingRoutine()
{
    bool succeeded = false;
    if (!AdvanceFirmware(Installing, succeeded))
        return;
    OnFirmwareUpdateCompleted(succeeded ? FIRMWARE_UPDATE_RESULT_Success : FIRMWARE_UPDATE_RESULT_InstallFail);
    SetDeviceState(DEVICE_STATE_Ready);
    OnDeviceStateChanged(DEVICE_STATE_Ready);
    Invoker_StartScanningRoutine(true);
}

} // namespace Private
} // namespace Network
} // namespace Zorv
