#include "Basis/System/Private/HttpWireCount.h"

#include <cstddef>
#include <netinet/in.h>
#include <linux/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Zorv {
namespace System {
namespace Private {

int HttpWireCount::Open(int family, int type, int protocol)
{
    int const socket = ::socket(family, type | SOCK_CLOEXEC, protocol);
    if (socket >= 0)
        seen_[socket] = 0;
    return socket;
}

void HttpWireCount::Close(int socket)
{
    auto const found = seen_.find(socket);
    if (found != seen_.end())
    {
        uint64_t const before = found->second;
        Update(socket, found->second);
        unclaimed_ += found->second - before;
        seen_.erase(found);
    }
    ::close(socket);
}

uint64_t HttpWireCount::TakeNew()
{
    uint64_t fresh = unclaimed_;
    unclaimed_ = 0;
    for (auto& entry : seen_)
    {
        uint64_t const before = entry.second;
        Update(entry.first, entry.second);
        fresh += entry.second - before;
    }
    return fresh;
}

void HttpWireCount::Update(int socket, uint64_t& seen)
{
    tcp_info info{};
    socklen_t size = sizeof info;
    if (::getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &size) == 0 &&
        size >= offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received &&
        info.tcpi_bytes_received > seen)
        seen = info.tcpi_bytes_received;
}

} // namespace Private
} // namespace System
} // namespace Zorv
