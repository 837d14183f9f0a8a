#pragma once

#include <string>

// What the kit's trace lines and HTTP copies may show of a value: secrets as
// "***", personal texts by their length only.
namespace DongleKit {
namespace TraceMask {

enum class Kind
{
    Plain,
    Secret,   // PIN, PUK, unlock codes, passwords, APN credentials
    Personal  // message texts, telephone numbers, subscriber and device identities
};

// The kind of a trace parameter, by the name the trace prints.
Kind OfParameter(char const* name);

// The value as a trace line shows it.
std::string Show(Kind kind, char const* value);

// A request or reply body (form pairs, XML elements or JSON members) with the
// values of secret and personal fields replaced.
std::string MaskBody(std::string const& body);

} // namespace TraceMask
} // namespace DongleKit
