/*
 * Opens a non-blocking rtnetlink socket subscribed to the kernel's IPv4 address notices and later
 * counts the notices that have piled up. The constructor leaves either a bound socket or -1, and
 * the destructor closes what is there. A caller can wait on the descriptor and then call Receive,
 * which drains the socket until nothing waits.
 */
#include "Basis/System/Private/AddressChangeWatch.h"

#include "Basis/System/Logger.h"

#include <cerrno>
#include <cstring>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Zorv {
namespace System {
namespace Private {

AddressChangeWatch::AddressChangeWatch()
    : socket_(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE))
{
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_IPV4_IFADDR;
    if (socket_ >= 0 && ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
        return;
    // Logged before the close below, which may overwrite errno.
    LOG_ERROR("AddressChangeWatch: cannot watch address changes: " << std::strerror(errno));
    if (socket_ >= 0)
        ::close(socket_);
    socket_ = -1;
}

AddressChangeWatch::~AddressChangeWatch()
{
    if (socket_ >= 0)
        ::close(socket_);
}

int AddressChangeWatch::Receive()
{
    int changes = 0;
    alignas(nlmsghdr) char buffer[16384];
    for (;;)
    {
        // The socket does not block, so an empty queue ends the loop with EAGAIN; a socket of -1
        // fails with EBADF and gives 0.
        ssize_t const received = ::recv(socket_, buffer, sizeof(buffer), 0);
        if (received < 0 && errno == EINTR)
            continue;
        if (received <= 0)
        {
            // The kernel dropped messages it could not queue: something changed.
            if (received < 0 && errno == ENOBUFS)
                changes += 1;
            return changes;
        }
        ssize_t remaining = received;
        for (nlmsghdr const* message = reinterpret_cast<nlmsghdr const*>(buffer); NLMSG_OK(message, remaining);
             message = NLMSG_NEXT(message, remaining))
        {
            if (message->nlmsg_type == RTM_NEWADDR || message->nlmsg_type == RTM_DELADDR)
                changes += 1;
        }
    }
}

} // namespace Private
} // namespace System
} // namespace Zorv
