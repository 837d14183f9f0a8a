/*
 * Takes an attached modem from discovery to a usable SIM. Invoker_CheckDevicePresence opens and
 * starts the device, Invoker_InitializeAttachedDevice reads its identity, and
 * Invoker_CheckSimAndPin turns the PIN and network lock states into a device state and initialises
 * the kit's services once the SIM is ready. Failures that leave the device unusable go through
 * TryClose, while passing ones return early and leave the state for a later check. The attach and
 * PIN times set here drive the waiting times used by scanning and by preference changes.
 */
#include "ModemLink/Network/Private/VadApi/VadApiDevice.h"

#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "ModemLink/Network/Private/VadApi/VadApiPinStatus.h"
#include "ModemLink/Network/Private/VadApi/VadApiText.h"

#include <cstring>

namespace Zorv {
namespace Network {
namespace Private {

using System::CriticalSectionLock;
using System::Environment;

namespace {

// The text getters' room: one byte more than offered keeps every text terminated.
constexpr unsigned char TextLength = 255;
// The device name's room, likewise.
constexpr unsigned long DeviceNameLength = 256;
// The data service's initialisation type.
constexpr unsigned long DataServiceType = 2;
// The lock state of a network-locked modem waiting for its unlock code.
constexpr int LockStateWaitingForCode = 4;

// The range test relies on the numeric order of the kit's codes: everything from SIM_NOT_INSERTED
// to SIM_FAILURE, both included, counts as started.
bool IsStartedDevice(ZtResult result)
{
    // The SIM's own answers: the SIM check that follows reads them again.
    return result == UNI_ERROR_SUCCESS || (result >= UNI_ERROR_SIM_NOT_INSERTED && result <= UNI_ERROR_SIM_FAILURE);
}

// Also an inclusive range over the kit's numbering; Invoker_CheckSimAndPin treats these results as
// a missing SIM and not as a failed query.
bool IsSimAbsentResult(ZtResult result)
{
    return result >= UNI_ERROR_SETTING_CPIN_SIM_FAILURE && result <= UNI_ERROR_SETTING_CPIN_SIM_NOT_INSERTED;
}

} // namespace

// For example 3 stays 3, while 4294967295, the 32-bit value with all bits set, becomes
// TRIES_REMAINED_UNDEFINED.
int VadApiDevice::ToTries(unsigned long tries)
{
    // Unwritten (all bits set) or beyond any SIM's count: unknown.
    return tries > static_cast<unsigned long>(INT32_MAX) ? NetworkStatistics::TRIES_REMAINED_UNDEFINED
                                                         : static_cast<int>(tries);
}

// Compares the kit's device count with the current state and acts only where they disagree: no
// device but a state other than Absent closes, a device while Absent opens. The other two
// combinations change nothing.
void VadApiDevice::Invoker_CheckDevicePresence()
{
    if (IsAboutToSleep())
        return;
    unsigned long count = 0;
    ZtResult const counted = Kit().ZT_GetDeviceCount(&count);
    // A failed count says nothing about presence, so an open device is not closed for it.
    if (counted != UNI_ERROR_SUCCESS)
    {
        LogCallError("ZT_GetDeviceCount", counted);
        return;
    }
    bool const isAbsent = GetDeviceState() == DEVICE_STATE_Absent;
    if (count == 0)
    {
        if (!isAbsent)
            TryClose();
        return;
    }
    if (!isAbsent)
        return;
    // One byte more than the length offered, zero-filled, so the name is terminated when it is
    // passed on to ZT_OpenDevice.
    char name[DeviceNameLength + 1] = {};
    ZtResult const named =
        InvokeLogged("ZT_GetDeviceName", [&] { return Kit().ZT_GetDeviceName(0, name, DeviceNameLength); });
    if (named != UNI_ERROR_SUCCESS)
    {
        LogCallError("ZT_GetDeviceName", named);
        // The device has not been opened at this point, so there is no TryClose; from
        // ZT_OpenDevice on, the failures below call it.
        return;
    }
    LOG_INFO(GetShortClassName() << ": Device name: " << VadApiText(name, DeviceNameLength));
    ZtResult const opened = InvokeLogged("ZT_OpenDevice", [&] { return Kit().ZT_OpenDevice(name); });
    if (opened != UNI_ERROR_SUCCESS)
    {
        LogCallError("ZT_OpenDevice", opened);
        TryClose();
        return;
    }
    ZtResult const started = InvokeLogged("ZT_StartDevice", Kit().ZT_StartDevice);
    // A SIM problem does not stop the start: the device goes on to the SIM check, which can then
    // show the state that fits.
    if (!IsStartedDevice(started))
    {
        LogCallError("ZT_StartDevice", started);
        TryClose();
        return;
    }
    Invoker_InitializeAttachedDevice();
}

// Runs one of the kit's text getters, which share a signature. The succeeded flag lets the caller
// tell a failed call from a text that is really empty; both return an empty string.
QString VadApiDevice::ReadText(char const* name, ZtResult (*getter)(unsigned char, char*), bool& succeeded) const
{
    char buffer[TextLength + 1] = {};
    succeeded = InvokeLogged(name, [&] { return getter(TextLength, buffer); }) == UNI_ERROR_SUCCESS;
    return succeeded ? VadApiText(buffer, TextLength) : QString();
}

// Collects the identity texts and then checks the SIM. A text that cannot be read stays empty and
// does not stop the initialisation.
void VadApiDevice::Invoker_InitializeAttachedDevice()
{
    DeviceInfo info;
    bool succeeded = false;
    QString const productType = ReadText("ZT_GetProductType", Kit().ZT_GetProductType, succeeded);
    if (!succeeded)
        LOG_WARN(GetShortClassName() << ": could not determine supported technologies");
    NETWORK_TECHNOLOGIES const withoutLte = NETWORK_TECHNOLOGY_2g | NETWORK_TECHNOLOGY_3g;
    // An unreadable product type counts as LTE-capable, so LTE is not withheld for lack of an
    // answer. This must be worked out before the next ReadText, which overwrites succeeded.
    info.supportedNetworkTechnologies = !succeeded || productType.contains("lte", Qt::CaseInsensitive)
                                            ? withoutLte | NETWORK_TECHNOLOGY_Lte
                                            : withoutLte;
    QString const version = ReadText("ZT_GetSDKVersion", Kit().ZT_GetSDKVersion, succeeded);
    if (succeeded)
    {
        info.driverVersion = version;
        LOG_INFO(GetShortClassName() << ": VAD API SDK Version: " << version);
    }
    info.imei = ReadText("ZT_GetIMEI", Kit().ZT_GetIMEI, succeeded);
    QString const manufacturer = ReadText("ZT_GetManufacturer", Kit().ZT_GetManufacturer, succeeded);
    QString const model = ReadText("ZT_GetModelID", Kit().ZT_GetModelID, succeeded);
    // Without a manufacturer the model stands alone, which avoids a leading space.
    info.modelName = manufacturer.isEmpty() ? model : manufacturer + " " + model;
    info.firmwareVersion = ReadText("ZT_GetFirmwareRevision", Kit().ZT_GetFirmwareRevision, succeeded);
    SetDeviceInfo(info);
    LOG_INFO(GetShortClassName() << ": reset deviceAttachedTicks_");
    {
        CriticalSectionLock guard(GetDeviceLock());
        // Starts the search time in Invoker_Scan and the guard time for preference changes.
        deviceAttachedTicks_ = Environment::GetTickCount();
    }
    Invoker_CheckSimAndPin();
}

// Works in three stages: the PIN query proposes a candidate state, the network lock may override
// it, and a SIM that has just become usable has its identity read and the services initialised.
// The tries, the protection mode and the state are stored at the end, so an early return leaves
// them as they were.
void VadApiDevice::Invoker_CheckSimAndPin()
{
    if (IsAboutToSleep())
        return;
    // A local copy; it is written back only after the IMSI was read and the services were
    // initialised.
    DeviceInfo info = GetDeviceInfo();
    int pinTries = NetworkStatistics::TRIES_REMAINED_UNDEFINED;
    int pukTries = NetworkStatistics::TRIES_REMAINED_UNDEFINED;
    int unlockCodeTries = NetworkStatistics::TRIES_REMAINED_UNDEFINED;
    unsigned long status = PinStatusUnknown;
    // Preset with all bits set, so that a count the kit does not write comes out of ToTries as
    // undefined and not as 0 tries.
    unsigned long kitPinTries = static_cast<unsigned long>(-1);
    unsigned long kitPukTries = static_cast<unsigned long>(-1);
    ZtResult const queried = Kit().ZT_GetPINStatus(PinNumber, &status, &kitPinTries, &kitPukTries);
    DEVICE_STATE const currentState = GetDeviceState();
    // The presets describe a ready SIM with PIN protection on, which is why PinStatusProtectionOn
    // below has nothing to change.
    PASSWORD_PROTECTION_MODE mode = PASSWORD_PROTECTION_MODE_On;
    DEVICE_STATE candidate = DEVICE_STATE_Scanning;
    bool isLockToCheck = true;
    if (queried != UNI_ERROR_SUCCESS)
    {
        // A missing SIM is an answer and not an error. The lock state is still checked afterwards,
        // and the tries stay undefined.
        if (!IsSimAbsentResult(queried))
        {
            LogCallError("ZT_GetPINStatus", queried);
            TryClose();
            return;
        }
        candidate = DEVICE_STATE_SimAbsent;
        mode = PASSWORD_PROTECTION_MODE_Unknown;
    }
    else
    {
        pinTries = ToTries(kitPinTries);
        pukTries = ToTries(kitPukTries);
        switch (status)
        {
        case PinStatusProtectionOn:
            break;
        case PinStatusProtectionOff:
            mode = PASSWORD_PROTECTION_MODE_Off;
            break;
        case PinStatusNoSim:
            candidate = DEVICE_STATE_SimAbsent;
            mode = PASSWORD_PROTECTION_MODE_Unknown;
            break;
        case PinStatusPinRequired:
            candidate = DEVICE_STATE_PasswordRequired;
            // While the SIM waits for its PIN or PUK the network lock is not asked, and the
            // candidate becomes the new state directly.
            isLockToCheck = false;
            break;
        case PinStatusPukRequired:
            candidate = DEVICE_STATE_PasswordResetRequired;
            isLockToCheck = false;
            break;
        case PinStatusSimFailure:
            LOG_WARN(GetShortClassName() << ": SIM failure");
            // A failed or busy SIM ends this check without touching the state or the stored tries.
            return;
        case PinStatusSimBusy:
            LOG_WARN(GetShortClassName() << ": SIM busy");
            return;
        case PinStatusUnknown:
            // A lost answer, or a network-locked modem that hides its PIN state:
            // only the lock state can tell, else the next poll asks again.
            candidate = currentState;
            mode = PASSWORD_PROTECTION_MODE_Unknown;
            break;
        default:
            // A status not named above is treated as a blocked SIM with no PUK tries left,
            // whatever count the kit returned.
            pukTries = 0;
            candidate = DEVICE_STATE_PasswordResetRequired;
            isLockToCheck = false;
        }
    }
    DEVICE_STATE newState = candidate;
    if (isLockToCheck)
    {
        int lockState = 0;
        ZtResult const locked = Kit().ZT_GetLockStatus(&lockState, nullptr);
        if (locked != UNI_ERROR_SUCCESS)
        {
            LogCallError("ZT_GetLockStatus", locked);
            TryClose();
            return;
        }
        // The network lock takes precedence over the candidate, even over a missing SIM.
        if (lockState == LockStateWaitingForCode)
        {
            int tries = NetworkStatistics::TRIES_REMAINED_UNDEFINED;
            // If the count cannot be read, the unlock code is still asked for, with its tries
            // undefined.
            ZtResult const counted = Kit().ZT_GetLockLefttimes(&tries);
            if (counted == UNI_ERROR_SUCCESS)
                unlockCodeTries = tries;
            else
                LogCallError("ZT_GetLockLefttimes", counted);
            newState = DEVICE_STATE_CardUnlockCodeRequired;
        }
        else if (queried == UNI_ERROR_SUCCESS && status == PinStatusUnknown)
        {
            LOG_WARN(GetShortClassName() << ": PIN status unknown; asking again at the next poll");
            return;
        }
        else if (candidate == DEVICE_STATE_Scanning && currentState <= DEVICE_STATE_CardUnlockCodeRequired)
        {
            // The SIM has just become usable.
            char buffer[TextLength + 1] = {};
            // The state comparison above depends on the order of the DEVICE_STATE values. Once the
            // device is in a state beyond DEVICE_STATE_CardUnlockCodeRequired, later checks skip
            // these reads and the service initialisation.
            ZtResult const imsiRead = Kit().ZT_GetIMSI(TextLength, buffer);
            if (imsiRead == UNI_ERROR_SUCCESS)
                info.imsi = VadApiText(buffer, TextLength);
            else
                LOG_WARN(GetShortClassName() << ": Unexpected return value from GetIMSI: " << ResultText(imsiRead)
                                             << ")");
            // Cleared between the two reads, so that no rest of the IMSI can end up in the ICCID.
            std::memset(buffer, 0, sizeof buffer);
            ZtResult const iccidRead = Kit().ZT_GetICCID(TextLength, buffer);
            if (iccidRead == UNI_ERROR_SUCCESS)
                info.iccid = VadApiText(buffer, TextLength).remove('?');
            else
                LOG_WARN(GetShortClassName() << ": Unexpected return value from UIMGetICCID: "
                                             << ResultText(iccidRead) << ")");
            // Without an IMSI the SIM is not taken as ready; the state is unchanged, so the next
            // check tries again. A missing ICCID is only logged.
            if (info.imsi.isEmpty())
            {
                LOG_WARN(GetShortClassName() << ": IMSI is empty");
                return;
            }
            // On false the device has already gone through TryClose, so there is nothing more to
            // undo here.
            if (!Invoker_InitializeAfterPinOk())
                return;
            SetDeviceInfo(info);
            LOG_INFO(GetShortClassName() << ": reset deviceAttachedTicks_");
            CriticalSectionLock guard(GetDeviceLock());
            pinOkTicks_ = Environment::GetTickCount();
            // Both times are the same instant: the search after attach is counted afresh from the
            // moment the SIM became usable. The guard ends with this block, before the lock is
            // taken again below.
            deviceAttachedTicks_ = pinOkTicks_;
        }
    }
    {
        // The tries and mode are stored before the state changes, so whoever reacts to the new
        // state finds the values that belong to it.
        CriticalSectionLock guard(GetDeviceLock());
        pinTriesRemained_ = pinTries;
        pukTriesRemained_ = pukTries;
        unlockCodeTriesRemained_ = unlockCodeTries;
        passwordProtectionMode_ = mode;
    }
    UpdateDeviceState(newState);
}

// Judges a call already made. A service that reports itself initialised counts as success, so a
// repeated pass over the same device does not fail.
bool VadApiDevice::InitializeService(char const* name, ZtResult result)
{
    if (result == UNI_ERROR_SUCCESS || result == UNI_ERROR_INITIALIZED)
        return true;
    LogCallError(name, result);
    TryClose();
    return false;
}

// Each path that returns false has called TryClose before, which Invoker_CheckSimAndPin relies on.
bool VadApiDevice::Invoker_InitializeAfterPinOk()
{
    VadApiEntryPoints const& kit = Kit();
    auto const initializeData = [&kit] { return kit.ZT_InitDataService(DataServiceType); };
    // The || operators fix the order and stop at the first failure: if the network service fails,
    // the USSD and SMS services are not initialised.
    if (!InitializeService("ZT_InitDataService", InvokeLogged("ZT_InitDataService", initializeData)) ||
        !InitializeService("ZT_InitNetWorkService", InvokeLogged("ZT_InitNetWorkService", kit.ZT_InitNetWorkService)) ||
        !InitializeService("ZT_InitUssdService", InvokeLogged("ZT_InitUssdService", kit.ZT_InitUssdService)) ||
        !InitializeService("ZT_InitSmsService", InvokeLogged("ZT_InitSmsService", kit.ZT_InitSmsService)))
        return false;
    unsigned long autoconnect = 0;
    // If this query fails without writing a value, autoconnect stays 0 and the setting is left
    // alone.
    InvokeLogged("ZT_GetAutoconnectState", [&] { return kit.ZT_GetAutoconnectState(&autoconnect); });
    if (autoconnect == 1)
        InvokeLogged("SetEnhancedAutoconnect", [&kit] { return kit.ZT_SetAutoconnectState(0); });
    // The SMS steps need the SMS service, so they come after the initialisation above.
    Invoker_ReadSmsConfig();
    Invoker_CheckNewSms();
    unsigned long selectionMode = 0;
    ZtResult const selection =
        InvokeLogged("ZT_GetNetworkSelectionMode", [&] { return kit.ZT_GetNetworkSelectionMode(&selectionMode); });
    // Mode 0 means automatic, the same value that SetAutoNetworkSelection sends. The result is
    // provisional until the return code has been checked below.
    bool isAutomatic = selectionMode == 0;
    if (selection == UNI_ERROR_NOT_SUPPORTED)
    {
        // A kit that cannot tell leaves the choice to the modem.
        LOG_INFO(GetShortClassName() << ": the kit does not report the network selection mode; automatic assumed");
        isAutomatic = true;
    }
    else if (selection != UNI_ERROR_SUCCESS)
    {
        LogCallError("ZT_GetNetworkSelectionMode", selection);
        TryClose();
        return false;
    }
    CriticalSectionLock guard(GetDeviceLock());
    // Stored as the last step, so a failed initialisation leaves the former selection flag in
    // place.
    isAutoNetworkSelection_ = isAutomatic;
    return true;
}

} // namespace Private
} // namespace Network
} // namespace Zorv
