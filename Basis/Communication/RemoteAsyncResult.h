#pragma once

#include "Basis/Communication/ProtocolMessage.h"
#include "Basis/System/AsyncResult.h"

#include <atomic>
#include <type_traits>

namespace Zorv {
namespace Communication {

// A request waiting for its response.
class RequestInfo
{
public:
    virtual ~RequestInfo() = default;
    // Reads the result from the response body and releases the waiter.
    virtual void ProcessResult(ProtocolMessage& message) = 0;
    // Releases the waiter without a result.
    virtual void Cancel() = 0;
};

// The caller's handle of a request: sent once the request frame was written,
// completed once its response arrived.
template <typename R>
class RemoteAsyncResult : public System::AsyncResult<R>
{
public:
    RemoteAsyncResult() : sent_(false), completed_(false)
    {
        this->completion_ = System::EventHandle::CreateAutoResetEvent();
    }

    bool IsSent() const { return sent_; }
    bool IsCompleted() const { return completed_; }

    // Waits at most the given time for the response or the cancellation;
    // once released, later waits (and EndInvoke) return at once.
    bool Wait(int milliseconds)
    {
        if (!this->completion_.WaitOne(milliseconds))
            return false;
        this->completion_.Set();
        return true;
    }

protected:
    std::atomic<bool> sent_;
    std::atomic<bool> completed_;
};

// One object is both the pending entry and the caller's handle.
template <typename R>
class RemoteAsyncResultImpl : public RequestInfo, public RemoteAsyncResult<R>
{
public:
    void SetSent() { this->sent_ = true; }

    void ProcessResult(ProtocolMessage& message) override
    {
        if constexpr (!std::is_void<R>::value)
            message >> this->result_;
        this->completed_ = true;
        this->completion_.Set();
    }

    void Cancel() override { this->completion_.Set(); }
};

} // namespace Communication
} // namespace Zorv
