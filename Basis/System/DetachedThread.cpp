#include "Basis/System/DetachedThread.h"

#include "Basis/System/Logger.h"

#include <atomic>
#include <cstring>

namespace Zorv {
namespace System {

namespace {
std::atomic<DetachedThread::CreateFunction> createFunction{nullptr};
}

bool DetachedThread::Start(void* (*routine)(void*), void* argument)
{
    CreateFunction create = createFunction.load();
    if (create == nullptr)
        create = &pthread_create;
    pthread_t thread;
    int const error = create(&thread, nullptr, routine, argument);
    if (error != 0)
    {
        LOG_ERROR("Cannot start a thread: " << std::strerror(error));
        return false;
    }
    pthread_detach(thread);
    return true;
}

void DetachedThread::SetCreateFunction(CreateFunction create)
{
    createFunction.store(create);
}

} // namespace System
} // namespace Zorv
