/*
 * Changes links, routes and addresses by talking to the kernel directly. The link and route
 * methods fill a LinkRequest with a fixed header and attributes, then call Send, which waits for
 * the kernel's verdict; the IPv4 address goes through an ioctl instead. These calls act on
 * whatever network namespace the process is in, so Enter has to succeed first if the machine's own
 * interfaces are to stay untouched.
 */
#include "tests/support/PrivateNetwork.h"

#include "tests/support/TestFiles.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/veth.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Zorv {
namespace Testing {

namespace {

// Far more than a namespace's name ("net:[4026532001]").
int const NamespaceNameMaxBytes = 64;

// Interface index 0 names no link, which leaves the choice to the IFLA_IFNAME attribute the
// callers add.
ifinfomsg AnyInterface()
{
    ifinfomsg info{};
    info.ifi_family = AF_UNSPEC;
    return info;
}

// An rtnetlink request built attribute by attribute after its fixed header
// (ifinfomsg for links, rtmsg for routes).
class LinkRequest
{
public:
    template <typename FixedHeader>
    LinkRequest(uint16_t type, uint16_t flags, FixedHeader const& fixedHeader) : buffer_{}
    {
        // The length starts at the bare 16-byte netlink header, so the first Append lands right
        // behind it; with a 16-byte ifinfomsg the message is then 32 bytes long. NLM_F_ACK makes
        // the kernel answer on success too, which Send relies on.
        Header()->nlmsg_len = NLMSG_LENGTH(0);
        Header()->nlmsg_type = type;
        Header()->nlmsg_flags = NLM_F_REQUEST | NLM_F_ACK | flags;
        Append(&fixedHeader, sizeof(fixedHeader));
    }

    void AddUnsigned(uint16_t type, uint32_t value) { Add(type, &value, sizeof(value)); }

    void AddText(uint16_t type, QString const& text)
    {
        QByteArray const bytes = text.toUtf8();
        // The terminating zero goes along: "veth" takes 5 bytes, so rta_len is 9 and the next
        // attribute starts 12 bytes on.
        Add(type, bytes.constData(), bytes.size() + 1);
    }

    // Opens a nested attribute; its length is set by End.
    rtattr* Begin(uint16_t type) { return Add(type, nullptr, 0); }
    // Counts from the attribute's own header to the current end of the message, so call it after
    // the last attribute meant to be inside.
    void End(rtattr* nested) { nested->rta_len = static_cast<uint16_t>(Tail() - reinterpret_cast<char*>(nested)); }
    // A veth peer is described like a link of its own, so its ifinfomsg has to come first, right
    // after Begin(VETH_INFO_PEER).
    void AddEmptyInterfaceInfo()
    {
        ifinfomsg const info{};
        Append(&info, sizeof(info));
    }

    // Sends it and reads the kernel's answer; true when it succeeded.
    bool Send() const
    {
        int const socket = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
        if (socket < 0)
            return false;
        bool succeeded = false;
        if (::send(socket, buffer_, Header()->nlmsg_len, 0) == static_cast<ssize_t>(Header()->nlmsg_len))
        {
            alignas(nlmsghdr) char answer[4096];
            ssize_t const received = ::recv(socket, answer, sizeof(answer), 0);
            auto const* reply = reinterpret_cast<nlmsghdr const*>(answer);
            // The acknowledgement is itself an NLMSG_ERROR message: error 0 means done, a negative
            // errno means refused.
            succeeded = received >= static_cast<ssize_t>(NLMSG_LENGTH(sizeof(nlmsgerr))) &&
                        reply->nlmsg_type == NLMSG_ERROR &&
                        reinterpret_cast<nlmsgerr const*>(NLMSG_DATA(reply))->error == 0;
        }
        ::close(socket);
        return succeeded;
    }

private:
    nlmsghdr* Header() { return reinterpret_cast<nlmsghdr*>(buffer_); }
    nlmsghdr const* Header() const { return reinterpret_cast<nlmsghdr const*>(buffer_); }
    char* Tail() { return buffer_ + NLMSG_ALIGN(Header()->nlmsg_len); }

    void Append(void const* data, size_t size)
    {
        std::memcpy(Tail(), data, size);
        Header()->nlmsg_len = NLMSG_ALIGN(Header()->nlmsg_len) + static_cast<uint32_t>(size);
    }

    rtattr* Add(uint16_t type, void const* data, size_t size)
    {
        auto* attribute = reinterpret_cast<rtattr*>(Tail());
        attribute->rta_type = type;
        attribute->rta_len = static_cast<uint16_t>(RTA_LENGTH(size));
        if (size > 0)
            std::memcpy(RTA_DATA(attribute), data, size);
        Header()->nlmsg_len = NLMSG_ALIGN(Header()->nlmsg_len) + RTA_ALIGN(attribute->rta_len);
        return attribute;
    }

    // Zeroed by the constructor, so the padding between attributes is zero. A whole request has to
    // fit in here.
    alignas(nlmsghdr) char buffer_[1024];
};

} // namespace

bool PrivateNetwork::Enter(QString& reason)
{
    if (::unshare(CLONE_NEWNET) == 0)
        return true;
    reason = QString("cannot make a network namespace: ") + std::strerror(errno);
    return false;
}

bool PrivateNetwork::AddVethPair(QString const& name, QString const& peerName)
{
    LinkRequest request(RTM_NEWLINK, NLM_F_CREATE | NLM_F_EXCL, AnyInterface());
    request.AddText(IFLA_IFNAME, name);
    // The peer's name sits three levels deep: the link info holds the kind and the data, the data
    // holds the peer, and the peer holds its ifinfomsg and name.
    rtattr* const linkInfo = request.Begin(IFLA_LINKINFO);
    request.AddText(IFLA_INFO_KIND, "veth");
    rtattr* const data = request.Begin(IFLA_INFO_DATA);
    rtattr* const peer = request.Begin(VETH_INFO_PEER);
    request.AddEmptyInterfaceInfo();
    request.AddText(IFLA_IFNAME, peerName);
    request.End(peer);
    request.End(data);
    request.End(linkInfo);
    return request.Send();
}

bool PrivateNetwork::DeleteLink(QString const& name)
{
    LinkRequest request(RTM_DELLINK, 0, AnyInterface());
    request.AddText(IFLA_IFNAME, name);
    return request.Send();
}

bool PrivateNetwork::MoveLink(QString const& name, int namespaceFile)
{
    LinkRequest request(RTM_NEWLINK, 0, AnyInterface());
    request.AddText(IFLA_IFNAME, name);
    request.AddUnsigned(IFLA_NET_NS_FD, static_cast<uint32_t>(namespaceFile));
    return request.Send();
}

bool PrivateNetwork::SetLinkUp(QString const& name, bool up)
{
    ifinfomsg info = AnyInterface();
    info.ifi_flags = up ? IFF_UP : 0;
    // This is the mask of flags to alter, so the link's other flags stay as they are.
    info.ifi_change = IFF_UP;
    LinkRequest request(RTM_NEWLINK, 0, info);
    request.AddText(IFLA_IFNAME, name);
    return request.Send();
}

bool PrivateNetwork::AddDefaultRoute(QString const& interfaceName)
{
    unsigned int const index = ::if_nametoindex(interfaceName.toUtf8().constData());
    if (index == 0)
        return false;
    // A destination length of 0 and no RTA_DST match every IPv4 address, which makes this the
    // default route.
    rtmsg route{};
    route.rtm_family = AF_INET;
    route.rtm_table = RT_TABLE_MAIN;
    route.rtm_protocol = RTPROT_BOOT;
    route.rtm_scope = RT_SCOPE_LINK;
    route.rtm_type = RTN_UNICAST;
    LinkRequest request(RTM_NEWROUTE, NLM_F_CREATE | NLM_F_EXCL, route);
    request.AddUnsigned(RTA_OIF, index);
    return request.Send();
}

bool PrivateNetwork::SetIpv4Address(QString const& interfaceName, QString const& address)
{
    int const socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    ifreq request{};
    QByteArray const name = interfaceName.toUtf8();
    // At most 15 characters go into the zeroed field, so the name stays terminated.
    std::strncpy(request.ifr_name, name.constData(), IFNAMSIZ - 1);
    auto* const ipv4 = reinterpret_cast<sockaddr_in*>(&request.ifr_addr);
    ipv4->sin_family = AF_INET;
    bool succeeded = ::inet_pton(AF_INET, address.toLatin1().constData(), &ipv4->sin_addr) == 1 &&
                     ::ioctl(socket, SIOCSIFADDR, &request) == 0;
    ::close(socket);
    return succeeded;
}

bool PrivateNetwork::NameNamespace(QString const& file)
{
    char name[NamespaceNameMaxBytes] = {};
    ssize_t const length = ::readlink("/proc/self/ns/net", name, sizeof name);
    // readlink adds no terminating zero, so the length it returns bounds the name.
    return length > 0 && WriteTestFile(file, QByteArray(name, static_cast<int>(length)));
}

} // namespace Testing
} // namespace Zorv
