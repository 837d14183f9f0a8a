#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace Zorv {
namespace Testing {

// A TCP listener on 127.0.0.1 (ephemeral port) that hands each accepted
// connection, one at a time, to a handler on a thread of its own.
class LoopbackListener
{
public:
    // The handler owns the descriptor and closes it.
    using Handler = std::function<void(int descriptor)>;

    explicit LoopbackListener(Handler const& handler);
    ~LoopbackListener();
    LoopbackListener(LoopbackListener const&) = delete;
    LoopbackListener& operator=(LoopbackListener const&) = delete;

    int GetPort() const { return port_; }
    // True once the owner began to stop: handlers give up their waits.
    bool IsStopping() const { return stopping_; }

private:
    void Serve();

    Handler handler_;
    int listener_;
    int port_;
    std::atomic<bool> stopping_;
    std::thread thread_;
};

} // namespace Testing
} // namespace Zorv
