#include "ModemLink/Network/Private/EmulatedDevice.h"

#include "Basis/System/Logger.h"
#include "ModemLink/Network/Private/EmulatedValues.h"

namespace Zorv {
namespace Network {
namespace Private {

using System::CriticalSectionLock;

namespace {

// Modes 3 to 5 are 2G, 6 to 10 3G, 11 LTE; others pass every preference.
bool IsFilteredMode(DEVICE_CONNECTION_MODE mode)
{
    return mode >= DEVICE_CONNECTION_MODE_Gsm && mode <= DEVICE_CONNECTION_MODE_Lte;
}

bool Is2gMode(DEVICE_CONNECTION_MODE mode)
{
    return mode <= DEVICE_CONNECTION_MODE_Edge;
}

} // namespace

DEVICE_CONNECTION_MODE EmulatedDevice::GetEmulatedConnectionMode() const
{
    CriticalSectionLock guard(GetDeviceLock());
    DEVICE_CONNECTION_MODE const mode = configuration_.connectionMode;
    if (!IsFilteredMode(mode))
        return mode;
    switch (configuration_.connectionModePreference)
    {
    case DEVICE_CONNECTION_MODE_PREFERENCE_2gOnly:
        return Is2gMode(mode) ? mode : DEVICE_CONNECTION_MODE_NoService;
    case DEVICE_CONNECTION_MODE_PREFERENCE_3gOnly:
        return Is2gMode(mode) ? DEVICE_CONNECTION_MODE_NoService : mode;
    case DEVICE_CONNECTION_MODE_PREFERENCE_LteOnly:
        return mode >= DEVICE_CONNECTION_MODE_Lte ? mode : DEVICE_CONNECTION_MODE_NoService;
    case DEVICE_CONNECTION_MODE_PREFERENCE_2gPreferred:
        return Is2gMode(mode) ? mode : DEVICE_CONNECTION_MODE_Edge;
    case DEVICE_CONNECTION_MODE_PREFERENCE_3gPreferred:
        return mode > DEVICE_CONNECTION_MODE_HspaPlus ? DEVICE_CONNECTION_MODE_HspaPlus : mode;
    default:
        // Unknown, LtePreferred; other values are refused where they arrive.
        return mode;
    }
}

void EmulatedDevice::SetConnectionModePreference(DEVICE_CONNECTION_MODE_PREFERENCE preference)
{
    CriticalSectionLock guard(GetDeviceLock());
    if (!DeviceStateHelper::IsDeviceInitialized(GetDeviceState()))
        return;
    if (preference < DEVICE_CONNECTION_MODE_PREFERENCE_Unknown ||
        preference > DEVICE_CONNECTION_MODE_PREFERENCE_LtePreferred)
    {
        LOG_WARN(GetShortClassName() << ": Refused the connection mode preference " << static_cast<int>(preference)
                                     << "; keeping " << static_cast<int>(configuration_.connectionModePreference));
        return;
    }
    configuration_.connectionModePreference = preference;
}

void EmulatedDevice::UpdateNetworkStatisticsSignal(NetworkStatistics& statistics)
{
    CriticalSectionLock guard(GetDeviceLock());
    Configuration const& c = configuration_;
    statistics.UpdateSignal(c.baseStationId, c.centerFrequency, c.signalQuality, c.signalStrength,
                            CalculateSignalQualityPercentBySignalQuality(c.signalQuality), c.transmitPower);
    if (c.connectionMode == DEVICE_CONNECTION_MODE_Lte)
        statistics.UpdateReferenceSignalValues(c.referenceSignalQuality, c.referenceSignalStrength);
    else
        statistics.UpdateReferenceSignalValues(127.0, 127);
}

void EmulatedDevice::UpdateNetworkStatisticsTraffic(NetworkStatistics& statistics)
{
    CriticalSectionLock guard(GetDeviceLock());
    EmulatedValues::AddTraffic(statistics, trafficTick_, configuration_.downloadSpeed, configuration_.uploadSpeed);
}

void EmulatedDevice::UpdateNetworkStatisticsNetworkName(NetworkStatistics& statistics)
{
    CriticalSectionLock guard(GetDeviceLock());
    statistics.UpdateNetworkInfo(configuration_.networkName, static_cast<unsigned int>(configuration_.networkId));
}

void EmulatedDevice::UpdateNetworkStatisticsConnectionMode(NetworkStatistics& statistics)
{
    {
        CriticalSectionLock guard(GetDeviceLock());
        DEVICE_STATE const state = GetDeviceState();
        if (!DeviceStateHelper::IsDeviceInitialized(state))
            return;
        statistics.UpdateConnectionMode(GetEmulatedConnectionMode(), configuration_.connectionModePreference,
                                        configuration_.registrationStatus);
        if ((state != DEVICE_STATE_ObtainingIp && state != DEVICE_STATE_Connected) || IsNetworkAvailable())
            return;
        SetDeviceState(DEVICE_STATE_Ready);
    }
    OnDeviceStateChanged(DEVICE_STATE_Ready);
    QueueAutomaticScan();
}

void EmulatedDevice::UpdateNetworkStatisticsPasswordProtectionMode(NetworkStatistics& statistics)
{
    CriticalSectionLock guard(GetDeviceLock());
    if (!DeviceStateHelper::IsDeviceInitialized(GetDeviceState()))
        return;
    PASSWORD_PROTECTION_MODE mode = PASSWORD_PROTECTION_MODE_Unknown;
    if (configuration_.supports3gpp)
        mode = sim_.protectionEnabled ? PASSWORD_PROTECTION_MODE_On : PASSWORD_PROTECTION_MODE_Off;
    statistics.UpdatePasswordProtectionMode(mode);
}

void EmulatedDevice::UpdateNetworkStatisticsPasswordsTriesRemained(NetworkStatistics& statistics)
{
    CriticalSectionLock guard(GetDeviceLock());
    if (!DeviceStateHelper::IsDeviceInitialized(GetDeviceState()))
        return;
    statistics.UpdatePasswordsTriesRemained(sim_.cardUnlockTries, sim_.pinTries, sim_.pukTries);
}

} // namespace Private
} // namespace Network
} // namespace Zorv
