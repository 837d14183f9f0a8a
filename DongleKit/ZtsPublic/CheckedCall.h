#pragma once

#include "DongleKit/DongleKitApi.h"
#include "DongleKit/Public/FunctionTrace.h"

#include <string>

// What an entry point of either variant does after its entry and input lines:
// the state rule's refusal, then a missing or bad argument's, else the body's
// result; each path ends with the result line.
namespace DongleKit {

template <typename Body>
ZtResult CheckedCall(char const* function, ZtResult stateCheck, bool argumentsValid, Body&& body)
{
    if (stateCheck != UNI_ERROR_SUCCESS) {
        return FunctionTrace::Return(stateCheck, function);
    }
    if (!argumentsValid) {
        return FunctionTrace::Return(UNI_ERROR_INVALID_PARAMETER, function);
    }
    return FunctionTrace::Return(body(), function);
}

// The refusals of the levels the entry points ask for.
ZtResult CheckDeviceOpened();
ZtResult CheckDeviceOnline();
ZtResult CheckPinReady();

// At most size bytes of the text, no terminator: the caller's buffer holds zeros.
void CopyText(std::string const& text, size_t size, char* buffer);

} // namespace DongleKit
