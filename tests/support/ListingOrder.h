#pragma once

#include "Basis/System/IO/DirectoryListing.h"

#include <QString>

namespace Zorv {
namespace Testing {

// True when the folder's listing, in the order a walk meets them, has an
// entry whose name starts with the prefix before the entry of that name.
inline bool ListsPrefixBefore(QString const& folder, QString const& prefix, QString const& name)
{
    System::IO::DirectoryListing listing(folder);
    while (listing.Next())
    {
        if (listing.GetName() == name)
            return false;
        if (listing.GetName().startsWith(prefix))
            return true;
    }
    return false;
}

} // namespace Testing
} // namespace Zorv
