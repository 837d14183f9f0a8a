#include "ModemLink/Network/Private/HttpBased/HttpBasedDevice.h"

#include "Basis/System/Assert.h"
#include "Basis/System/Logger.h"
#include "Basis/System/StringUtils.h"
#include "ModemLink/Network/DeviceManager.h"

#include <functional>

namespace Zorv {
namespace Network {
namespace Private {

using namespace Facilities;
using System::CriticalSectionLock;

namespace {

// The network details that go with ScanningSucceeded.
struct ScanningResult
{
    QString networkName;
    QString networkId;
    int signalQuality = 0;
    int signalStrength = 0;
    double referenceSignalQuality = 0.0;
    int referenceSignalPower = 0;
};

// What one processing decided to raise once the lock is released.
struct PendingEvents
{
    bool deviceStateChanged = false;
    bool scanningSucceeded = false;
    bool ipAddressChanged = false;
    bool scanningFailed = false;
    bool connectionFailed = false;
    bool firmwareUpdateDetected = false;
    bool firmwareUpdateDownloading = false;
    bool firmwareUpdateInstalling = false;
    bool firmwareUpdateCompleted = false;
    bool batteryStatusChanged = false;
    FIRMWARE_UPDATE_RESULT firmwareResult = FIRMWARE_UPDATE_RESULT_Success;
    QString connectingPhase;
};

} // namespace

QString HttpBasedDevice::GetUpdateStateName(UPDATE_STATE state) const
{
    switch (state)
    {
    case UPDATE_STATE_NotStarted:
        return "NotStarted";
    case UPDATE_STATE_Downloading:
        return "Downloading";
    case UPDATE_STATE_Installing:
        return "Installing";
    case UPDATE_STATE_OK:
        return "OK";
    case UPDATE_STATE_DownloadFail:
        return "DownloadFail";
    case UPDATE_STATE_InstallFail:
        return "InstallFail";
    }
    UNEXPECTED_SWITCH_VALUE(state);
}

QString HttpBasedDevice::GetWimaxConnectingPhaseName(WIMAX_CONNECTING_PHASE phase) const
{
    switch (phase)
    {
    case WIMAX_CONNECTING_PHASE_Initiating:
        return "Initiating";
    case WIMAX_CONNECTING_PHASE_Ranging:
        return "Ranging";
    case WIMAX_CONNECTING_PHASE_SBC:
        return "SBC";
    case WIMAX_CONNECTING_PHASE_EAP:
        return "EAP";
    case WIMAX_CONNECTING_PHASE_Registration:
        return "Registration";
    case WIMAX_CONNECTING_PHASE_DSX:
        return "DSX";
    case WIMAX_CONNECTING_PHASE_ObtainingIP:
        return "ObtainingIP";
    case WIMAX_CONNECTING_PHASE_Unknown:
        return "Unknown";
    }
    UNEXPECTED_SWITCH_VALUE(phase);
}

QString HttpBasedDevice::ReadString(PROPERTY_KIND kind, QString const& defaultValue) const
{
    return polledProperties_.GetString(GetPropertyName(kind), defaultValue);
}

int HttpBasedDevice::ReadInt(PROPERTY_KIND kind, int defaultValue) const
{
    return polledProperties_.GetInt32(GetPropertyName(kind), defaultValue);
}

bool HttpBasedDevice::IsWimax() const
{
    return ReadString(PROPERTY_KIND_InterfaceType) == GetWimaxInterfaceTypeValue();
}

bool HttpBasedDevice::IsLte() const
{
    return ReadString(PROPERTY_KIND_InterfaceType) == GetLteInterfaceTypeValue();
}

void HttpBasedDevice::Invoker_PollingTimerRoutine()
{
    if (IsAnotherMainDeviceCurrent())
        return;
    CommandControllerPointer controller;
    bool isUpdating = false;
    {
        CriticalSectionLock guard(GetDeviceLock());
        controller = commandController_;
        isUpdating = updateState_ == UPDATE_STATE_Downloading || updateState_ == UPDATE_STATE_Installing;
    }
    if (controller.isNull())
        return;
    System::PlainTextProperties properties;
    if (!controller->TryFetchPolledProperties(properties,
                                              isUpdating ? FirmwareUpdatePollingTimeouts : LongPollingTimeouts, true) ||
        !UpdateProperties(properties))
    {
        TryClose();
        return;
    }
    if (!Invoker_ProcessPolledProperties())
        controller->TraceLastContent();
}

bool HttpBasedDevice::UpdateProperties(System::PlainTextProperties const& properties)
{
    QString const typeKey = GetPropertyName(PROPERTY_KIND_InterfaceType);
    if (!properties.Contains(typeKey))
    {
        LOG_ERROR(GetShortClassName() << ": Missed " << typeKey << " property");
        return false;
    }
    QString const type = properties.GetString(typeKey, QString());
    bool const isWimax = type == GetWimaxInterfaceTypeValue();
    if (!isWimax && type != GetLteInterfaceTypeValue())
    {
        LOG_ERROR(GetShortClassName() << ": Unknown value for " << typeKey << " property: " << type);
        return false;
    }
    CriticalSectionLock guard(GetDeviceLock());
    if (!commandController_.isNull())
    {
        if (ReadString(PROPERTY_KIND_InterfaceType) != type)
            return false;
        QList<PROPERTY_KIND> const identity =
            isWimax ? QList<PROPERTY_KIND>{PROPERTY_KIND_Mac}
                    : QList<PROPERTY_KIND>{PROPERTY_KIND_Imei, PROPERTY_KIND_UiccId, PROPERTY_KIND_Imsi};
        for (PROPERTY_KIND kind : identity)
        {
            QString const stored = ReadString(kind);
            QString const fresh = properties.GetString(GetPropertyName(kind), QString());
            if (!stored.isEmpty() && !fresh.isEmpty() && stored != fresh)
                return false;
        }
    }
    polledProperties_ += CommandController::KeepKnownProperties(properties);
    return true;
}

QString HttpBasedDevice::GetWimaxConnectingPhase() const
{
    QString const phase = ReadString(PROPERTY_KIND_ConnectingPhase);
    if (phase.isEmpty())
        return CONNECTING_PHASE_Unknown;
    struct Row
    {
        WIMAX_CONNECTING_PHASE phase;
        char const* alias;
        QString const& result;
    };
    Row const rows[] = {{WIMAX_CONNECTING_PHASE_Initiating, "Inititating", CONNECTING_PHASE_Init},
                        {WIMAX_CONNECTING_PHASE_Ranging, "RNG", CONNECTING_PHASE_Ranging},
                        {WIMAX_CONNECTING_PHASE_SBC, nullptr, CONNECTING_PHASE_SBC},
                        {WIMAX_CONNECTING_PHASE_EAP, "PKM", CONNECTING_PHASE_Auth},
                        {WIMAX_CONNECTING_PHASE_Registration, "REG", CONNECTING_PHASE_Registration},
                        {WIMAX_CONNECTING_PHASE_DSX, nullptr, CONNECTING_PHASE_DSx},
                        {WIMAX_CONNECTING_PHASE_ObtainingIP, nullptr, CONNECTING_PHASE_ObtainingIp}};
    for (Row const& row : rows)
    {
        if (phase == GetWimaxConnectingPhaseName(row.phase) || (row.alias != nullptr && phase == row.alias))
            return row.result;
    }
    return CONNECTING_PHASE_Unknown;
}

bool HttpBasedDevice::Invoker_ProcessPolledProperties()
{
    PendingEvents pending;
    ScanningResult scanning;
    DEVICE_STATE newState = DEVICE_STATE_Absent;
    QString ipAddress;
    bool isDischarging = false;
    int batteryLevel = -1;
    int downloadProgress = 0;
    int installProgress = 0;
    bool isStateKnown = true;
    {
        CriticalSectionLock guard(GetDeviceLock());
        DEVICE_STATE const previousState = GetDeviceState();
        bool const isWimax = IsWimax();
        bool const isLte = IsLte();

        // Firmware update of a WiMAX router of the maker's own API.
        if (isWimax && GetDeviceInfo().deviceModel == DEVICE_MODEL_Gct)
        {
            QString const update = ReadString(PROPERTY_KIND_UpdateState, GetUpdateStateName(UPDATE_STATE_NotStarted));
            int const progress = ReadInt(PROPERTY_KIND_UpdateProgress, 0);
            if (update == GetUpdateStateName(UPDATE_STATE_NotStarted))
            {
                if (IsFirmwareUpdateAvailable() && !firmwareUpdateDetectedRaised_)
                {
                    firmwareUpdateDetectedRaised_ = true;
                    pending.firmwareUpdateDetected = true;
                }
            }
            else if (update == GetUpdateStateName(UPDATE_STATE_Downloading))
            {
                pending.firmwareUpdateDownloading =
                    progress != downloadProgress_ || updateState_ != UPDATE_STATE_Downloading;
                downloadProgress_ = downloadProgress = progress;
                updateState_ = UPDATE_STATE_Downloading;
            }
            else if (update == GetUpdateStateName(UPDATE_STATE_Installing))
            {
                pending.firmwareUpdateInstalling =
                    progress != installProgress_ || updateState_ != UPDATE_STATE_Installing;
                installProgress_ = installProgress = progress;
                updateState_ = UPDATE_STATE_Installing;
            }
            else if (update == GetUpdateStateName(UPDATE_STATE_OK))
            {
                if (updateState_ != UPDATE_STATE_NotStarted && updateState_ != UPDATE_STATE_OK)
                {
                    updateState_ = UPDATE_STATE_OK;
                    InitializeAttachedDevice();
                    pending.firmwareUpdateCompleted = true;
                    pending.firmwareResult = FIRMWARE_UPDATE_RESULT_Success;
                }
            }
            else if (update == GetUpdateStateName(UPDATE_STATE_DownloadFail))
            {
                if (updateState_ == UPDATE_STATE_Downloading)
                {
                    updateState_ = UPDATE_STATE_DownloadFail;
                    pending.firmwareUpdateCompleted = true;
                    pending.firmwareResult = FIRMWARE_UPDATE_RESULT_DownloadFail;
                }
            }
            else if (update == GetUpdateStateName(UPDATE_STATE_InstallFail))
            {
                if (updateState_ == UPDATE_STATE_Installing)
                {
                    updateState_ = UPDATE_STATE_InstallFail;
                    pending.firmwareUpdateCompleted = true;
                    pending.firmwareResult = FIRMWARE_UPDATE_RESULT_InstallFail;
                }
            }
        }

        ipAddress = ReadString(PROPERTY_KIND_Ip);
        if (ipAddress != ipAddress_ && previousState == DEVICE_STATE_Connected)
        {
            LOG_INFO(GetShortClassName() << ": IP change notification received");
            LOG_INFO(GetShortClassName() << ": IP: " << ipAddress);
            pending.ipAddressChanged = true;
        }
        ipAddress_ = ipAddress;

        QString const batteryState = ReadString(PROPERTY_KIND_BatteryState);
        batteryLevel = ReadInt(PROPERTY_KIND_BatteryLevel, -1);
        isDischarging = batteryState == "Discharging";
        if (batteryLevel != -1 && !batteryState.isEmpty())
            pending.batteryStatusChanged = true;

        // The modem's state text; the flags keep each report to one per spell.
        QString const state = ReadString(PROPERTY_KIND_State);
        bool const wasScanning = previousState == DEVICE_STATE_Scanning;
        auto const clearFlags = [this] {
            scanningFailedRaised_ = false;
            scanningSucceededRaised_ = false;
            connectionFailedRaised_ = false;
        };
        auto const reportAfterFailure = [this, &pending] {
            if (scanningFailedRaised_)
            {
                scanningFailedRaised_ = false;
                pending.deviceStateChanged = true;
            }
        };
        if (state == "Scanning" || state == "Ready")
        {
            // The modem searching and the modem registered both leave the user
            // choosing: the events tell them apart.
            newState = DEVICE_STATE_Scanning;
            reportAfterFailure();
            if (state == "Ready")
            {
                if (!scanningSucceededRaised_)
                {
                    scanningSucceededRaised_ = true;
                    pending.scanningSucceeded = true;
                }
            }
            else
            {
                scanningSucceededRaised_ = false;
            }
            connectionFailedRaised_ = false;
        }
        else if (state == "NoNetwork")
        {
            newState = DEVICE_STATE_Scanning;
            if (!scanningFailedRaised_)
            {
                scanningFailedRaised_ = true;
                pending.scanningFailed = true;
            }
            scanningSucceededRaised_ = false;
            connectionFailedRaised_ = false;
        }
        else if (state == "Connecting")
        {
            newState = isWimax && GetWimaxConnectingPhase() == CONNECTING_PHASE_ObtainingIp ? DEVICE_STATE_ObtainingIp
                                                                                             : DEVICE_STATE_Connecting;
            clearFlags();
            pending.scanningSucceeded = wasScanning;
        }
        else if (state == "Connected")
        {
            newState = DEVICE_STATE_Connected;
            unsigned int const sessionId = static_cast<unsigned int>(ReadInt(PROPERTY_KIND_SessionId, 0));
            if (previousState != DEVICE_STATE_Connected || GetCurrentConnectionId() != sessionId)
            {
                SetCurrentConnectionId(sessionId);
                previousReceivedBytes_ = 0;
                previousSentBytes_ = 0;
            }
            clearFlags();
            pending.scanningSucceeded = wasScanning;
        }
        else if (state == "ConnectError")
        {
            newState = DEVICE_STATE_Ready;
            scanningFailedRaised_ = false;
            scanningSucceededRaised_ = false;
            if (!connectionFailedRaised_)
            {
                connectionFailedRaised_ = true;
                pending.connectionFailed = true;
                pending.connectingPhase = isWimax ? GetWimaxConnectingPhase() : CONNECTING_PHASE_Unknown;
            }
            pending.scanningSucceeded = wasScanning;
        }
        else if (state == "Off")
        {
            newState = DEVICE_STATE_SoftwareOff;
            clearFlags();
        }
        else if (state == "Waiting")
        {
            newState = DEVICE_STATE_WaitAutoconnect;
            clearFlags();
            pending.scanningSucceeded = wasScanning;
        }
        else if (state == "SimMissing" || state == "No SIM")
        {
            newState = DEVICE_STATE_SimAbsent;
            clearFlags();
        }
        else if (state == "PinRequired")
        {
            newState = DEVICE_STATE_PasswordRequired;
            clearFlags();
        }
        else if (state == "PukRequired")
        {
            newState = DEVICE_STATE_PasswordResetRequired;
            clearFlags();
        }
        else
        {
            LOG_ERROR(GetShortClassName() << ": Unknown state: " << state);
            newState = DEVICE_STATE_Absent;
            clearFlags();
            isStateKnown = false;
        }

        if (pending.scanningSucceeded)
        {
            if (isWimax)
            {
                scanning.networkName =
                    System::StringUtils::ReplaceControlCharacters(ReadString(PROPERTY_KIND_NetworkName));
                scanning.networkId = ReadString(PROPERTY_KIND_Bsid);
                scanning.signalQuality = ReadInt(PROPERTY_KIND_Cinr, 0);
                scanning.signalStrength = ReadInt(PROPERTY_KIND_Rssi, 0);
            }
            else if (isLte)
            {
                scanning.networkName =
                    System::StringUtils::ReplaceControlCharacters(ReadString(PROPERTY_KIND_Spn));
                scanning.networkId = ReadString(PROPERTY_KIND_Cgi);
                scanning.signalQuality = ReadInt(PROPERTY_KIND_GppSinr, 0);
                scanning.signalStrength = ReadInt(PROPERTY_KIND_GppRssi, 0);
                scanning.referenceSignalQuality = polledProperties_.GetFloat(GetPropertyName(PROPERTY_KIND_GppRsrq), 0.0);
                scanning.referenceSignalPower = ReadInt(PROPERTY_KIND_GppRsrp, 0);
            }
        }

        if (newState != previousState)
        {
            if (DeviceStateHelper::IsDeviceSimState(previousState))
                InitializeAttachedDevice();
            pending.deviceStateChanged = true;
            // The first state of an attached device comes with its battery, known or not.
            if (previousState == DEVICE_STATE_Absent)
                pending.batteryStatusChanged = true;
            SetDeviceState(newState);
        }

        if (ReadInt(PROPERTY_KIND_NewSmsAvailable, 0) != 0)
        {
            HttpBasedDevice* self = this;
            Post(System::Delegate<void()>(self, &HttpBasedDevice::Invoker_FetchUnreadSmses));
        }
    }

    if (pending.deviceStateChanged)
        OnDeviceStateChanged(newState);
    if (pending.scanningSucceeded &&
        !TryRaiseOnScanningSucceeded(scanning.networkName, scanning.networkId, scanning.signalQuality,
                                     scanning.signalStrength, scanning.referenceSignalQuality,
                                     scanning.referenceSignalPower,
                                     CalculateSignalQualityPercentBySignalQuality(scanning.signalQuality)))
    {
        OnScanningFailed();
    }
    if (pending.ipAddressChanged)
        OnIpAddressChanged(ipAddress);
    if (pending.scanningFailed)
        OnScanningFailed();
    if (pending.connectionFailed)
        OnConnectionFailed(pending.connectingPhase);
    if (pending.firmwareUpdateDetected)
        OnFirmwareUpdateDetected();
    if (pending.firmwareUpdateDownloading)
        OnFirmwareUpdateDownloading(downloadProgress);
    if (pending.firmwareUpdateInstalling)
        OnFirmwareUpdateInstalling(installProgress);
    if (pending.firmwareUpdateCompleted)
        OnFirmwareUpdateCompleted(pending.firmwareResult);
    if (pending.batteryStatusChanged)
        OnBatteryStatusChanged(isDischarging, batteryLevel);
    return isStateKnown;
}

} // namespace Private
} // namespace Network
} // namespace Zorv
