#pragma once

#include "Basis/System/ContentDirectory.h"
#include "Basis/System/IO/DirectoryListing.h"

#include <QFile>
#include <QString>
#include <functional>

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

// Where a folder lists in hash order, a new name is met before another with
// a chance that can be tiny for some names: a test that needs one misses it
// with a chance of one over the tries it makes, so it may make many.
int const LISTING_ORDER_TRIES = 1 << 14;

// Makes entries named the prefix and a random suffix, through make, until one
// is listed before the entry of that name; each listed after it is removed
// again, so that the folder gains one entry at most. False when make fails or
// no try succeeds.
inline bool MakeOneListedBefore(QString const& folder, QString const& prefix, QString const& name,
                                std::function<bool(QString const& path)> const& make)
{
    for (int tries = 0; tries < LISTING_ORDER_TRIES && !ListsPrefixBefore(folder, prefix, name); ++tries)
    {
        QString const path = folder + "/" + prefix + System::ContentDirectory::RandomSuffix();
        if (!make(path))
            return false;
        if (!ListsPrefixBefore(folder, prefix, name) && !QFile::remove(path))
            return false;
    }
    return ListsPrefixBefore(folder, prefix, name);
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
