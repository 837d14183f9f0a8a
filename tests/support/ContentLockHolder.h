#pragma once

#include "Basis/System/ContentDirectory.h"
#include "Basis/System/GlobalCriticalSection.h"
#include "tests/support/ForkedChild.h"

#include <memory>

namespace Zorv {
namespace Testing {

// Who holds the content lock besides the program under test.
enum class ContentLockHolder
{
    // Another process of the lock's owner (root), as a "/install" run is: it
    // opens the lock as the service does.
    OwnersOtherProcess,
    // A child of uid 65534 that opened, as any user could, the file an
    // earlier version left open to all (0644, made as a shared lock is).
    StrangerThroughAnEarlierFile,
};

// Holds the content lock from a forked child until the child's input ends.
// Null when the child did not come to hold it.
inline std::unique_ptr<ForkedChild> HoldContentLock(ContentLockHolder who)
{
    bool const stranger = who == ContentLockHolder::StrangerThroughAnEarlierFile;
    if (stranger)
    {
        System::GlobalCriticalSection made(System::ContentDirectory::LOCK_NAME,
                                           System::GlobalCriticalSection::FileUse::Shared);
    }
    auto holder = std::make_unique<ForkedChild>([stranger](ChildChannel& channel) {
        if (stranger && !DropToNobody())
            return 2;
        System::GlobalCriticalSection lock(System::ContentDirectory::LOCK_NAME,
                                           stranger ? System::GlobalCriticalSection::FileUse::Existing
                                                    : System::GlobalCriticalSection::FileUse::Own);
        if (!lock.TryLock())
            return 3;
        channel.Send('H');
        channel.Receive(300000);
        return 0;
    });
    return holder->GetChannel().Receive(60000) == 'H' ? std::move(holder) : nullptr;
}

} // namespace Testing
} // namespace Zorv
