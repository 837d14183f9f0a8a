#include "Service/Statistics/ServiceStatisticsManager.h"

namespace Zorv {
namespace Statistics {

using System::CriticalSectionLock;

void ServiceStatisticsManager::Start()
{
    CriticalSectionLock guard(lock_);
    started_ = true;
}

void ServiceStatisticsManager::Stop()
{
    CriticalSectionLock guard(lock_);
    started_ = false;
}

bool ServiceStatisticsManager::IsStarted() const
{
    CriticalSectionLock guard(lock_);
    return started_;
}

} // namespace Statistics
} // namespace Zorv
