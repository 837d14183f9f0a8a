#include "ModemLink/Network/Private/HttpBased/HttpBasedDevice.h"

#include "Basis/System/Logger.h"

namespace Zorv {
namespace Network {
namespace Private {

using System::CriticalSectionLock;

namespace {

// The router's storage identity before it switches to its network mode.
char const* const ZjtQdlCdromUsbPrefix = "USB\\VID_0408&PID_f000";
char const* const ZjtQdlCdromVendor = "QDL";
char const* const ZjtQdlCdromProduct = "Mass storage";
// The drive is looked for this many times, half a second apart, after a CD-ROM arrives.
int const CdromChecks = 10;
int const CdromCheckIntervalMilliseconds = 500;

} // namespace

void HttpBasedDevice::ProcessCdromInserted(QString const& devicePath)
{
    LOG_INFO(GetShortClassName() << "::ProcessCdromInserted(devicePath = " << devicePath << ")");
    {
        CriticalSectionLock guard(GetDeviceLock());
        cdromChecksLeft_ = CdromChecks;
    }
    CheckCdromInsertion();
    if (GetWorkerQueue().isNull())
        return;
    HttpBasedDevice* self = this;
    GetWorkerQueue()->StartTimer(cdromTimerId_,
                                 System::Delegate<void()>(self, &HttpBasedDevice::CheckCdromInsertion),
                                 Milliseconds(CdromCheckIntervalMilliseconds), false);
}

void HttpBasedDevice::CheckCdromInsertion()
{
    {
        CriticalSectionLock guard(GetDeviceLock());
        if (cdromChecksLeft_ <= 0)
        {
            if (!GetWorkerQueue().isNull())
                GetWorkerQueue()->StopTimer(cdromTimerId_);
            return;
        }
        --cdromChecksLeft_;
        if (!enabledDeviceModels_.contains(DEVICE_MODEL_ZjtQdl))
            return;
    }
    SwitchZjtQdlDriveToDongleMode();
}

void HttpBasedDevice::SwitchZjtQdlDriveToDongleMode()
{
    QSharedPointer<CdromActions> const actions = GetCdromActions();
    for (QString const& volume : actions->FindVolumes(ZjtQdlCdromUsbPrefix, ZjtQdlCdromVendor, ZjtQdlCdromProduct))
    {
        LOG_INFO(GetShortClassName() << ": Detected CD-ROM for ZJT QDL as drive \"" << volume << "\"");
        actions->SendVendorModeSwitch(volume);
        actions->Eject(volume);
    }
}

} // namespace Private
} // namespace Network
} // namespace Zorv
