#include "DongleKit/ConnectManager/Linux/UsbInterfaceList.h"

#include <algorithm>
#include <dirent.h>
#include <mutex>
#include <string>
#include <utility>

namespace DongleKit {
namespace DeviceDetection {

namespace {

// Each interface's name with the inode of its entry, which an interface made
// anew gets anew (sysfs numbers its nodes without reuse).
std::vector<std::string> InterfaceIdentities()
{
    std::vector<std::string> identities;
    DIR* const folder = ::opendir("/sys/class/net");
    if (!folder) {
        return identities;
    }
    while (dirent const* entry = ::readdir(folder)) {
        if (entry->d_name[0] != '.') {
            identities.push_back(std::string(entry->d_name) + ':' + std::to_string(entry->d_ino));
        }
    }
    ::closedir(folder);
    std::sort(identities.begin(), identities.end());
    return identities;
}

} // namespace

std::vector<NetworkInterface> ListUsbNetworkInterfacesWhenChanged()
{
    static std::mutex lock;
    static std::vector<std::string> lastIdentities;
    static std::vector<NetworkInterface> lastInterfaces;
    std::vector<std::string> identities = InterfaceIdentities();
    std::lock_guard<std::mutex> guard(lock);
    // An unreadable folder is never taken for an unchanged one.
    if (identities.empty() || identities != lastIdentities) {
        lastInterfaces = ListUsbNetworkInterfaces();
        lastIdentities = std::move(identities);
    }
    return lastInterfaces;
}

} // namespace DeviceDetection
} // namespace DongleKit
