/*
 * Finds USB network interfaces through libudev and decides whether one of them is a usable modem
 * connection. The enumeration copies the name, vendor and driver of each interface into plain
 * records; the filters then work on those records without touching udev again. Readiness is asked
 * of the kernel afresh on each call, first through a netlink route dump and then through the
 * host's address list. The two global functions at the end walk the candidate list and stop at the
 * first match.
 */
#include "DongleKit/ConnectManager/Linux/DeviceDetection.h"
#include "DongleKit/ConnectManager/Linux/UsbInterfaceList.h"

#include "DongleKit/Public/KitLog.h"

#include <arpa/inet.h>
#include <cstring>
#include <ifaddrs.h>
#include <libudev.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <memory>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace DongleKit {
namespace DeviceDetection {

// A const pointer at namespace scope is private to its file by default; the extern declaration in
// the included header is what lets other files link to this one.
char const* const kSupportedVendorId = "19d2";

namespace {

// The drivers that make the modem's USB function a network interface.
char const* const kModemDrivers[] = {"cdc_ether", "rndis_host"};
// The address the modem's own network gives the host begins with this.
char const* const kReadyAddressPrefix = "192";
// A route dump is read in replies of at most this size each.
constexpr size_t kNetlinkReplyBytes = 32768;
// A route dump of the main table ends long before this many replies; a peer that never ends it is not waited for.
constexpr int kMaximumDumpReplies = 4096;

// One overload for each udev type lets a single deleter serve all the unique_ptrs below, so every
// early return and continue drops its references.
struct UdevDeleter
{
    void operator()(udev* context) const { udev_unref(context); }
    void operator()(udev_enumerate* enumeration) const { udev_enumerate_unref(enumeration); }
    void operator()(udev_device* device) const { udev_device_unref(device); }
};

bool IsModemDriver(std::string const& driver)
{
    for (char const* modemDriver : kModemDrivers) {
        if (driver == modemDriver) {
            return true;
        }
    }
    return false;
}

// Asks the kernel for its IPv4 routes and looks for a default route in the main table that leaves
// through the given interface. Any failure to ask counts as no route. The local variable hides the
// socket function, hence the leading colons on the system calls.
bool HasDefaultRouteThrough(unsigned int interfaceIndex)
{
    int const socket = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (socket < 0) {
        return false;
    }
    struct
    {
        nlmsghdr header;
        rtmsg route;
    } request{};
    request.header.nlmsg_len = NLMSG_LENGTH(sizeof(rtmsg));
    request.header.nlmsg_type = RTM_GETROUTE;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.route.rtm_family = AF_INET;
    bool found = false;
    // A failed or short send sets done at once, so the loop does not wait for a reply that will
    // not come, while the socket is still closed below.
    bool done = ::send(socket, &request, request.header.nlmsg_len, 0) != static_cast<ssize_t>(request.header.nlmsg_len);
    std::unique_ptr<char[]> buffer(new char[kNetlinkReplyBytes]);
    for (int replies = 0; !done && replies < kMaximumDumpReplies; ++replies) {
        ssize_t received = ::recv(socket, buffer.get(), kNetlinkReplyBytes, 0);
        if (received <= 0) {
            break;
        }
        // A dump packs many messages into one reply. NLMSG_NEXT takes each message's size off
        // received, so that variable must stay signed and changeable.
        for (auto* message = reinterpret_cast<nlmsghdr*>(buffer.get()); NLMSG_OK(message, received);
             message = NLMSG_NEXT(message, received)) {
            // The break leaves only this reply's messages; done is what ends the outer loop.
            if (message->nlmsg_type == NLMSG_DONE || message->nlmsg_type == NLMSG_ERROR) {
                done = true;
                break;
            }
            if (message->nlmsg_type != RTM_NEWROUTE) {
                continue;
            }
            auto* route = static_cast<rtmsg*>(NLMSG_DATA(message));
            if (route->rtm_family != AF_INET || route->rtm_dst_len != 0 || route->rtm_table != RT_TABLE_MAIN) {
                continue;
            }
            int length = static_cast<int>(RTM_PAYLOAD(message));
            for (rtattr* attribute = RTM_RTA(route); RTA_OK(attribute, length);
                 attribute = RTA_NEXT(attribute, length)) {
                // RTA_OIF holds the index of the outgoing interface. The payload size is checked
                // before the four bytes are read.
                if (attribute->rta_type == RTA_OIF && RTA_PAYLOAD(attribute) >= sizeof(uint32_t) &&
                    *static_cast<uint32_t*>(RTA_DATA(attribute)) == interfaceIndex) {
                    found = true;
                }
            }
        }
    }
    ::close(socket);
    return found;
}

// An interface can have several entries in the list, one for each address, so the search goes on
// past an IPv4 address that does not match.
bool HasReadyAddress(std::string const& interfaceName)
{
    ifaddrs* addresses = nullptr;
    if (getifaddrs(&addresses) != 0) {
        return false;
    }
    bool found = false;
    for (ifaddrs* entry = addresses; entry && !found; entry = entry->ifa_next) {
        // getifaddrs gives a null ifa_addr for an entry without an address, so this test has to
        // come before the family is read.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || interfaceName != entry->ifa_name) {
            continue;
        }
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr, text, sizeof text);
        found = std::strncmp(text, kReadyAddressPrefix, std::strlen(kReadyAddressPrefix)) == 0;
    }
    freeifaddrs(addresses);
    return found;
}

} // namespace

std::vector<NetworkInterface> ListUsbNetworkInterfaces()
{
    std::vector<NetworkInterface> found;
    // Declared before the enumeration and the devices, so it is released after them. Failure here
    // or in the scan gives an empty list, the same as a host without such interfaces.
    std::unique_ptr<udev, UdevDeleter> context(udev_new());
    if (!context) {
        return found;
    }
    std::unique_ptr<udev_enumerate, UdevDeleter> enumeration(udev_enumerate_new(context.get()));
    if (!enumeration || udev_enumerate_add_match_subsystem(enumeration.get(), "net") < 0 ||
        udev_enumerate_scan_devices(enumeration.get()) < 0) {
        return found;
    }
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumeration.get()))
    {
        std::unique_ptr<udev_device, UdevDeleter> device(
            udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(entry)));
        if (!device) {
            continue;
        }
        // Parents belong to the device they were taken from.
        udev_device* usbInterface = udev_device_get_parent_with_subsystem_devtype(device.get(), "usb", "usb_interface");
        udev_device* usbDevice = udev_device_get_parent_with_subsystem_devtype(device.get(), "usb", "usb_device");
        char const* name = udev_device_get_sysname(device.get());
        // A network device without USB parents, such as loopback or a PCI card, is dropped here.
        if (!usbInterface || !usbDevice || !name) {
            continue;
        }
        // The vendor id is an attribute of the whole USB device, while the driver is bound to one
        // of its interfaces, so each is read from a different parent.
        char const* vendor = udev_device_get_sysattr_value(usbDevice, "idVendor");
        char const* driver = udev_device_get_driver(usbInterface);
        // The strings belong to udev and go with the device at the end of this pass, so they are
        // copied into the record. A null must become "" first, as a std::string cannot be built
        // from a null pointer.
        found.push_back({name, vendor ? vendor : "", driver ? driver : ""});
    }
    return found;
}

// The vendor id is compared as text, so case matters. Both tests must hold: vendor "19d2" with
// driver "rndis_host" passes, the same vendor with another driver does not.
bool IsSupported(NetworkInterface const& networkInterface)
{
    return networkInterface.vendorId == kSupportedVendorId && IsModemDriver(networkInterface.driver);
}

bool IsReady(std::string const& interfaceName)
{
    // if_nametoindex gives 0 when no interface has this name, for instance after an unplug; the
    // route check is then skipped.
    unsigned int const index = if_nametoindex(interfaceName.c_str());
    if (index != 0 && HasDefaultRouteThrough(index)) {
        ZTLOG_OUTPUTINFO("IPV4Router is Ready!");
        return true;
    }
    if (HasReadyAddress(interfaceName)) {
        ZTLOG_OUTPUTINFO("IPV4Address is Ready!");
        return true;
    }
    return false;
}

} // namespace DeviceDetection
} // namespace DongleKit

using namespace DongleKit;

bool isInterfaceRouterReady()
{
    for (DeviceDetection::NetworkInterface const& candidate : DeviceDetection::ListUsbNetworkInterfacesWhenChanged()) {
        if (DeviceDetection::IsSupported(candidate) && DeviceDetection::IsReady(candidate.name)) {
            return true;
        }
    }
    ZTLOG_OUTPUTINFO("No Enthernet interface is found!");
    return false;
}

// Goes by the driver alone and does not ask for readiness, so it can name an interface that has
// neither route nor address yet. On false, name is left as the caller passed it.
bool getConnectInterfaceName(std::string& name)
{
    for (DeviceDetection::NetworkInterface const& candidate : DeviceDetection::ListUsbNetworkInterfacesWhenChanged()) {
        if (DeviceDetection::IsModemDriver(candidate.driver)) {
            name = candidate.name;
            return true;
        }
    }
    return false;
}
