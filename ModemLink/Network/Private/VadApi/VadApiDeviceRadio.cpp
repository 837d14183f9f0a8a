/*
 * Asks the kit for signal, network preference, registration and cell data, and turns its raw codes
 * into the device's own enums and texts. The Invoker_Retrieve methods store the results in member
 * fields, and the UpdateNetworkStatistics methods later copy those fields into a statistics
 * object, so a statistics update normally shows the last successful reading. Traffic differs: its
 * totals are read from the kit at the moment of the update. The shared fields are guarded by the
 * device lock, which is not held during a kit call here. A failed call is logged and leaves the
 * fields it would have filled as they were.
 */
#include "ModemLink/Network/Private/VadApi/VadApiDevice.h"

#include "Basis/System/Logger.h"
#include "ModemLink/Network/Private/Facilities/GsmUtils.h"
#include "ModemLink/Network/Private/VadApi/VadApiText.h"

#include <cstring>

namespace Zorv {
namespace Network {
namespace Private {

using System::CriticalSectionLock;

namespace {

// The serving network's name buffers, as the kit is offered them.
constexpr unsigned char NetworkNameLength = 255;
// The cell id's fixed width and the location area's least.
constexpr int CellIdDigits = 4;
// A least width only: a longer location area is kept whole, while the cell id is cut to its width.
constexpr int LocationAreaDigits = 4;
// Below this the network code has two digits.
constexpr unsigned short ThreeDigitNetworkCodes = 100;
// The transmit power reported for a modem that measures none.
constexpr double UnmeasuredTransmitPower = 44.0;

// The enum is unscoped on a base of unsigned long, so its names can be case labels for the raw
// number the kit returns.
enum RegistrationState : unsigned long
{
    RegistrationStateNotRegistered = 0,
    RegistrationStateRegistered = 1,
    RegistrationStateSearching = 2,
    RegistrationStateDenied = 3
};
// Compared only once the modem is registered; a registered modem with another indicator value
// counts as roaming.
constexpr unsigned long RoamingIndicatorHome = 1;

// Several kit codes share one mode, for instance 5 and 20 both give Gsm. A code without a case,
// such as 8, gives Unknown and is not treated as an error.
DEVICE_CONNECTION_MODE ToConnectionMode(unsigned long networkType)
{
    switch (networkType)
    {
    case 0:
        return DEVICE_CONNECTION_MODE_NoService;
    case 1:
        return DEVICE_CONNECTION_MODE_LimitedService;
    case 2:
    case 3:
    case 4:
        return DEVICE_CONNECTION_MODE_Cdma2000;
    case 5:
    case 20:
        return DEVICE_CONNECTION_MODE_Gsm;
    case 6:
        return DEVICE_CONNECTION_MODE_Edge;
    case 7:
    case 19:
        return DEVICE_CONNECTION_MODE_Umts;
    case 12:
        return DEVICE_CONNECTION_MODE_Gprs;
    case 13:
        return DEVICE_CONNECTION_MODE_Hsdpa;
    case 14:
    case 16:
    case 18:
        return DEVICE_CONNECTION_MODE_HspaPlus;
    case 15:
        return DEVICE_CONNECTION_MODE_Hsupa;
    case 17:
        return DEVICE_CONNECTION_MODE_Hspa;
    case 21:
        return DEVICE_CONNECTION_MODE_Lte;
    default:
        return DEVICE_CONNECTION_MODE_Unknown;
    }
}

// Many codes fold into one preference, so the mapping cannot be undone exactly: code 17 reads as
// 2gPreferred, which ToKitPreference writes back as 1. Codes without a case, such as 5, read as
// Unknown.
DEVICE_CONNECTION_MODE_PREFERENCE ToConnectionModePreference(unsigned long code)
{
    switch (code)
    {
    case 0:
    case 10:
    case 13:
    case 18:
    case 20:
        return DEVICE_CONNECTION_MODE_PREFERENCE_LtePreferred;
    case 1:
    case 15:
    case 17:
        return DEVICE_CONNECTION_MODE_PREFERENCE_2gPreferred;
    case 2:
    case 12:
        return DEVICE_CONNECTION_MODE_PREFERENCE_3gPreferred;
    case 3:
        return DEVICE_CONNECTION_MODE_PREFERENCE_2gOnly;
    case 4:
        return DEVICE_CONNECTION_MODE_PREFERENCE_3gOnly;
    case 9:
        return DEVICE_CONNECTION_MODE_PREFERENCE_LteOnly;
    default:
        return DEVICE_CONNECTION_MODE_PREFERENCE_Unknown;
    }
}

// The roaming indicator matters in the registered state alone; in the other states it is ignored.
// Invoker_Scan accepts both HomeNetwork and Roaming as a network found.
DEVICE_REGISTRATION_STATUS ToRegistrationStatus(unsigned long state, unsigned long roaming)
{
    switch (state)
    {
    case RegistrationStateNotRegistered:
        return DEVICE_REGISTRATION_STATUS_NotRegistered;
    case RegistrationStateRegistered:
        return roaming == RoamingIndicatorHome ? DEVICE_REGISTRATION_STATUS_HomeNetwork
                                               : DEVICE_REGISTRATION_STATUS_Roaming;
    case RegistrationStateSearching:
        return DEVICE_REGISTRATION_STATUS_Searching;
    case RegistrationStateDenied:
        return DEVICE_REGISTRATION_STATUS_Denied;
    default:
        return DEVICE_REGISTRATION_STATUS_Unknown;
    }
}

} // namespace

// The two kit calls are independent: if the first fails, the connection mode keeps its old value
// but the detailed signal values are still read.
void VadApiDevice::Invoker_RetrieveSignalStrength()
{
    signed char csq = 0;
    signed char second = 0;
    unsigned long networkType = 0;
    ZtResult const signal = Kit().ZT_GetSignalStrength(&csq, &second, &networkType);
    if (signal == UNI_ERROR_SUCCESS)
    {
        // The guard ends with this block, so the lock is free again before the next kit call.
        CriticalSectionLock guard(GetDeviceLock());
        connectionMode_ = ToConnectionMode(networkType);
    }
    else
    {
        LogCallError("ZT_GetSignalStrength", signal);
    }
    ZtSignalDetail detail;
    // Zeroed first, so a field the kit does not write reads as 0 and not as stack garbage.
    std::memset(&detail, 0, sizeof detail);
    ZtResult const detailed = Kit().ZT_GetZRSSIInfo(&detail);
    if (detailed != UNI_ERROR_SUCCESS)
    {
        LogCallError("ZT_GetZRSSIInfo", detailed);
        return;
    }
    // The four values are stored under one lock, so a reader that holds the lock sees them from
    // the same measurement.
    CriticalSectionLock guard(GetDeviceLock());
    signalStrength_ = detail.rssi;
    referenceSignalStrength_ = detail.rsrp;
    referenceSignalQuality_ = detail.rsrq;
    signalQuality_ = detail.snr;
}

void VadApiDevice::Invoker_RetrieveConnectionModePreference()
{
    unsigned long code = 0;
    ZtResult const result = Kit().ZT_GetNetworkPreference(&code);
    if (result != UNI_ERROR_SUCCESS)
    {
        LogCallError("ZT_GetNetworkPreference", result);
        return;
    }
    CriticalSectionLock guard(GetDeviceLock());
    connectionModePreference_ = ToConnectionModePreference(code);
}

// Fills registration, network id and name, then cell and area. Invoker_Scan calls this first and
// decides from the fields stored here. The steps are stored separately, so a failure of
// ZT_GetCregMode keeps the old cell and area but does not undo the registration and name already
// updated.
void VadApiDevice::Invoker_RetrieveNetworkName()
{
    unsigned long registration = 0;
    unsigned long circuitDomain = 0;
    unsigned long packetDomain = 0;
    unsigned long fourth = 0;
    unsigned long roaming = 0;
    unsigned short countryCode = 0;
    unsigned short networkCode = 0;
    // One byte more than the length offered to the kit, and zero-filled, so a text of the full 255
    // characters is still terminated.
    char bearerName[NetworkNameLength + 1] = {};
    char operatorName[NetworkNameLength + 1] = {};
    unsigned long last = 0;
    ZtResult const served = Kit().ZT_GetServingNetwork(&registration, &circuitDomain, &packetDomain, &fourth,
                                                       &roaming, &countryCode, &networkCode, NetworkNameLength,
                                                       bearerName, NetworkNameLength, operatorName, &last);
    if (served != UNI_ERROR_SUCCESS)
    {
        LogCallError("ZT_GetServingNetwork", served);
        return;
    }
    DEVICE_REGISTRATION_STATUS const status = ToRegistrationStatus(registration, roaming);
    {
        // Stored whether or not the modem is registered, so that a lost network becomes visible to
        // Invoker_Scan.
        CriticalSectionLock guard(GetDeviceLock());
        registrationStatus_ = status;
    }
    // While the modem is not registered the former network id and name stay in place.
    if (registration == RegistrationStateRegistered)
    {
        // Joins country and network code into one decimal number. Country 250 with network 1 gives
        // 250 * 100 + 1 = 25001; country 310 with network 410 gives 310 * 1000 + 410 = 310410.
        uint32_t const networkId =
            countryCode * (networkCode >= ThreeDigitNetworkCodes ? 1000u : 100u) + static_cast<uint32_t>(networkCode);
        // Three sources in order of preference: the name found for the id, the operator name from
        // the kit, and the id itself as digits. The last one guarantees that a registered network
        // has a name that is not empty.
        QString name = Facilities::GsmUtils::GetNetworkNameByNetworkId(networkId);
        if (name.isEmpty())
            name = VadApiName(operatorName);
        if (name.isEmpty())
            name = QString::number(networkId);
        CriticalSectionLock guard(GetDeviceLock());
        networkId_ = networkId;
        networkName_ = name;
    }
    ZtRegistrationRecord record;
    std::memset(&record, 0, sizeof record);
    ZtResult const read = Kit().ZT_GetCregMode(&record);
    if (read != UNI_ERROR_SUCCESS)
    {
        LogCallError("ZT_GetCregMode", read);
        return;
    }
    // Padded on the left to four digits, then cut to the last four: "5f" becomes "005F" and
    // "1a2b3c4" becomes "B3C4". Padding must come first, because right() alone would leave a short
    // id short.
    QString const cell =
        VadApiText(record.cellIdentity).rightJustified(CellIdDigits, '0').right(CellIdDigits).toUpper();
    // Padded but not cut: "1a" becomes "001A", and a text of five characters stays as long as it
    // is.
    QString const area = VadApiText(record.locationAreaCode).rightJustified(LocationAreaDigits, '0').toUpper();
    CriticalSectionLock guard(GetDeviceLock());
    cellId_ = cell;
    locationAreaCode_ = area;
}

// Network id, area and cell are joined without separators: 25001, "001A" and "B3C4" give
// "25001001AB3C4". The lock keeps the three parts from changing while they are joined.
QString VadApiDevice::GetBaseStationId() const
{
    CriticalSectionLock guard(GetDeviceLock());
    return QString::number(networkId_) + locationAreaCode_ + cellId_;
}

void VadApiDevice::UpdateNetworkStatisticsSignal(NetworkStatistics& statistics)
{
    if (!IsInitialized())
        return;
    // GetBaseStationId takes the same lock again inside this scope, so the device lock must allow
    // re-entry by the thread that holds it.
    CriticalSectionLock guard(GetDeviceLock());
    statistics.UpdateSignal(GetBaseStationId(), 0, signalQuality_, signalStrength_,
                            CalculateSignalQualityPercentBySignalStrength(signalStrength_), UnmeasuredTransmitPower);
    statistics.UpdateReferenceSignalValues(referenceSignalQuality_, referenceSignalStrength_);
}

// Works on locals alone and therefore needs no device lock. If the kit call fails, the statistics
// keep their former traffic values.
void VadApiDevice::UpdateNetworkStatisticsTraffic(NetworkStatistics& statistics)
{
    if (!IsInitialized())
        return;
    unsigned long sent = 0;
    unsigned long received = 0;
    ZtResult const result = Kit().ZT_GetByteTotals(&sent, &received);
    if (result != UNI_ERROR_SUCCESS)
    {
        LogCallError("ZT_GetByteTotals", result);
        return;
    }
    // The order changes here: the kit call fills the sent total first, while UpdateTraffic is
    // given the received total first.
    statistics.UpdateTraffic(static_cast<long long>(received), static_cast<long long>(sent));
}

void VadApiDevice::UpdateNetworkStatisticsConnectionMode(NetworkStatistics& statistics)
{
    if (!IsInitialized())
        return;
    CriticalSectionLock guard(GetDeviceLock());
    // The three values come from different readers: the mode from the signal reading, the
    // preference from its own query, the registration from the network name reading.
    statistics.UpdateConnectionMode(connectionMode_, connectionModePreference_, registrationStatus_);
}

void VadApiDevice::UpdateNetworkStatisticsPasswordProtectionMode(NetworkStatistics& statistics)
{
    if (!IsInitialized())
        return;
    // The mode was stored by Invoker_CheckSimAndPin; the SIM is not queried again here.
    CriticalSectionLock guard(GetDeviceLock());
    statistics.UpdatePasswordProtectionMode(passwordProtectionMode_);
}

void VadApiDevice::UpdateNetworkStatisticsPasswordsTriesRemained(NetworkStatistics& statistics)
{
    if (!IsInitialized())
        return;
    CriticalSectionLock guard(GetDeviceLock());
    // Each count may be TRIES_REMAINED_UNDEFINED, which Invoker_CheckSimAndPin stores when the kit
    // gave no usable number.
    statistics.UpdatePasswordsTriesRemained(unlockCodeTriesRemained_, pinTriesRemained_, pukTriesRemained_);
}

void VadApiDevice::UpdateNetworkStatisticsNetworkName(NetworkStatistics& statistics)
{
    if (!IsInitialized())
        return;
    CriticalSectionLock guard(GetDeviceLock());
    // Name and id are passed under one lock, matching the single lock under which
    // Invoker_RetrieveNetworkName stores them, so the pair belongs together.
    statistics.UpdateNetworkInfo(networkName_, networkId_);
    statistics.UpdateAutoNetworkSelection(isAutoNetworkSelection_);
}

} // namespace Private
} // namespace Network
} // namespace Zorv
