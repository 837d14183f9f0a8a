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

// How many entries the folder's listing meets before the one of that name;
// -1 when it has none of that name.
inline int EntriesListedBefore(QString const& folder, QString const& name)
{
    System::IO::DirectoryListing listing(folder);
    for (int before = 0; listing.Next(); ++before)
    {
        if (listing.GetName() == name)
            return before;
    }
    return -1;
}

} // namespace Testing
} // namespace Zorv
