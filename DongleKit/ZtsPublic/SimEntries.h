#pragma once

#include "DongleKit/DongleKitApi.h"
#include "DongleKit/ZtsPublic/SimRules.h"

#include <functional>
#include <optional>
#include <string>

// The SIM and PIN entry points both variants share: their trace, level and
// argument rules, around the variant's own call to its modem.
namespace DongleKit {
namespace SimEntries {

// A SIM text (IMSI, ICCID): the read gives none when the modem did not answer.
using SimTextRead = std::function<std::optional<std::string>()>;
ZtResult CopySimText(char const* function, unsigned char size, char* buffer, SimTextRead const& read);

struct SimReading
{
    unsigned long status = kSimStatusUnknown;
    long pinTries = 0;
    long pukTries = 0;
};
// A ready status raises the level to PIN ready.
ZtResult GetPinStatus(char const* function, unsigned long id, unsigned long* pStatus,
                      unsigned long* pVerifyRetriesLeft, unsigned long* pUnblockRetriesLeft,
                      std::function<SimReading()> const& read);

// The variant's PIN command runs only with valid texts and both counters given;
// it writes the tries left and returns the outcome.
using PinCommand = std::function<ZtResult()>;
ZtResult VerifyPin(char const* function, unsigned long id, char const* pValue, unsigned long* pVerifyRetriesLeft,
                   unsigned long* pUnblockRetriesLeft, PinCommand const& command);
ZtResult UnblockPin(char const* function, unsigned long id, char const* pPUKValue, char const* pNewValue,
                    unsigned long* pVerifyRetriesLeft, unsigned long* pUnblockRetriesLeft, PinCommand const& command);
ZtResult ChangePin(char const* function, unsigned long id, char const* pOldValue, char const* pNewValue,
                   unsigned long* pVerifyRetriesLeft, unsigned long* pUnblockRetriesLeft, PinCommand const& command);
ZtResult SetPinProtection(char const* function, char const* sFac, unsigned long bEnable, char const* pValue,
                          unsigned long* pVerifyRetriesLeft, unsigned long* pUnblockRetriesLeft,
                          PinCommand const& command);

// A read of a SIM file: the command (176, READ BINARY), the file and the bytes
// asked; and what came back.
struct SimFileRequest
{
    unsigned char command = 0;
    unsigned short fileId = 0;
    unsigned char length = 0;
};
struct SimFileResponse
{
    unsigned char length = 0;
    unsigned char data[255] = {};
};
// The service-provider files the SPN refresh asks for: the display list and the name.
extern SimFileRequest const kSpnDisplayList;
extern SimFileRequest const kSpnName;
// Neither web API reads SIM files: with the SIM ready nothing is written and the read succeeds.
ZtResult ReadSpnFile(char const* function);

} // namespace SimEntries
} // namespace DongleKit
