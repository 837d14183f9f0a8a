/*
 * Runs a named test again in an environment that caps allocations and carries a marker variable,
 * by which the second run recognises itself.
 */
#include "tests/support/ShortOfMemoryRun.h"

#include "tests/support/OwnTestAgain.h"

#include <QProcessEnvironment>

namespace Zorv {
namespace Testing {

namespace {

char const ShortOfMemory[] = "VELANTA_SHORT_OF_MEMORY";

} // namespace

bool ShortOfMemoryRun::IsInside()
{
    return qEnvironmentVariableIsSet(ShortOfMemory);
}

bool ShortOfMemoryRun::IsAvailable()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
}

QByteArray ShortOfMemoryRun::Run(QString const& testName, int& exitCode)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Keeps the caller's options and appends to them; if there were none, the value just starts
    // with a colon, which is a separator.
    environment.insert("ASAN_OPTIONS",
                       environment.value("ASAN_OPTIONS") + ":allocator_may_return_null=1:max_allocation_size_mb=256");
    // IsInside checks only that the variable is set, not its value.
    environment.insert(ShortOfMemory, "1");
    return RunOwnTestAgain({}, environment, testName, exitCode);
}

} // namespace Testing
} // namespace Zorv
