#pragma once

#include "DongleKit/DongleKitApi.h"

// The function trace every entry point writes into the kit's log: an entry
// line, one line per logged parameter, the result line.
namespace DongleKit {
namespace FunctionTrace {

void Entry(char const* function);
void Number(char const* function, char const* direction, char const* name, long long value);
// Masked as the parameter's name asks (secrets "***", personal texts by length).
void Text(char const* function, char const* direction, char const* name, char const* value);
// Message texts and numbers: their length only.
void WideText(char const* function, char const* direction, char const* name, wchar_t const* value);
// Writes the result line and hands the result back.
ZtResult Return(ZtResult result, char const* function);

} // namespace FunctionTrace
} // namespace DongleKit
