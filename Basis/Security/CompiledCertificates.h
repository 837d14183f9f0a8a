#pragma once

namespace Zorv {

// A program's trust anchors, Base64 texts of DER certificates that the build
// writes into each program library that needs them from its signing material.
struct CompiledCertificates
{
    static constexpr int TRUSTED_COUNT = 2;

    static char const* const CUSTOMER;
    static char const* const RESERVED;
    // In this order: the trusted root, then the customer certificate again.
    static char const* const TRUSTED[TRUSTED_COUNT];
};

} // namespace Zorv
