#include "DongleKit/Public/KitClock.h"

#include <atomic>
#include <thread>

namespace DongleKit {
namespace KitClock {

namespace {
std::atomic<int> speedUp{1};
}

Duration Real(Duration kitDuration)
{
    return kitDuration / speedUp.load();
}

void Sleep(Duration kitDuration)
{
    std::this_thread::sleep_for(Real(kitDuration));
}

void SetSpeedUp(int divisor)
{
    speedUp = divisor > 0 ? divisor : 1;
}

} // namespace KitClock
} // namespace DongleKit
