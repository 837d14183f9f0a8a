#pragma once

#include <cstddef>

namespace DongleKit {

// A store's list or cache holds this many messages, as the modems' own stores
// do; the rest is left out with a warning.
constexpr size_t kMaximumMessagesPerStore = 256;

} // namespace DongleKit
