#pragma once

namespace Zorv {
namespace System {

// Milliseconds. Resolving and connecting together must end within their two
// time-outs; once connected, the sending time-out is the longest time an
// exchange may go on without any byte moving, before or after the answer
// begins; a text answer must be complete within the sum of all four, counted
// from the end of the request.
class HttpTimeouts
{
public:
    HttpTimeouts(int resolveTimeout, int connectTimeout, int sendTimeout, int receiveTimeout)
        : resolveTimeout_(resolveTimeout), connectTimeout_(connectTimeout), sendTimeout_(sendTimeout),
          receiveTimeout_(receiveTimeout)
    {
    }

    int GetResolveTimeout() const { return resolveTimeout_; }
    int GetConnectTimeout() const { return connectTimeout_; }
    int GetSendTimeout() const { return sendTimeout_; }
    int GetReceiveTimeout() const { return receiveTimeout_; }
    long long GetConnectingLimit() const { return static_cast<long long>(resolveTimeout_) + connectTimeout_; }
    long long GetAnswerLimit() const
    {
        return GetConnectingLimit() + static_cast<long long>(sendTimeout_) + receiveTimeout_;
    }

    // Process-wide and assignable so that tests can lower them.
    static HttpTimeouts Default;

private:
    int resolveTimeout_;
    int connectTimeout_;
    int sendTimeout_;
    int receiveTimeout_;
};

} // namespace System
} // namespace Zorv
