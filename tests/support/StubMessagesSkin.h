#pragma once

namespace Zorv {
namespace Testing {

// The two stub messages skins in the common library directory.
char const* const StubMessagesSkinFileName = "libVelantaStubMessagesSkin.so";
char const* const StubMessagesSkinFiveExportsFileName = "libVelantaStubMessagesSkinFiveExports.so";

} // namespace Testing
} // namespace Zorv
