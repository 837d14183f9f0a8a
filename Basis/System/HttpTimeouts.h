#pragma once

namespace Zorv {
namespace System {

// Milliseconds. The client reads only the sending timeout: the longest time an
// exchange may go on without any byte moving, before or after the answer begins.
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
