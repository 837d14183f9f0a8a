#include "ModemLink/Network/Private/Wimax/CommonApiDevice.h"

#include "Basis/Network/IpHelper.h"
#include "Basis/System/Assert.h"
#include "ModemLink/Network/Private/Wimax/WimaxText.h"

#include <cstring>

namespace Zorv {
namespace Network {
namespace Private {

using System::CriticalSectionLock;

namespace {

// Readings the card cannot mean: a CINR byte above 63, an RSSI above -30 dBm,
// a transmit power outside the chipset's range.
constexpr unsigned char MAX_CINR_BYTE = 63;
constexpr int MAX_RSSI_DBM = -30;
constexpr double MAX_TRANSMIT_POWER_DBM = 43.5;
constexpr double MIN_TRANSMIT_POWER_DBM = -84.0;

template <typename Record>
Record MakeRecord()
{
    Record record;
    std::memset(&record, 0, sizeof record);
    record.structureSize = sizeof record;
    return record;
}

} // namespace

void CommonApiDevice::StartConnecting(QString const& nspName)
{
    if (!IsInitialized())
        return;
    WIMAX_API_DEVICE_ID id;
    {
        CriticalSectionLock guard(GetDeviceLock());
        DEVICE_STATE const state = GetDeviceState();
        if (state == DEVICE_STATE_Connecting || state == DEVICE_STATE_ObtainingIp || state == DEVICE_STATE_Connected ||
            state == DEVICE_STATE_PermissionDenied)
            return;
        isConnecting_ = true;
        id = TakeCardDeviceId();
    }
    std::u16string const name = nspName.toStdU16String();
    char16_t const noPassword[1] = {0};
    WIMAX_API_RET const result = InvokeLogged("CmdConnectToNetwork()", [this, &id, &name, &noPassword]() {
        return api_.CmdConnectToNetwork(&id, name.c_str(), 0, noPassword);
    });
    switch (result)
    {
    case WIMAX_API_RET_FAILED:
        OnConnectionFailed(CONNECTING_PHASE_Init);
        break;
    case WIMAX_API_RET_PERMISSION_DENIED:
        ProcessPermissionDenied();
        break;
    case WIMAX_API_RET_INVALID_DEVICE:
    case WIMAX_API_RET_INVALID_PARAMETER:
    case WIMAX_API_RET_DEVICE_MISSING:
        TryClose();
        Refresh(false);
        break;
    default:
        break;
    }
    CriticalSectionLock guard(GetDeviceLock());
    isConnecting_ = false;
}

bool CommonApiDevice::StartDisconnecting()
{
    if (!IsInitialized() || GetDeviceState() == DEVICE_STATE_PermissionDenied)
        return false;
    WIMAX_API_DEVICE_ID id = TakeCardDeviceId();
    WIMAX_API_RET const result =
        InvokeLogged("CmdDisconnectFromNetwork()", [this, &id]() { return api_.CmdDisconnectFromNetwork(&id); });
    if (result != WIMAX_API_RET_PERMISSION_DENIED)
        return true;
    ProcessPermissionDenied();
    return false;
}

void CommonApiDevice::DeviceInsertRemoveRoutine(WIMAX_API_DEVICE_ID*, int8_t cardPresence)
{
    WriteEntryLine("DeviceInsertRemoveRoutine", "cardPresence = " + QString::number(cardPresence));
    Post(&CommonApiDevice::Invoker_ProcessDeviceInsertRemove, cardPresence);
}

void CommonApiDevice::ConnectToNetworkRoutine(WIMAX_API_DEVICE_ID* id, WIMAX_API_NETWORK_CONNECTION_RESP response)
{
    unsigned char const index = id != nullptr ? id->deviceIndex : 0;
    WriteEntryLine("ConnectToNetworkRoutine", QString("deviceIndex = %1, networkConnectionResponse = %2")
                                                  .arg(static_cast<int>(index))
                                                  .arg(WIMAX_API_NETWORK_CONNECTION_RESP_ToString(response)));
    Post(&CommonApiDevice::Invoker_ProcessConnectToNetwork, index, response);
}

void CommonApiDevice::DeviceStatusChangeRoutine(WIMAX_API_DEVICE_ID* id, WIMAX_API_DEVICE_STATUS status,
                                                WIMAX_API_STATUS_REASON reason,
                                                WIMAX_API_CONNECTION_PROGRESS_INFO progress)
{
    unsigned char const index = id != nullptr ? id->deviceIndex : 0;
    if (!IsKnownStatus(status))
    {
        LOG_ERROR(GetShortClassName() << "::DeviceStatusChangeRoutine: the unknown status " << static_cast<int>(status)
                                      << " of device " << static_cast<int>(index) << " is dropped");
        return;
    }
    WriteEntryLine("DeviceStatusChangeRoutine", StatusChangeArguments(index, status, reason, progress));
    Post(&CommonApiDevice::Invoker_ProcessDeviceStatusChange, index, status, reason, progress);
}

void CommonApiDevice::ControlPowerManagementRoutine(WIMAX_API_DEVICE_ID* id, WIMAX_API_RF_STATE powerState)
{
    unsigned char const index = id != nullptr ? id->deviceIndex : 0;
    WriteEntryLine("ControlPowerManagementRoutine", PowerManagementArguments(index, powerState));
    Post(&CommonApiDevice::Invoker_ProcessControlPowerManagement, index, powerState);
}

void CommonApiDevice::Invoker_ProcessConnectToNetwork(unsigned char deviceIndex,
                                                      WIMAX_API_NETWORK_CONNECTION_RESP response)
{
    WriteEntryLine("Invoker_ProcessConnectToNetwork", QString("deviceIndex = %1, networkConnectionResponse = %2")
                                                          .arg(static_cast<int>(deviceIndex))
                                                          .arg(WIMAX_API_NETWORK_CONNECTION_RESP_ToString(response)));
    DEVICE_STATE state;
    WIMAX_API_CONNECTION_PROGRESS_INFO progress;
    {
        CriticalSectionLock guard(GetDeviceLock());
        if (deviceIndex == 0 || deviceIndex != GetAttachedDeviceIndex())
            return;
        state = GetDeviceState();
        progress = lastConnectionProgress_;
    }
    if (state == DEVICE_STATE_PermissionDenied || state == DEVICE_STATE_HardwareOff ||
        state == DEVICE_STATE_SoftwareOff)
        return;
    if (response != WIMAX_API_CONNECTION_SUCCESS)
    {
        OnConnectionFailed(progress == WIMAX_API_DEVICE_CONNECTION_PROGRESS_Registered ? CONNECTING_PHASE_Init
                                                                                       : ToConnectingPhase(progress));
        return;
    }
    WIMAX_API_DEVICE_ID id = TakeCardDeviceId();
    id.deviceIndex = deviceIndex;
    auto statistics = MakeRecord<WIMAX_API_CONNECTION_STATISTIC_INFO>();
    WIMAX_API_RET const result =
        InvokeLogged("GetStatistics()", [this, &id, &statistics]() { return api_.GetStatistics(&id, &statistics); });
    {
        CriticalSectionLock guard(GetDeviceLock());
        bool const read = result == WIMAX_API_RET_SUCCESS;
        lastReceivedBytes_ = read ? statistics.totalRxByte : 0;
        lastSentBytes_ = read ? statistics.totalTxByte : 0;
    }
    if (result == WIMAX_API_RET_PERMISSION_DENIED)
        ProcessPermissionDenied();
}

void CommonApiDevice::IncreaseConnectionIdWhenLeftConnected(DEVICE_STATE oldState, DEVICE_STATE newState)
{
    if (oldState == DEVICE_STATE_Connected && newState != DEVICE_STATE_Connected)
        SetCurrentConnectionId(GetCurrentConnectionId() + 1);
}

void CommonApiDevice::Invoker_ProcessDeviceStatusChange(unsigned char deviceIndex, WIMAX_API_DEVICE_STATUS status,
                                                        WIMAX_API_STATUS_REASON reason,
                                                        WIMAX_API_CONNECTION_PROGRESS_INFO progress)
{
    WriteEntryLine("Invoker_ProcessDeviceStatusChange", StatusChangeArguments(deviceIndex, status, reason, progress));
    DEVICE_STATE oldState;
    DEVICE_STATE newState;
    {
        CriticalSectionLock guard(GetDeviceLock());
        if (deviceIndex == 0 || deviceIndex != GetAttachedDeviceIndex())
            return;
        lastConnectionProgress_ =
            status == WIMAX_API_DEVICE_STATUS_Connecting ? progress : WIMAX_API_DEVICE_CONNECTION_PROGRESS_Registered;
        oldState = GetDeviceState();
        if (!AcceptStatus(status))
            return;
        newState = TranslateCommonApiWimaxStatus(status);
        SetDeviceState(newState);
        IncreaseConnectionIdWhenLeftConnected(oldState, newState);
    }
    if (oldState == DEVICE_STATE_Absent && newState != DEVICE_STATE_Absent)
        InitializeAttachedDevice();
    if (reason != WIMAX_API_STATUS_REASON_Normal)
        OnConnectionFailed(ToConnectingPhase(reason));
    else if (newState != oldState)
        OnDeviceStateChanged(newState);
}

void CommonApiDevice::Invoker_ProcessControlPowerManagement(unsigned char deviceIndex, WIMAX_API_RF_STATE powerState)
{
    WriteEntryLine("Invoker_ProcessControlPowerManagement", PowerManagementArguments(deviceIndex, powerState));
}

void CommonApiDevice::ProcessPermissionDenied()
{
    if (!IsInitialized())
        return;
    {
        CriticalSectionLock guard(GetDeviceLock());
        SetDeviceState(DEVICE_STATE_PermissionDenied);
    }
    if (!TryClose())
        OnDeviceStateChanged(DEVICE_STATE_PermissionDenied);
    UnsubscribeGlobalNotifications(GetGlobalDeviceId());
    InvokeLogged("WiMaxAPIClose()", [this]() { return api_.WiMaxAPIClose(GetGlobalDeviceId()); });
}

DEVICE_STATE CommonApiDevice::Invoker_RetrieveDeviceState()
{
    if (!IsInitialized())
        return DEVICE_STATE_Absent;
    DEVICE_STATE oldState;
    WIMAX_API_DEVICE_ID id;
    {
        CriticalSectionLock guard(GetDeviceLock());
        oldState = GetDeviceState();
        if (oldState == DEVICE_STATE_PermissionDenied)
            return oldState;
        id = TakeCardDeviceId();
    }
    WIMAX_API_DEVICE_STATUS status;
    WIMAX_API_RET const result = QueryDeviceStatus(id, status);
    if (result == WIMAX_API_RET_PERMISSION_DENIED)
    {
        ProcessPermissionDenied();
        return GetDeviceState();
    }
    if (result != WIMAX_API_RET_SUCCESS || !AcceptStatus(status))
        return oldState;
    DEVICE_STATE const newState = TranslateCommonApiWimaxStatus(status);
    IncreaseConnectionIdWhenLeftConnected(oldState, newState);
    if (newState != DEVICE_STATE_Absent && !DeviceStateHelper::IsDeviceInitialized(oldState))
        InitializeAttachedDevice();
    SetDeviceState(newState);
    return newState;
}

QString CommonApiDevice::RetrieveIpAddress()
{
    return IpHelper::RetrieveIpAddress(GetDeviceInfo().macAddress);
}

QString CommonApiDevice::RetrieveDefaultGateway()
{
    return IpHelper::RetrieveDefaultGateway(GetDeviceInfo().macAddress);
}

void CommonApiDevice::ProcessGlobalIpAddressChanged()
{
    Device::ProcessGlobalIpAddressChanged();
    bool changed = false;
    QString address;
    {
        CriticalSectionLock guard(GetDeviceLock());
        address = RetrieveIpAddress();
        if (address != lastIpAddress_)
        {
            lastIpAddress_ = address;
            DEVICE_STATE const state = GetDeviceState();
            if (state == DEVICE_STATE_ObtainingIp || state == DEVICE_STATE_Connected)
            {
                changed = true;
                LOG_INFO(GetShortClassName() << ": IP change notification received");
            }
        }
    }
    if (IsGoodIpAddress(address))
        RefreshDeviceState();
    if (changed)
        OnIpAddressChanged(address);
}

void CommonApiDevice::UpdateNetworkStatisticsSignal(NetworkStatistics& statistics)
{
    if (!IsInitialized() || !DeviceStateHelper::IsDeviceInitialized(GetDeviceState()))
        return;
    WIMAX_API_DEVICE_ID id = TakeCardDeviceId();
    auto link = MakeRecord<WIMAX_API_LINK_STATUS_INFO>();
    WIMAX_API_RET const result = api_.GetLinkStatus(&id, &link);
    if (result == WIMAX_API_RET_PERMISSION_DENIED)
        ProcessPermissionDenied();
    if (result != WIMAX_API_RET_SUCCESS)
        return;
    QString const name = GetShortClassName();
    int cinr = DecodeCinr(link.cinr);
    int rssi = DecodeRssi(link.rssi);
    if (link.cinr > MAX_CINR_BYTE || rssi > MAX_RSSI_DBM)
    {
        LOG_ERROR(name << ": RSSI = " << rssi << " and CINR = " << cinr << ". Skipping incorrect values");
        cinr = statistics.signalQuality;
        rssi = statistics.signalStrength;
    }
    double transmitPower = DecodeTransmitPower(link.txPower);
    if (transmitPower > MAX_TRANSMIT_POWER_DBM || transmitPower < MIN_TRANSMIT_POWER_DBM)
    {
        LOG_ERROR(name << ": transmitPower = " << transmitPower << ". Skipping incorrect value");
        transmitPower = statistics.transmitPower;
    }
    QString baseStationId = FormatMacAddress(link.bsId);
    if (baseStationId == "00:00:00:00:00:00")
    {
        LOG_ERROR(name << ": baseStationId = " << baseStationId << ". Skipping incorrect value");
        baseStationId = statistics.baseStationId;
    }
    int centerFrequency = static_cast<int>(link.centerFrequency / 1000);
    if (link.centerFrequency / 1000 == 0)
    {
        LOG_ERROR(name << ": centerFrequency = 0. Skipping incorrect value");
        centerFrequency = statistics.centerFrequency;
    }
    statistics.UpdateSignal(baseStationId, centerFrequency, cinr, rssi,
                            CalculateSignalQualityPercentBySignalQuality(cinr), transmitPower);
}

void CommonApiDevice::UpdateNetworkStatisticsTraffic(NetworkStatistics& statistics)
{
    if (!IsInitialized() || !DeviceStateHelper::IsDeviceInitialized(GetDeviceState()))
        return;
    WIMAX_API_DEVICE_ID id = TakeCardDeviceId();
    auto totals = MakeRecord<WIMAX_API_CONNECTION_STATISTIC_INFO>();
    WIMAX_API_RET const result = api_.GetStatistics(&id, &totals);
    if (result != WIMAX_API_RET_SUCCESS)
    {
        LOG_INFO(GetShortClassName() << ": GetStatistics() returned " << WIMAX_API_RET_ToString(result));
        if (result == WIMAX_API_RET_PERMISSION_DENIED)
            ProcessPermissionDenied();
        return;
    }
    CriticalSectionLock guard(GetDeviceLock());
    if (totals.totalRxByte == 0 && totals.totalTxByte == 0)
    {
        if (lastReceivedBytes_ != 0 || lastSentBytes_ != 0)
            LOG_ERROR("Incorrect zero values received from GetStatistics()");
        return;
    }
    // The counters of the chipset are read as 32-bit ones: a wrap between two readings stays small.
    auto const received = static_cast<uint32_t>(totals.totalRxByte - lastReceivedBytes_);
    auto const sent = static_cast<uint32_t>(totals.totalTxByte - lastSentBytes_);
    statistics.IncreaseTraffic(received, sent);
    lastReceivedBytes_ = totals.totalRxByte;
    lastSentBytes_ = totals.totalTxByte;
}

void CommonApiDevice::UpdateNetworkStatisticsConnectionMode(NetworkStatistics& statistics)
{
    DEVICE_CONNECTION_MODE const mode =
        GetDeviceState() == DEVICE_STATE_Absent ? DEVICE_CONNECTION_MODE_Unknown : DEVICE_CONNECTION_MODE_Wimax;
    statistics.UpdateConnectionMode(mode, DEVICE_CONNECTION_MODE_PREFERENCE_Unknown,
                                    DEVICE_REGISTRATION_STATUS_Unknown);
}

void CommonApiDevice::UpdateNetworkStatisticsNetworkName(NetworkStatistics& statistics)
{
    if (!IsInitialized())
        return;
    statistics.UpdateNetworkInfo(QString(), 0);
    WIMAX_API_DEVICE_ID id = TakeCardDeviceId();
    auto nsp = MakeRecord<WIMAX_API_CONNECTED_NSP_INFO>();
    WIMAX_API_RET const result =
        InvokeLogged("GetConnectedNSP()", [this, &id, &nsp]() { return api_.GetConnectedNSP(&id, &nsp); });
    if (result == WIMAX_API_RET_SUCCESS)
        statistics.UpdateNetworkInfo(WimaxText::FromField(nsp.nspName), nsp.nspId);
    else if (result == WIMAX_API_RET_PERMISSION_DENIED)
        ProcessPermissionDenied();
}

QString CommonApiDevice::ConstructDeviceVersionString(WIMAX_API_DEVICE_VERSION const& version)
{
    QString const name = WimaxText::FromField(version.name);
    QString const text = WimaxText::FromField(version.version);
    return name.isEmpty() ? text : name + ", " + text;
}

int CommonApiDevice::DecodeCinr(unsigned char value)
{
    return value - 10;
}

int CommonApiDevice::DecodeRssi(unsigned char value)
{
    return value - 123;
}

double CommonApiDevice::DecodeTransmitPower(unsigned char value)
{
    return value * 0.5 - 84.0;
}

} // namespace Private
} // namespace Network
} // namespace Zorv
