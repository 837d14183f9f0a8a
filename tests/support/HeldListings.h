#pragma once

#include "tests/support/ForkedChild.h"
#include "tests/support/SilentFuseServerProcess.h"

#include <QString>
#include <memory>
#include <vector>

namespace Zorv {
namespace Testing {

// Listings by uid 65534 into a page mapped from his silent FUSE file: each
// waits in the kernel for the server's answer while it holds its folder's
// lock (shared), so that every create, rename and removal in the folder
// waits with it, until this object ends the server. Root only.
class HeldListings
{
public:
    // The server's mount and its file's source go into scratch, a folder of root's.
    explicit HeldListings(QString const& scratch);
    HeldListings(HeldListings const&) = delete;
    HeldListings& operator=(HeldListings const&) = delete;

    // Once: returns when a listing of each folder waits in the kernel; false
    // (the problem in *problem) otherwise.
    bool Hold(QStringList const& folders, QString* problem);

private:
    // Before the server: its end lets the listings return, so that the listers can end.
    std::vector<std::unique_ptr<ForkedChild>> listers_;
    std::unique_ptr<SilentFuseServerProcess> server_;
};

} // namespace Testing
} // namespace Zorv
