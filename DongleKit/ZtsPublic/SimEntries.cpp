#include "DongleKit/ZtsPublic/SimEntries.h"

#include "DongleKit/Public/FunctionTrace.h"
#include "DongleKit/ZtsPublic/CheckedCall.h"
#include "DongleKit/ZtsPublic/StateLevel.h"

#include <initializer_list>

using namespace DongleKit::FunctionTrace;

namespace DongleKit {
namespace SimEntries {

namespace {

void TraceId(char const* function, unsigned long id)
{
    Number(function, "InParam", "id", static_cast<long long>(id));
}

bool CountersGiven(unsigned long* pVerifyRetriesLeft, unsigned long* pUnblockRetriesLeft)
{
    return pVerifyRetriesLeft && pUnblockRetriesLeft;
}

// A secret a PIN command takes: its input line (masked) and the rule for its text.
struct PinText
{
    char const* name;
    char const* value;
    bool (*isValid)(char const* value);
};

// Traces the secrets, then runs the command when the level is reached, every
// secret is valid and both counters are given.
ZtResult CheckedPinCall(char const* function, ZtResult levelCheck, std::initializer_list<PinText> texts,
                        unsigned long* pVerifyRetriesLeft, unsigned long* pUnblockRetriesLeft,
                        PinCommand const& command)
{
    bool valid = CountersGiven(pVerifyRetriesLeft, pUnblockRetriesLeft);
    for (PinText const& text : texts) {
        Text(function, "InParam", text.name, text.value);
        valid = valid && text.isValid(text.value);
    }
    return CheckedCall(function, levelCheck, valid, command);
}

// The PIN commands that name the PIN by its id.
ZtResult CheckedPinCall(char const* function, unsigned long id, ZtResult levelCheck,
                        std::initializer_list<PinText> texts, unsigned long* pVerifyRetriesLeft,
                        unsigned long* pUnblockRetriesLeft, PinCommand const& command)
{
    Entry(function);
    TraceId(function, id);
    return CheckedPinCall(function, levelCheck, texts, pVerifyRetriesLeft, pUnblockRetriesLeft, command);
}

} // namespace

ZtResult CopySimText(char const* function, unsigned char size, char* buffer, SimTextRead const& read)
{
    Entry(function);
    return CheckedCall(function, CheckPinReady(), buffer != nullptr, [&] {
        std::optional<std::string> const text = read();
        if (!text) {
            return UNI_ERROR_FALSE;
        }
        CopyText(*text, size, buffer);
        return UNI_ERROR_SUCCESS;
    });
}

ZtResult GetPinStatus(char const* function, unsigned long id, unsigned long* pStatus,
                      unsigned long* pVerifyRetriesLeft, unsigned long* pUnblockRetriesLeft,
                      std::function<SimReading()> const& read)
{
    Entry(function);
    TraceId(function, id);
    bool const given = pStatus && CountersGiven(pVerifyRetriesLeft, pUnblockRetriesLeft);
    return CheckedCall(function, CheckDeviceOnline(), given, [&] {
        SimReading const sim = read();
        if (sim.status == kSimStatusReadyProtected || sim.status == kSimStatusReady) {
            ZTS_SetPinReady(1);
        }
        *pStatus = sim.status;
        *pVerifyRetriesLeft = static_cast<unsigned long>(sim.pinTries);
        *pUnblockRetriesLeft = static_cast<unsigned long>(sim.pukTries);
        Number(function, "OutParam", "pStatus", static_cast<long long>(sim.status));
        Number(function, "OutParam", "pVerifyRetriesLeft", sim.pinTries);
        Number(function, "OutParam", "pUnblockRetriesLeft", sim.pukTries);
        return UNI_ERROR_SUCCESS;
    });
}

ZtResult VerifyPin(char const* function, unsigned long id, char const* pValue, unsigned long* pVerifyRetriesLeft,
                   unsigned long* pUnblockRetriesLeft, PinCommand const& command)
{
    return CheckedPinCall(function, id, CheckDeviceOnline(), {{"pValue", pValue, &IsPinText}}, pVerifyRetriesLeft,
                          pUnblockRetriesLeft, command);
}

ZtResult UnblockPin(char const* function, unsigned long id, char const* pPUKValue, char const* pNewValue,
                    unsigned long* pVerifyRetriesLeft, unsigned long* pUnblockRetriesLeft, PinCommand const& command)
{
    return CheckedPinCall(function, id, CheckDeviceOnline(),
                          {{"pPUKValue", pPUKValue, &IsPukText}, {"pNewValue", pNewValue, &IsPinText}},
                          pVerifyRetriesLeft, pUnblockRetriesLeft, command);
}

ZtResult ChangePin(char const* function, unsigned long id, char const* pOldValue, char const* pNewValue,
                   unsigned long* pVerifyRetriesLeft, unsigned long* pUnblockRetriesLeft, PinCommand const& command)
{
    return CheckedPinCall(function, id, CheckPinReady(),
                          {{"pOldValue", pOldValue, &IsPinText}, {"pNewValue", pNewValue, &IsPinText}},
                          pVerifyRetriesLeft, pUnblockRetriesLeft, command);
}

ZtResult SetPinProtection(char const* function, char const* sFac, unsigned long bEnable, char const* pValue,
                          unsigned long* pVerifyRetriesLeft, unsigned long* pUnblockRetriesLeft,
                          PinCommand const& command)
{
    Entry(function);
    Text(function, "InParam", "sFac", sFac);
    Number(function, "InParam", "bEnable", static_cast<long long>(bEnable));
    return CheckedPinCall(function, CheckPinReady(), {{"pValue", pValue, &IsPinText}}, pVerifyRetriesLeft,
                          pUnblockRetriesLeft, command);
}

SimFileRequest const kSpnDisplayList{176, 0x6FCD, 64};
SimFileRequest const kSpnName{176, 0x6F46, 17};

ZtResult ReadSpnFile(char const* function)
{
    Entry(function);
    return CheckedCall(function, CheckPinReady(), true, [] { return ZtResult{UNI_ERROR_SUCCESS}; });
}

} // namespace SimEntries
} // namespace DongleKit
