#pragma once

#include <string>
#include <vector>

// Finding the maker's modem on the host: a USB network interface of the
// maker's vendor id, driven by the CDC Ethernet or RNDIS driver, is ready when
// an IPv4 default route goes through it or it has an address beginning "192".
namespace DongleKit {
namespace DeviceDetection {

// The USB vendor id of the maker's modems.
extern char const* const kSupportedVendorId;

struct NetworkInterface
{
    std::string name;
    std::string vendorId; // of the USB device, lower-case hexadecimal; empty when none
    std::string driver;   // of the USB interface the network device hangs on
};

// Every network interface that hangs on a USB device, in enumeration order (libudev).
std::vector<NetworkInterface> ListUsbNetworkInterfaces();

// Whether an interface of the list is the maker's modem.
bool IsSupported(NetworkInterface const& networkInterface);

// Whether the host can reach the modem through the interface (rtnetlink).
bool IsReady(std::string const& interfaceName);

} // namespace DeviceDetection
} // namespace DongleKit

// True when a ready supported interface exists.
bool isInterfaceRouterReady();
// The first USB network interface with a modem's driver, whatever its vendor; false when none.
bool getConnectInterfaceName(std::string& name);
