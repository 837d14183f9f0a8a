#include "Basis/Network/RouteLookup.h"

#include "Basis/System/Ping.h"

#include <cstring>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace Zorv {
namespace Network {

namespace {

// The kernel answers a route query at once; the bound only guards a stuck socket.
int const ReplyTimeoutSeconds = 2;

struct ResolvedAddress
{
    int family = AF_UNSPEC;
    unsigned char bytes[16] = {};
    int length = 0;
};

bool Resolve(QString const& host, ResolvedAddress& result)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* list = nullptr;
    if (getaddrinfo(host.toUtf8().constData(), nullptr, &hints, &list) != 0 || list == nullptr)
        return false;
    bool found = false;
    for (addrinfo* entry = list; entry != nullptr && !found; entry = entry->ai_next)
    {
        if (entry->ai_family == AF_INET)
        {
            auto const* address = reinterpret_cast<sockaddr_in const*>(entry->ai_addr);
            std::memcpy(result.bytes, &address->sin_addr, 4);
            result.length = 4;
            found = true;
        }
        else if (entry->ai_family == AF_INET6)
        {
            auto const* address = reinterpret_cast<sockaddr_in6 const*>(entry->ai_addr);
            std::memcpy(result.bytes, &address->sin6_addr, 16);
            result.length = 16;
            found = true;
        }
        if (found)
            result.family = entry->ai_family;
    }
    freeaddrinfo(list);
    return found;
}

class NetlinkSocket
{
public:
    NetlinkSocket() : fd_(socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_ROUTE))
    {
        timeval timeout{ReplyTimeoutSeconds, 0};
        if (fd_ >= 0)
            setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    }
    ~NetlinkSocket()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    NetlinkSocket(NetlinkSocket const&) = delete;
    NetlinkSocket& operator=(NetlinkSocket const&) = delete;

    int Get() const { return fd_; }

private:
    int fd_;
};

struct RouteRequest
{
    nlmsghdr header;
    rtmsg route;
    char attributes[RTA_SPACE(16)];
};

unsigned const RequestSequence = 1;

bool SendRequest(int fd, ResolvedAddress const& destination)
{
    RouteRequest request;
    std::memset(&request, 0, sizeof(request));
    request.header.nlmsg_len = NLMSG_LENGTH(sizeof(rtmsg));
    request.header.nlmsg_type = RTM_GETROUTE;
    request.header.nlmsg_flags = NLM_F_REQUEST;
    request.header.nlmsg_seq = RequestSequence;
    request.route.rtm_family = static_cast<unsigned char>(destination.family);
    request.route.rtm_dst_len = static_cast<unsigned char>(destination.length * 8);
    auto* attribute = reinterpret_cast<rtattr*>(reinterpret_cast<char*>(&request) + NLMSG_ALIGN(request.header.nlmsg_len));
    attribute->rta_type = RTA_DST;
    attribute->rta_len = RTA_LENGTH(destination.length);
    std::memcpy(RTA_DATA(attribute), destination.bytes, destination.length);
    request.header.nlmsg_len = NLMSG_ALIGN(request.header.nlmsg_len) + RTA_ALIGN(attribute->rta_len);

    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    ssize_t const sent = sendto(fd, &request, request.header.nlmsg_len, 0,
                                reinterpret_cast<sockaddr*>(&kernel), sizeof(kernel));
    return sent == static_cast<ssize_t>(request.header.nlmsg_len);
}

// The output interface index of the kernel's answer, or 0.
unsigned ReadOutputInterface(int fd)
{
    alignas(nlmsghdr) char buffer[8192];
    ssize_t const received = recv(fd, buffer, sizeof(buffer), 0);
    if (received <= 0)
        return 0;
    ssize_t remaining = received;
    for (auto* message = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(message, remaining);
         message = NLMSG_NEXT(message, remaining))
    {
        if (message->nlmsg_seq != RequestSequence || message->nlmsg_type != RTM_NEWROUTE)
            continue;
        auto* route = static_cast<rtmsg*>(NLMSG_DATA(message));
        int attributesLength = static_cast<int>(RTM_PAYLOAD(message));
        for (rtattr* attribute = RTM_RTA(route); RTA_OK(attribute, attributesLength);
             attribute = RTA_NEXT(attribute, attributesLength))
        {
            if (attribute->rta_type == RTA_OIF && RTA_PAYLOAD(attribute) >= sizeof(int))
            {
                int index = 0;
                std::memcpy(&index, RTA_DATA(attribute), sizeof(index));
                return index > 0 ? static_cast<unsigned>(index) : 0;
            }
        }
    }
    return 0;
}

} // namespace

QString RouteLookup::FindOutgoingInterface(QString const& host)
{
    ResolvedAddress destination;
    if (!System::Ping::IsAcceptableHost(host) || !Resolve(host, destination))
        return QString();
    NetlinkSocket socket;
    if (socket.Get() < 0 || !SendRequest(socket.Get(), destination))
        return QString();
    unsigned const index = ReadOutputInterface(socket.Get());
    char name[IF_NAMESIZE] = {};
    if (index == 0 || if_indextoname(index, name) == nullptr)
        return QString();
    return QString::fromLatin1(name);
}

} // namespace Network
} // namespace Zorv
