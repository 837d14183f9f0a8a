/*
 * Carries network choices to the kit: the preferred connection mode, a search for networks, and
 * manual or automatic selection. The public methods post an Invoker method that makes the kit
 * call, and the outcome of a preference change, a search or a manual selection is reported through
 * an On...Completed method. A search packs network code and access technology into one number,
 * which StartNetworkSelection takes apart again, so both must keep the same layout. A preference
 * change that comes too soon after the modem was attached is kept and sent later from a timer.
 */
#include "ModemLink/Network/Private/VadApi/VadApiDevice.h"

#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "ModemLink/Network/Private/VadApi/VadApiText.h"

#include <QVector>
#include <cstring>

namespace Zorv {
namespace Network {
namespace Private {

using System::CriticalSectionLock;

namespace {

// A modem just attached ignores a preference change; the guard and the delay
// that carries the change past that time, in seconds.
constexpr double PreferenceGuardSeconds = 6;
// Must stay larger than the guard: when the timer fires, the elapsed time has to be past the
// guard, or the change would be put off once more.
constexpr double PreferenceDelaySeconds = 6.5;
// Room for the networks of one search: more than any place shows.
constexpr unsigned int ScanEntries = 50;
// These two go to ZT_SetNetworkRegistrationMode as its first argument.
constexpr unsigned int ManualSelection = 1;
constexpr unsigned int AutomaticSelection = 0;
// The technology values are found in the search entries, travel in the low byte of the packed
// network number and go back to the kit on manual selection.
constexpr unsigned int AccessTechnologyGsm = 0;
constexpr unsigned int AccessTechnologyUtran = 2;
constexpr unsigned int AccessTechnologyEutran = 7;

// The counterpart of ToConnectionModePreference, with one code for each preference. LtePreferred
// and Unknown have no case of their own and both give 0, which reads back as LtePreferred.
unsigned long ToKitPreference(DEVICE_CONNECTION_MODE_PREFERENCE preference)
{
    switch (preference)
    {
    case DEVICE_CONNECTION_MODE_PREFERENCE_2gOnly:
        return 3;
    case DEVICE_CONNECTION_MODE_PREFERENCE_3gOnly:
        return 4;
    case DEVICE_CONNECTION_MODE_PREFERENCE_LteOnly:
        return 9;
    case DEVICE_CONNECTION_MODE_PREFERENCE_2gPreferred:
        return 1;
    case DEVICE_CONNECTION_MODE_PREFERENCE_3gPreferred:
        return 2;
    default:
        return 0;
    }
}

// Builds the label for one found network, such as the short name followed by ", 3G". A technology
// without a case gets the bare name.
QString NetworkText(ZtNetworkEntry const& entry)
{
    QString const name = VadApiName(entry.shortName);
    switch (entry.accessTechnology)
    {
    case AccessTechnologyGsm:
        return QString("%0, 2G").replace("%0", name);
    case AccessTechnologyUtran:
        return QString("%0, 3G").replace("%0", name);
    case AccessTechnologyEutran:
        return QString("%0, LTE").replace("%0", name);
    default:
        return name;
    }
}

} // namespace

void VadApiDevice::SetConnectionModePreference(DEVICE_CONNECTION_MODE_PREFERENCE preference)
{
    if (IsInitialized())
        Post(&VadApiDevice::Invoker_SetConnectionModePreference, preference);
}

// Entered both from the posted request and from the timer routine, so a delayed change passes the
// same attach guard again.
void VadApiDevice::Invoker_SetConnectionModePreference(DEVICE_CONNECTION_MODE_PREFERENCE preference)
{
    uint32_t attached;
    {
        CriticalSectionLock guard(GetDeviceLock());
        attached = deviceAttachedTicks_;
    }
    // Unsigned subtraction stays right when the tick counter wraps: attached at 0xFFFFFF00 and now
    // 0x100 gives 0x200, or 512 ms.
    uint32_t const elapsed = System::Environment::GetTickCount() - attached;
    if (elapsed < static_cast<uint32_t>(Seconds(PreferenceGuardSeconds)))
    {
        // The delay counts from the attach time, not from the request: with 2000 ms elapsed the
        // timer runs 4500 ms and ends 6500 ms after the attach.
        int const delay = Seconds(PreferenceDelaySeconds) - static_cast<int>(elapsed);
        LOG_INFO(GetShortClassName() << ": Delaying connection more preference change for " << delay << " ms");
        // One value is kept, so a later request within the guard time replaces the earlier one.
        pendingConnectionModePreference_ = preference;
        VadApiDevice* self = this;
        GetWorkerQueue()->StartTimer(
            connectionModePreferenceTimerId_,
            System::Delegate<void()>(self, &VadApiDevice::Invoker_SetConnectionModePreferenceTimerRoutine), delay,
            false);
        // No completion is reported yet; that happens when the delayed call reaches the kit.
        return;
    }
    unsigned long const code = ToKitPreference(preference);
    ZtResult const result =
        InvokeLogged("ZT_SetNetworkPreference", [&] { return Kit().ZT_SetNetworkPreference(code); });
    if (result != UNI_ERROR_SUCCESS)
        LogCallError("ZT_SetNetworkPreference", result);
    OnConnectionModePreferenceChangeCompleted(result == UNI_ERROR_SUCCESS);
}

void VadApiDevice::Invoker_SetConnectionModePreferenceTimerRoutine()
{
    // Must come before the retry: if the modem was attached anew meanwhile, the retry starts this
    // same timer again, and a later stop would cancel it.
    GetWorkerQueue()->StopTimer(connectionModePreferenceTimerId_);
    // The device may have gone or be about to sleep since the timer was started; the kept
    // preference is then not sent.
    if (IsInitialized() && !IsAboutToSleep() && GetDeviceState() != DEVICE_STATE_Absent)
        Invoker_SetConnectionModePreference(pendingConnectionModePreference_);
}

// True means that the search was posted, not that it succeeded; the result comes through
// OnNetworkListRetrievalCompleted.
bool VadApiDevice::StartNetworkListRetrieval()
{
    Post(&VadApiDevice::Invoker_RetrieveNetworkList);
    return true;
}

void VadApiDevice::Invoker_RetrieveNetworkList()
{
    QVector<ZtNetworkEntry> entries(ScanEntries);
    std::memset(entries.data(), 0, sizeof(ZtNetworkEntry) * ScanEntries);
    // Goes in as the room in the array and comes back as the number of networks found.
    unsigned int count = ScanEntries;
    ZtResult const result =
        InvokeLogged("ZT_ScanNetwork", [&] { return Kit().ZT_ScanNetwork(entries.data(), &count); });
    NetworkMap networks;
    if (result != UNI_ERROR_SUCCESS)
    {
        OnNetworkListRetrievalCompleted(false, networks);
        return;
    }
    // The count must not exceed the array, or the loop below would read past its end.
    if (count > ScanEntries)
    {
        LOG_WARN(GetShortClassName() << ": ZT_ScanNetwork counted " << count << " networks in room for "
                                      << ScanEntries);
        count = ScanEntries;
    }
    for (unsigned int i = 0; i < count; ++i)
    {
        ZtNetworkEntry const& entry = entries[static_cast<int>(i)];
        bool isNumber = false;
        // A code that is not a number becomes 0, so the network is still listed under its
        // technology.
        unsigned int code = VadApiText(entry.numericCode).toUInt(&isNumber);
        if (!isNumber)
            code = 0;
        // The code takes the upper 24 bits and the technology the low byte: 25001 with technology
        // 2 gives 25001 * 256 + 2 = 6400258. A six-digit code fits, since 999999 is below
        // 16777216.
        networks.insert((code << 8) | (entry.accessTechnology & 0xFF), NetworkText(entry));
    }
    OnNetworkListRetrievalCompleted(true, networks);
}

// Expects a number packed by Invoker_RetrieveNetworkList: 6400258 splits into id 25001 and
// technology 2. True again means posted only.
bool VadApiDevice::StartNetworkSelection(unsigned int network)
{
    unsigned int const id = network >> 8;
    unsigned int const accessTechnology = network & 0xFF;
    LOG_INFO(GetShortClassName() << ": rat = " << accessTechnology << ", id = " << id);
    Post(&VadApiDevice::Invoker_SelectNetwork, id, accessTechnology);
    return true;
}

void VadApiDevice::Invoker_SelectNetwork(unsigned int networkId, unsigned int accessTechnology)
{
    // The kit takes the code as text; the array is a named local so that its characters live
    // through the call.
    QByteArray const code = QByteArray::number(networkId);
    ZtResult const result = InvokeLogged("ZT_SetNetworkRegistrationMode", [&] {
        return Kit().ZT_SetNetworkRegistrationMode(ManualSelection, code.constData(), 0, accessTechnology);
    });
    if (result == UNI_ERROR_SUCCESS)
    {
        // The flag follows the modem: a refused selection leaves it unchanged.
        CriticalSectionLock guard(GetDeviceLock());
        isAutoNetworkSelection_ = false;
    }
    OnNetworkSelectionCompleted(result == UNI_ERROR_SUCCESS);
}

void VadApiDevice::SetAutoNetworkSelection()
{
    Post(&VadApiDevice::Invoker_SetAutoNetworkSelection);
}

// Success shows in the flag alone; no completion method is called, and a failure leaves the former
// selection mode recorded.
void VadApiDevice::Invoker_SetAutoNetworkSelection()
{
    ZtResult const result = InvokeLogged("ZT_SetNetworkRegistrationMode", [this] {
        return Kit().ZT_SetNetworkRegistrationMode(AutomaticSelection, "", 0, 0);
    });
    if (result != UNI_ERROR_SUCCESS)
        return;
    CriticalSectionLock guard(GetDeviceLock());
    isAutoNetworkSelection_ = true;
}

} // namespace Private
} // namespace Network
} // namespace Zorv
