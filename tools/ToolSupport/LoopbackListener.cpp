#include "tools/ToolSupport/LoopbackListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace Zorv {
namespace Testing {

namespace {

// How often the accept loop looks at the stop flag.
int const PollMilliseconds = 50;
// Connections the kernel queues while one is being served.
int const Backlog = 16;

} // namespace

LoopbackListener::LoopbackListener(Handler const& handler)
    : handler_(handler), listener_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)), port_(0), stopping_(false)
{
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, Backlog) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        if (listener_ >= 0)
            close(listener_);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread(&LoopbackListener::Serve, this);
}

LoopbackListener::~LoopbackListener()
{
    stopping_ = true;
    shutdown(listener_, SHUT_RDWR);
    thread_.join();
    close(listener_);
}

void LoopbackListener::Serve()
{
    while (!stopping_)
    {
        pollfd waiting = {listener_, POLLIN, 0};
        if (poll(&waiting, 1, PollMilliseconds) <= 0)
            continue;
        int const connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0)
            handler_(connection);
    }
}

} // namespace Testing
} // namespace Zorv
