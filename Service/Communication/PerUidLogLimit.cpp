#include "Service/Communication/PerUidLogLimit.h"

#include "Basis/System/Environment.h"

namespace Zorv {
namespace Communication {

int PerUidLogLimit::Admit(uid_t uid)
{
    uint32_t const now = System::Environment::GetTickCount();
    System::CriticalSectionLock guard(lock_);
    auto const found = held_.find(uid);
    if (found == held_.end())
    {
        held_.insert(uid, Held{now, 0});
        return 0;
    }
    // Unsigned difference: right across the tick count's wrap.
    if (now - found->writtenAt < IntervalMilliseconds)
    {
        ++found->count;
        return -1;
    }
    int const count = found->count;
    *found = Held{now, 0};
    return count;
}

} // namespace Communication
} // namespace Zorv
