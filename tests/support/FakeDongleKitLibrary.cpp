// The modem kit as a stub library for the kit-bound device's binding tests:
// every entry point answers success and counts its calls, and no modem is
// ever counted. Built whole and without ZT_GetLockLefttimes; tests copy it
// into a DongleKitPack folder of their own as DongleKit.so and DongleScan.so.
#include "DongleKit/DongleKitApi.h"

#include <atomic>
#include <cstring>

namespace {

// Atomic, so calls from several threads lose no count. They have internal linkage, so each loaded
// copy of the library keeps its own numbers, and nothing sets them back to zero: compare with a
// value read before the step under test.
std::atomic<int> attachCalls{0};
std::atomic<int> detachCalls{0};
std::atomic<int> countCalls{0};
std::atomic<int> otherCalls{0};

// The common body of nearly all entry points. It sees none of their arguments, so output
// parameters keep what the caller put there, and success does not mean that they were filled.
ZtResult Other()
{
    ++otherCalls;
    return UNI_ERROR_SUCCESS;
}

} // namespace

extern "C" {

// The calls so far of ZT_SdkAttach, ZT_SdkDetach, ZT_GetDeviceCount, or of any other ("").
__attribute__((visibility("default"))) int FakeDongleKit_Calls(char const* name)
{
    // Only three names are told apart. After one ZT_GetIMEI and one ZT_InitSmsService, asking for
    // "ZT_GetIMEI" gives 2, the sum of all the others, and a misspelt name gives the same. The
    // name must not be null.
    if (std::strcmp(name, "ZT_SdkAttach") == 0)
        return attachCalls;
    if (std::strcmp(name, "ZT_SdkDetach") == 0)
        return detachCalls;
    if (std::strcmp(name, "ZT_GetDeviceCount") == 0)
        return countCalls;
    return otherCalls;
}

// No attached state is kept: a second attach, or a detach without an attach, succeeds as well, so
// a test that cares about pairing has to compare the two counts.
ZtResult ZT_SdkAttach(void)
{
    ++attachCalls;
    return UNI_ERROR_SUCCESS;
}

ZtResult ZT_SdkDetach(void)
{
    ++detachCalls;
    return UNI_ERROR_SUCCESS;
}

// The text getters write nothing into their buffers, not even a terminating zero. A caller that
// reads the buffer after success sees its own earlier bytes, so it has to clear the buffer first.
ZtResult ZT_GetSDKVersion(unsigned char, char*) { return Other(); }
ZtResult ZT_SetLogPath(char const*) { return Other(); }
ZtResult ZT_OpenDevice(char const*) { return Other(); }
ZtResult ZT_CloseDevice(void) { return Other(); }
ZtResult ZT_StartDevice(void) { return Other(); }
ZtResult ZT_GetCurrentDevice(unsigned char, char*) { return Other(); }
ZtResult ZT_GetManufacturer(unsigned char, char*) { return Other(); }
ZtResult ZT_GetProductType(unsigned char, char*) { return Other(); }
ZtResult ZT_GetModelID(unsigned char, char*) { return Other(); }
ZtResult ZT_GetFirmwareRevision(unsigned char, char*) { return Other(); }
ZtResult ZT_GetIMSI(unsigned char, char*) { return Other(); }
ZtResult ZT_GetIMEI(unsigned char, char*) { return Other(); }
ZtResult ZT_GetICCID(unsigned char, char*) { return Other(); }
ZtResult ZT_InitNetWorkService(void) { return Other(); }
ZtResult ZT_UninitNetWorkService(void) { return Other(); }
ZtResult ZT_GetSignalStrength(signed char*, signed char*, unsigned long*) { return Other(); }
ZtResult ZT_GetServingNetwork(unsigned long*, unsigned long*, unsigned long*, unsigned long*, unsigned long*,
                              unsigned short*, unsigned short*, unsigned char, char*, unsigned char, char*,
                              unsigned long*) { return Other(); }
ZtResult ZT_GetHomeNetwork(unsigned short*, unsigned short*, unsigned char, char*) { return Other(); }
ZtResult ZT_GetNetworkSelectionMode(unsigned long*) { return Other(); }
ZtResult ZT_GetNetworkPreference(unsigned long*) { return Other(); }
// The value is dropped, so ZT_GetNetworkPreference does not hand it back afterwards; the same
// holds for the autoconnect pair below.
ZtResult ZT_SetNetworkPreference(unsigned long) { return Other(); }
// Neither the entries nor the count are written: a caller that passes a count of 5 still reads 5
// after success.
ZtResult ZT_ScanNetwork(ZtNetworkEntry*, unsigned int*) { return Other(); }
ZtResult ZT_SetNetworkRegistrationMode(unsigned long, char const*, unsigned long, unsigned long) { return Other(); }
ZtResult ZT_GetCregMode(ZtRegistrationRecord*) { return Other(); }
ZtResult ZT_GetZRSSIInfo(ZtSignalDetail*) { return Other(); }
ZtResult ZT_GetPINStatus(unsigned long, unsigned long*, unsigned long*, unsigned long*) { return Other(); }
// Every PIN is accepted, since nothing is compared, and the two output values stay as they were.
// Wrong-PIN paths cannot be reached through this stub.
ZtResult ZT_VerifyPIN(unsigned long, char const*, unsigned long*, unsigned long*) { return Other(); }
ZtResult ZT_UnblockPIN(unsigned long, char const*, char const*, unsigned long*, unsigned long*) { return Other(); }
ZtResult ZT_ChangePIN(unsigned long, char const*, char const*, unsigned long*, unsigned long*) { return Other(); }
ZtResult ZT_SetPINProtection(char const*, unsigned long, char const*, unsigned int, unsigned long, unsigned long*,
                             unsigned long*) { return Other(); }
ZtResult ZT_GetLockStatus(int*, void*) { return Other(); }
ZtResult ZT_SetLockCode(char const*) { return Other(); }

#ifndef FAKE_DONGLEKIT_WITHOUT_LOCK_LEFTTIMES
// With the macro defined the symbol is absent from the library, so looking it up by name fails.
// That differs from an entry point that is there and returns an error.
ZtResult ZT_GetLockLefttimes(int*) { return Other(); }
#endif

ZtResult ZT_InitDataService(unsigned long) { return Other(); }
ZtResult ZT_UninitDataService(void) { return Other(); }
// Success starts no session: no output is written and no state callback follows, so code that
// waits for one after this call gets nothing from here.
ZtResult ZT_StartDataSession(unsigned long*, unsigned long*, unsigned long*, unsigned long*, unsigned long*,
                             char const*, char const*, unsigned long*, unsigned long*, unsigned long*, char const*,
                             char const*, unsigned long*) { return Other(); }
ZtResult ZT_StopDataSession(void) { return Other(); }
ZtResult ZT_GetIPAddress(unsigned char, char*, unsigned int*, unsigned int*, unsigned long*, unsigned int*,
                         unsigned int*) { return Other(); }
ZtResult ZT_GetAutoconnectState(unsigned long*) { return Other(); }
ZtResult ZT_SetAutoconnectState(unsigned long) { return Other(); }
ZtResult ZT_SetDefaultProfile(unsigned long, unsigned long*, unsigned long*, unsigned long*, unsigned long*,
                              unsigned long*, char const*, char const*, char const*, char const*,
                              char const*) { return Other(); }
ZtResult ZT_GetByteTotals(unsigned long*, unsigned long*) { return Other(); }
// The pointer is not stored, here or in the other callback setters, so the library never calls
// back and a test cannot raise an event through it.
ZtResult ZT_SetSessionStateCallback(ZtSessionStateCallback) { return Other(); }
ZtResult ZT_SetSessionStateCallbackIpv6(ZtSessionStateCallback) { return Other(); }
ZtResult ZT_InitSmsService(void) { return Other(); }
ZtResult ZT_UninitSmsService(void) { return Other(); }
ZtResult ZT_DeleteSMS(unsigned long, unsigned long, unsigned long) { return Other(); }
// The index list and its count are left alone, so a caller that starts with a count of 0 sees no
// messages.
ZtResult ZT_GetSMSIndexList(unsigned long, unsigned long*, unsigned long*) { return Other(); }
ZtResult ZT_GetSMS_Http(unsigned long, unsigned long, unsigned long*, unsigned long*, sms_info*) { return Other(); }
ZtResult ZT_ModifySMSStatus(unsigned long, unsigned long*, unsigned long) { return Other(); }
// Reports success though nothing is sent or recorded; only the common count goes up, so the text
// and the recipient cannot be checked here.
ZtResult ZT_SendSMS_Http(void*, wchar_t const*, wchar_t const**, unsigned long, unsigned long*) { return Other(); }
ZtResult ZT_SetNewSMSCallback(ZtNewSmsCallback) { return Other(); }
ZtResult ZT_SetNewClass0SmsHttpCallback(ZtClass0SmsCallback) { return Other(); }
ZtResult ZT_GetSmsStorebility(unsigned long, ZtSmsStorage*) { return Other(); }
ZtResult ZT_GetSMSConfig(ZtSmsSettings*) { return Other(); }
ZtResult ZT_SetSMSConfig(ZtSmsSettings*) { return Other(); }
ZtResult ZT_InitUssdService(void) { return Other(); }
ZtResult ZT_UninitUssdService(void) { return Other(); }
// Success is the whole answer: no network reply arrives through the callback set below.
ZtResult ZT_USSDSendResponse(unsigned long, char const*, unsigned long, unsigned int) { return Other(); }
ZtResult ZT_USSDCancel(void) { return Other(); }
ZtResult ZT_SetUSSDEventCallback(ZtUssdEventCallback) { return Other(); }
ZtResult ZT_InitDeviceManager(void) { return Other(); }
ZtResult ZT_UninitDeviceManager(void) { return Other(); }
// The one entry point that writes an output, so the pointer must be valid. The zero gives callers
// a definite "no modem" instead of whatever their variable held, and a loop over the devices runs
// no rounds.
ZtResult ZT_GetDeviceCount(unsigned long* pDeviceCount)
{
    ++countCalls;
    *pDeviceCount = 0;
    return UNI_ERROR_SUCCESS;
}
// Any index is accepted, even though the count is zero, and the name buffer stays unwritten.
ZtResult ZT_GetDeviceName(unsigned long, char*, unsigned long) { return Other(); }

} // extern "C"
