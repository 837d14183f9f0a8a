#pragma once

#include "Basis/System/ContentDirectory.h"
#include "Basis/System/GlobalCriticalSection.h"
#include "tests/support/ForkedChild.h"

#include <memory>

namespace Zorv {
namespace Testing {

// Makes the content lock root's, as the service does, then holds it from a
// child of uid 65534 that opened it as any user may, until the child's input
// ends. Null when the child did not come to hold it.
inline std::unique_ptr<ForkedChild> HoldContentLockAsNobody()
{
    {
        System::GlobalCriticalSection made(System::ContentDirectory::LOCK_NAME,
                                           System::GlobalCriticalSection::FileUse::Own);
    }
    auto holder = std::make_unique<ForkedChild>([](ChildChannel& channel) {
        if (!DropToNobody())
            return 2;
        System::GlobalCriticalSection lock(System::ContentDirectory::LOCK_NAME,
                                           System::GlobalCriticalSection::FileUse::Existing);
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
