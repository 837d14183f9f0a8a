#pragma once

#include "Basis/System/Folders.h"
#include "Basis/System/RuntimePaths.h"

namespace Zorv {
namespace Testing {

// The stores' folder as the package ships it and the service's start makes
// it, for tests that write or read the stores with no service program run.
inline bool MakeStoresFolder()
{
    uid_t owner = 0;
    return System::MakeFolderWithMode(System::RuntimePaths::GetServiceStoresDirectory(), System::PrivateFolderMode,
                                      &owner);
}

} // namespace Testing
} // namespace Zorv
