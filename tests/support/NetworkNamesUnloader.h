#pragma once

#include "ModemLink/Network/Private/Facilities/GsmUtils.h"

namespace Zorv {
namespace Testing {

// The operator-name table is the process's: a test that loads one holds this,
// which empties the table again when the test ends.
struct NetworkNamesUnloader
{
    NetworkNamesUnloader() = default;
    NetworkNamesUnloader(NetworkNamesUnloader const&) = delete;
    NetworkNamesUnloader& operator=(NetworkNamesUnloader const&) = delete;
    ~NetworkNamesUnloader() { Network::Private::Facilities::GsmUtils::UnloadNetworkNames(); }
};

} // namespace Testing
} // namespace Zorv
