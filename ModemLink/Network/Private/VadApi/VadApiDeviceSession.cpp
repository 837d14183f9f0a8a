/*
 * Moves the device between scanning, connecting and connected. Invoker_Scan reports whether a
 * network was found, limiting repeats by comparing tick counts that are shared under the device
 * lock. StartConnecting only asks the kit for a session; how it turns out is learned in
 * Invoker_ProcessSessionStateChanged, which tracks the IPv4 and IPv6 sides separately and sets the
 * next state. A profile whose texts hold a framing character is not handed to the kit, neither for
 * storing nor for connecting.
 */
#include "ModemLink/Network/Private/VadApi/VadApiDevice.h"

#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "ModemLink/Network/Private/Facilities/FramingCharacters.h"

namespace Zorv {
namespace Network {
namespace Private {

using System::CriticalSectionLock;
using System::Environment;

namespace {

// A profile just written, or a SIM just unlocked, leaves the modem a while
// registered to the network it knew before: no network is reported meanwhile.
constexpr uint32_t ProfileSettleMilliseconds = 3000;
// A modem just attached takes this long to find a network: no failure before.
constexpr uint32_t AttachSearchMilliseconds = 20000;
// A network found, or none, is reported again at most this often.
constexpr uint32_t ScanReportMilliseconds = 10000;

// The kit's session states; the variants' own intermediate states change nothing.
constexpr unsigned long SessionStateDisconnected = 1;
// Invoker_ProcessSessionStateChanged acts on these two values and returns early on others.
constexpr unsigned long SessionStateConnected = 2;

// The kit's values for a packet session: its connect type, CHAP or PAP as the
// network asks, and the default profile slot.
constexpr unsigned long ConnectTypePacket = 2;
// Passed by address together with the connect type, so StartConnecting copies both constants into
// locals first.
constexpr unsigned long AuthenticationAny = 3;
constexpr unsigned long DefaultProfileType = 2;

// One bad text among the four is enough to refuse the whole profile. Both places that send profile
// texts to the kit must ask this first.
bool HoldsFramingCharacter(NetworkProfile const& profile)
{
    using Facilities::FramingCharacters;
    return FramingCharacters::IsFound(profile.apn) || FramingCharacters::IsFound(profile.number) ||
           FramingCharacters::IsFound(profile.userName) || FramingCharacters::IsFound(profile.password);
}

// The profile's texts as the kit takes them: 8-bit and NUL-terminated, empty never null.
struct KitProfileTexts
{
    explicit KitProfileTexts(NetworkProfile const& profile)
        : apn(profile.apn.toLatin1()),
          number(profile.number.toLatin1()),
          userName(profile.userName.toLatin1()),
          password(profile.password.toLatin1())
    {
    }

    // The kit receives pointers into these arrays, so the object has to outlive the kit call that
    // uses them.
    QByteArray const apn;
    QByteArray const number;
    QByteArray const userName;
    QByteArray const password;
};

} // namespace

void VadApiDevice::StartScanning()
{
    Post(&VadApiDevice::Invoker_StartScanning);
}

// The state check and the change to Scanning share one lock, so no other holder of the lock can
// change the state between them. The notification follows after the lock is released.
void VadApiDevice::Invoker_StartScanning()
{
    if (IsAboutToSleep())
        return;
    {
        CriticalSectionLock guard(GetDeviceLock());
        if (!DeviceStateHelper::CanStartScanning(GetDeviceState()))
            return;
        // A new start time also lifts the repeat limit in Invoker_Scan, so a network found earlier
        // is reported again for this scan.
        scanningStartTicks_ = Environment::GetTickCount();
        SetDeviceState(DEVICE_STATE_Scanning);
    }
    OnDeviceStateChanged(GetDeviceState());
}

// One pass of the scan: refresh registration and name, copy the shared fields under one lock, then
// report a network or its absence. The reports are raised from the local copies, outside the lock.
void VadApiDevice::Invoker_Scan()
{
    Invoker_RetrieveNetworkName();
    uint32_t const now = Environment::GetTickCount();
    DEVICE_REGISTRATION_STATUS registration;
    QString networkName;
    int signalStrength;
    int referenceSignalStrength;
    int referenceSignalQuality;
    int signalQuality;
    uint32_t sinceSucceeded;
    uint32_t sinceStart;
    uint32_t sincePinOk;
    {
        CriticalSectionLock guard(GetDeviceLock());
        registration = registrationStatus_;
        networkName = networkName_;
        signalStrength = signalStrength_;
        referenceSignalStrength = referenceSignalStrength_;
        referenceSignalQuality = referenceSignalQuality_;
        signalQuality = signalQuality_;
        // These are ages in milliseconds, so the smaller one is the more recent event. Unsigned
        // subtraction keeps them right across a wrap of the tick counter.
        sinceSucceeded = now - scanningSucceededTicks_;
        sinceStart = now - scanningStartTicks_;
        sincePinOk = now - pinOkTicks_;
    }
    bool const isRegistered = registration == DEVICE_REGISTRATION_STATUS_HomeNetwork ||
                              registration == DEVICE_REGISTRATION_STATUS_Roaming;
    // During the settle time a registered modem also falls through to the path for no network
    // below.
    if (isRegistered && sincePinOk >= ProfileSettleMilliseconds)
    {
        // Silent when a success was already reported since the scan began and less than 10 seconds
        // ago. Success 4 s ago and start 9 s ago stays silent; success 4 s ago and start 2 s ago
        // reports again.
        if (sinceSucceeded < sinceStart && sinceSucceeded < ScanReportMilliseconds)
            return;
        // No signal threshold applies to this device: a weak network is still found.
        TryRaiseOnScanningSucceeded(networkName, GetBaseStationId(), signalQuality, signalStrength,
                                    referenceSignalQuality, referenceSignalStrength,
                                    CalculateSignalQualityPercentBySignalStrength(signalStrength));
        CriticalSectionLock guard(GetDeviceLock());
        // Taken anew after the report, so the interval to the next one does not include the time
        // the report took.
        scanningSucceededTicks_ = Environment::GetTickCount();
        return;
    }
    uint32_t sinceAttached;
    {
        CriticalSectionLock guard(GetDeviceLock());
        sinceAttached = now - deviceAttachedTicks_;
    }
    // Still within the search time after an attach: return without a report and leave the decision
    // to a later pass.
    if (sinceAttached < AttachSearchMilliseconds)
        return;
    // The start time doubles as the time of the last failure report. Start 3 s ago with an older
    // success stays silent; a success 1 s ago with a start 30 s ago means the network was just
    // lost, and that is reported at once.
    if (sinceStart < sinceSucceeded && sinceStart < ScanReportMilliseconds)
        return;
    OnScanningFailed();
    OnDeviceStateChanged(GetDeviceState());
    CriticalSectionLock guard(GetDeviceLock());
    // Restarts the interval, so that the next passes without a network stay silent for 10 seconds.
    scanningStartTicks_ = now;
}

void VadApiDevice::UpdateNetworkProfile()
{
    Post(&VadApiDevice::Invoker_UpdateNetworkProfile);
}

// The scan at the end runs even if the profile was refused or the kit failed to store it, so the
// caller gets a fresh network report in each case.
void VadApiDevice::Invoker_UpdateNetworkProfile()
{
    LOG_INFO(GetShortClassName() << "::Invoker_UpdateNetworkProfile()");
    NetworkProfile const profile = GetNetworkProfile();
    if (HoldsFramingCharacter(profile))
    {
        LOG_ERROR(GetShortClassName() << ": the connection profile holds a framing character; not written");
    }
    else
    {
        // A named object and not a temporary inside the lambda, so the texts stay valid during the
        // kit call.
        KitProfileTexts const texts(profile);
        InvokeLogged("SetDefaultProfile", [&] {
            return Kit().ZT_SetDefaultProfile(DefaultProfileType, nullptr, nullptr, nullptr, nullptr, nullptr,
                                              nullptr, texts.apn.constData(), texts.number.constData(),
                                              texts.userName.constData(), texts.password.constData());
        });
    }
    {
        CriticalSectionLock guard(GetDeviceLock());
        // Starts the settle time and must precede Invoker_Scan, which would otherwise report the
        // network known before the profile changed.
        pinOkTicks_ = Environment::GetTickCount();
    }
    Invoker_Scan();
}

// Calls the kit directly instead of posting. The state becomes Connecting once the kit accepts the
// request; the connection itself is confirmed later by a session state change.
void VadApiDevice::StartConnecting(QString const&)
{
    if (!IsInitialized() || IsAboutToSleep() || GetDeviceState() == DEVICE_STATE_Absent)
        return;
    NetworkProfile const profile = GetNetworkProfile();
    if (HoldsFramingCharacter(profile))
    {
        LOG_ERROR(GetShortClassName() << ": the connection profile holds a framing character; not connecting");
        // The refusal is reported like a failed connection and scanning resumes, the same two
        // steps as after a kit failure below.
        OnConnectionFailed(CONNECTING_PHASE_Unknown);
        StartScanning();
        return;
    }
    KitProfileTexts const texts(profile);
    // The kit takes pointers for these values, so they need variables even where the result is not
    // read afterwards.
    unsigned long connectType = ConnectTypePacket;
    unsigned long primaryDns = 0;
    unsigned long secondaryDns = 0;
    unsigned long primaryNbns = 0;
    unsigned long secondaryNbns = 0;
    unsigned long ipAddress = 0;
    unsigned long authentication = AuthenticationAny;
    unsigned long pdpType = 0;
    unsigned long failureReason = 0;
    {
        CriticalSectionLock guard(GetDeviceLock());
        // Cleared before the session is started: clearing them afterwards could erase a connected
        // state reported while the call was still running.
        isSessionUp_[SessionFamilyIpv4] = false;
        isSessionUp_[SessionFamilyIpv6] = false;
    }
    ZtResult const result = InvokeLogged("ZT_StartDataSession", [&] {
        return Kit().ZT_StartDataSession(&connectType, &primaryDns, &secondaryDns, &primaryNbns, &secondaryNbns,
                                         texts.apn.constData(), texts.number.constData(), &ipAddress,
                                         &authentication, &pdpType, texts.userName.constData(),
                                         texts.password.constData(), &failureReason);
    });
    if (result == UNI_ERROR_SUCCESS)
    {
        UpdateDeviceState(DEVICE_STATE_Connecting);
        return;
    }
    LogCallError("ZT_StartDataSession", result);
    OnConnectionFailed(CONNECTING_PHASE_Unknown);
    StartScanning();
}

// True means that the kit accepted the stop; the state then changes in
// Invoker_ProcessSessionStateChanged. If the kit refuses, scanning is started and false is
// returned.
bool VadApiDevice::StartDisconnecting()
{
    if (!IsInitialized())
        return false;
    if (InvokeLogged("ZT_StopDataSession", Kit().ZT_StopDataSession) == UNI_ERROR_SUCCESS)
        return true;
    StartScanning();
    return false;
}

// Called with the state of one address family. The device counts as disconnected only when both
// families are down, and one connected family is enough to go on.
void VadApiDevice::Invoker_ProcessSessionStateChanged(SessionFamily family, unsigned long state,
                                                      unsigned long sessionEndReason)
{
    if (IsAboutToSleep() || GetDeviceState() == DEVICE_STATE_Absent)
        return;
    LOG_INFO(GetShortClassName() << "::Invoker_ProcessSessionStateChanged(family = "
                                 << (family == SessionFamilyIpv4 ? "IPv4" : "IPv6") << ", state = " << state
                                 << ", sessionEndReason = " << sessionEndReason << ")");
    SessionFamily const other = family == SessionFamilyIpv4 ? SessionFamilyIpv6 : SessionFamilyIpv4;
    if (state == SessionStateDisconnected)
    {
        {
            CriticalSectionLock guard(GetDeviceLock());
            // This family must be cleared before the other is checked, so that the second of two
            // losses finds both down and ends the session.
            isSessionUp_[family] = false;
            // A dual-stack session that lost one family still carries the other.
            if (isSessionUp_[other])
                return;
        }
        // A loss while still connecting is a failed attempt. A loss in another state, such as
        // Connected, moves to Scanning without that report.
        if (GetDeviceState() == DEVICE_STATE_Connecting)
            OnConnectionFailed(CONNECTING_PHASE_Unknown);
        UpdateDeviceState(DEVICE_STATE_Scanning);
        return;
    }
    if (state != SessionStateConnected)
        return;
    {
        CriticalSectionLock guard(GetDeviceLock());
        isSessionUp_[family] = true;
    }
    // A session can be up before a usable address is there; the state is then ObtainingIp. The
    // address is looked up again when the other family connects.
    UpdateDeviceState(IsGoodIpAddress(RetrieveIpAddress()) ? DEVICE_STATE_Connected : DEVICE_STATE_ObtainingIp);
}

// False tells the caller that nothing was switched; the same holds for TurnOff.
bool VadApiDevice::TurnOn()
{
    return false;
}

bool VadApiDevice::TurnOff()
{
    return false;
}

System::DateTime VadApiDevice::GetConnectedTime()
{
    return System::DateTime::Now();
}

} // namespace Private
} // namespace Network
} // namespace Zorv
