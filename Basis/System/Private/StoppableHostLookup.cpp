#include "Basis/System/DetachedThread.h"
#include "Basis/System/HttpUtils.h"
#include "Basis/System/Private/HttpResolver.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace Zorv {
namespace System {

namespace {

// How often a waiting caller looks at its stop question.
std::chrono::milliseconds const StopLookInterval(50);

// Shared by the caller and the lookup's thread: whichever ends last frees it.
struct Lookup
{
    QString host;
    std::mutex lock;
    std::condition_variable ended;
    bool isEnded = false;
    bool isResolvable = false;
};

void* LookupRoutine(void* argument)
{
    std::unique_ptr<std::shared_ptr<Lookup>> const held(static_cast<std::shared_ptr<Lookup>*>(argument));
    Lookup& lookup = **held;
    bool const resolvable = Private::HttpResolver(lookup.host).GetAddressCount() > 0;
    std::lock_guard<std::mutex> guard(lookup.lock);
    lookup.isResolvable = resolvable;
    lookup.isEnded = true;
    lookup.ended.notify_all();
    return nullptr;
}

} // namespace

bool HttpUtils::IsResolvableHost(QString const& host, Delegate<bool()> const& isStopped)
{
    auto const lookup = std::make_shared<Lookup>();
    lookup->host = host;
    auto* const handed = new std::shared_ptr<Lookup>(lookup);
    if (!DetachedThread::Start(&LookupRoutine, handed))
    {
        delete handed;
        return IsResolvableHost(host);
    }
    std::unique_lock<std::mutex> guard(lookup->lock);
    while (!lookup->ended.wait_for(guard, StopLookInterval, [&] { return lookup->isEnded; }))
    {
        if (isStopped())
            return false;
    }
    return lookup->isResolvable;
}

} // namespace System
} // namespace Zorv
