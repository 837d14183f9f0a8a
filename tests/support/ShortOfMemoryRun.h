#pragma once

#include <QByteArray>
#include <QString>

namespace Zorv {
namespace Testing {

// Runs one test of this test program again where every allocation above
// 256 MiB fails, as on a machine short of memory: the address sanitizer's
// allocator returns null, which Qt turns into std::bad_alloc. Nothing of that
// size is ever taken, from memory or from the disk.
class ShortOfMemoryRun
{
public:
    // True inside the second run.
    static bool IsInside();
    // Whether this program is built with the address sanitizer.
    static bool IsAvailable();
    // The test's output; exitCode is the run's exit code.
    static QByteArray Run(QString const& testName, int& exitCode);
};

} // namespace Testing
} // namespace Zorv
