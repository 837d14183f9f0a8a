#include "Basis/System/Environment.h"

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace Zorv {
namespace System {

QString Environment::NewLine;
bool Environment::Is64BitOperatingSystem = false;

namespace {

std::atomic<Environment::TickCountSource> tickCountSource{nullptr};

uint32_t MonotonicMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t const ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

// Runs when libBasis is loaded, before any program code; defined after the
// statics above so that it runs after their construction.
struct LoadTimeSetup
{
    LoadTimeSetup()
    {
        setenv("TMPDIR", "/tmp/", 1);
        Environment::NewLine = QString("\n");
        std::srand(static_cast<unsigned>(std::time(nullptr)));
        Environment::Is64BitOperatingSystem = true;
    }
} const loadTimeSetup;

} // namespace

void Environment::Sleep(int milliseconds)
{
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

uint32_t Environment::GetTickCount()
{
    TickCountSource const source = tickCountSource.load();
    return source != nullptr ? source() : MonotonicMilliseconds();
}

void Environment::SetTickCountSource(TickCountSource source)
{
    tickCountSource.store(source);
}

int Environment::GetRandomNumber(int min, int max)
{
    double const r = std::rand() / 2147483647.0;
    return min + static_cast<int>((max - min) * r);
}

} // namespace System
} // namespace Zorv
