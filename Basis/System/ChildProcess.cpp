#include "Basis/System/ChildProcess.h"

#include <csignal>

namespace Zorv {
namespace System {

void ChildProcess::setupChildProcess()
{
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

} // namespace System
} // namespace Zorv
