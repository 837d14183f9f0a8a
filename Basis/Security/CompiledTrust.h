#pragma once

#include "Basis/Security/CompiledCertificates.h"
#include "Basis/Security/SecurityConfiguration.h"

namespace Zorv {
namespace Security {

// Switches security on and gives the file-system and update parts their
// customer, reserved and trusted certificates (Base64 DER texts); each
// certificate's SHA-1 fingerprint is logged.
void ApplyTrust(SecurityConfiguration& security, char const* customer, char const* reserved,
                char const* const* trusted, int trustedCount);

// The certificates that the calling program's build compiled in.
inline void ApplyCompiledTrust(SecurityConfiguration& security)
{
    ApplyTrust(security, CompiledCertificates::CUSTOMER, CompiledCertificates::RESERVED, CompiledCertificates::TRUSTED,
               CompiledCertificates::TRUSTED_COUNT);
}

} // namespace Security
} // namespace Zorv
