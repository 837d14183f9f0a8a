#pragma once

namespace Zorv {
namespace Localization {

// The user-interface language; no other value is valid.
enum LANGUAGE : int
{
    LANGUAGE_English = 1,
    LANGUAGE_Russian = 2
};

} // namespace Localization
} // namespace Zorv
