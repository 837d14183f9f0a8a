#include "ModemLink/Network/Private/VadApi/VadApiDevice.h"

#include "Basis/Network/IpHelper.h"
#include "Basis/System/Assert.h"
#include "Basis/System/Logger.h"

namespace Zorv {
namespace Network {
namespace Private {

using System::CriticalSectionLock;

namespace {

// Checks after a CD-ROM insertion, the first at once.
constexpr int CdromChecks = 10;
constexpr double CdromCheckSeconds = 0.5;
// The kit's address buffer, as long as the kit expects.
constexpr unsigned char IpAddressBufferLength = 100;

} // namespace

void VadApiDevice::Poll()
{
    auto const& queue = GetWorkerQueue();
    if (queue.isNull())
        return;
    VadApiDevice* self = this;
    queue->InvokeNowOrSync(System::Delegate<void()>(self, &VadApiDevice::Invoker_PollingTimerRoutine));
}

void VadApiDevice::Invoker_PollingTimerRoutine()
{
    if (!IsInitialized())
        return;
    Invoker_CheckDevicePresence();
    DEVICE_STATE const state = GetDeviceState();
    switch (state)
    {
    case DEVICE_STATE_Absent:
    case DEVICE_STATE_HardwareOff:
    case DEVICE_STATE_SoftwareOff:
    case DEVICE_STATE_PermissionDenied:
        break;
    case DEVICE_STATE_SimAbsent:
    case DEVICE_STATE_PasswordRequired:
    case DEVICE_STATE_PasswordResetRequired:
    case DEVICE_STATE_CardUnlockCodeRequired:
        Invoker_CheckSimAndPin();
        break;
    case DEVICE_STATE_Ready:
        ALARM_TEXT("DEVICE_STATE_Ready is not permitted for this device");
        break;
    case DEVICE_STATE_Scanning:
        Invoker_CheckSimAndPin();
        Invoker_RetrieveSignalStrength();
        Invoker_RetrieveConnectionModePreference();
        // A SIM check that closed the device or locked the SIM leaves nothing to report.
        if (GetDeviceState() == DEVICE_STATE_Scanning)
            Invoker_Scan();
        break;
    case DEVICE_STATE_WaitAutoconnect:
    case DEVICE_STATE_Connecting:
    case DEVICE_STATE_ObtainingIp:
    case DEVICE_STATE_Connected:
        Invoker_RetrieveNetworkName();
        Invoker_RetrieveSignalStrength();
        Invoker_RetrieveConnectionModePreference();
        break;
    default:
        UNEXPECTED_SWITCH_VALUE(state);
    }
}

void VadApiDevice::ProcessGlobalDeviceInserted(QString const&)
{
}

void VadApiDevice::ProcessCdromInserted(QString const& devicePath)
{
    LOG_INFO("VadApiDevice::ProcessCdromInserted(devicePath = " << devicePath << ")");
    auto const& queue = GetWorkerQueue();
    if (queue.isNull() || GetDeviceState() != DEVICE_STATE_Absent)
        return;
    {
        CriticalSectionLock guard(GetDeviceLock());
        cdromChecksLeft_ = CdromChecks;
    }
    VadApiDevice* self = this;
    queue->StartTimer(cdromTimerId_, System::Delegate<void()>(self, &VadApiDevice::CheckCdromInsertion),
                      Seconds(CdromCheckSeconds), true);
}

void VadApiDevice::CheckCdromInsertion()
{
    {
        CriticalSectionLock guard(GetDeviceLock());
        if (cdromChecksLeft_ <= 0)
        {
            GetWorkerQueue()->StopTimer(cdromTimerId_);
            return;
        }
        --cdromChecksLeft_;
    }
    // The modem itself is found by the poll; the checks only wait for it.
    if (GetDeviceState() != DEVICE_STATE_Absent)
    {
        CriticalSectionLock guard(GetDeviceLock());
        GetWorkerQueue()->StopTimer(cdromTimerId_);
    }
}

void VadApiDevice::ProcessGlobalIpAddressChanged()
{
    Device::ProcessGlobalIpAddressChanged();
    QString address;
    bool isChangeRaised = false;
    {
        CriticalSectionLock guard(GetDeviceLock());
        address = RetrieveIpAddress();
        if (address != ipAddress_)
        {
            DEVICE_STATE const state = GetDeviceState();
            if (state == DEVICE_STATE_ObtainingIp || state == DEVICE_STATE_Connected)
            {
                LOG_INFO(GetShortClassName() << ": IP change notification received");
                isChangeRaised = true;
            }
            ipAddress_ = address;
        }
    }
    if (IsGoodIpAddress(address))
        RefreshDeviceState();
    if (isChangeRaised)
        OnIpAddressChanged(address);
}

QString VadApiDevice::RetrieveIpAddress()
{
    if (!IsInitialized())
        return QString();
    char buffer[IpAddressBufferLength] = {};
    unsigned int address = 0;
    unsigned int mask = 0;
    unsigned long dhcpStatus = 0;
    unsigned int dhcpServer = 0;
    unsigned int gateway = 0;
    ZtResult const result = InvokeLogged("ZT_GetIPAddress", [&] {
        return Kit().ZT_GetIPAddress(IpAddressBufferLength, buffer, &address, &mask, &dhcpStatus, &dhcpServer,
                                     &gateway);
    });
    // A session without an address yet reports 0.0.0.0.
    if (result != UNI_ERROR_SUCCESS || address == 0)
        return QString();
    // The first octet is the most significant byte.
    return QString("%1.%2.%3.%4")
        .arg(address >> 24)
        .arg((address >> 16) & 0xFF)
        .arg((address >> 8) & 0xFF)
        .arg(address & 0xFF);
}

QString VadApiDevice::RetrieveDefaultGateway()
{
    return IpHelper::RetrieveDefaultGateway(GetDeviceInfo().macAddress);
}

DEVICE_STATE VadApiDevice::Invoker_RetrieveDeviceState()
{
    return IsInitialized() ? GetDeviceState() : DEVICE_STATE_Absent;
}

} // namespace Private
} // namespace Network
} // namespace Zorv
