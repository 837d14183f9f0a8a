// The four device-manager entry points: DongleScan's, with a copy of its own
// in DongleKit (each library keeps its own flag and count).
#include "DongleKit/ConnectManager/Linux/DeviceDetection.h"
#include "DongleKit/DongleKitApi.h"
#include "DongleKit/Public/FunctionTrace.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

// The name of the one device the manager can report.
char const* const kDeviceName = "RNDIS";

std::atomic<bool> gbDeviceInited{false};
std::atomic<unsigned long> gnDeviceCount{0};

} // namespace

using namespace DongleKit::FunctionTrace;

extern "C" {

ZtResult ZT_InitDeviceManager(void)
{
    Entry(__func__);
    bool expected = false;
    return Return(gbDeviceInited.compare_exchange_strong(expected, true) ? UNI_ERROR_SUCCESS : UNI_ERROR_INITIALIZED,
                  __func__);
}

ZtResult ZT_UninitDeviceManager(void)
{
    Entry(__func__);
    bool expected = true;
    return Return(gbDeviceInited.compare_exchange_strong(expected, false) ? UNI_ERROR_SUCCESS
                                                                          : UNI_ERROR_NOT_INITIALIZED,
                  __func__);
}

ZtResult ZT_GetDeviceCount(unsigned long* pDeviceCount)
{
    Entry(__func__);
    if (!pDeviceCount) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    gnDeviceCount = isInterfaceRouterReady() ? 1 : 0;
    *pDeviceCount = gnDeviceCount;
    Number(__func__, "OutParam", "pDeviceCount", *pDeviceCount);
    return Return(UNI_ERROR_SUCCESS, __func__);
}

ZtResult ZT_GetDeviceName(unsigned long sDevIndex, char* pDevName, unsigned long NameSize)
{
    Entry(__func__);
    Number(__func__, "InParam", "sDevIndex", sDevIndex);
    Number(__func__, "InParam", "NameSize", NameSize);
    if (!pDevName) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    unsigned long const count = gnDeviceCount;
    if (count == 0) {
        return Return(UNI_ERROR_DEVICE_NOT_EXIST, __func__);
    }
    if (sDevIndex >= count) {
        return Return(UNI_ERROR_INVALID_PARAMETER, __func__);
    }
    // No padding beyond the name: the caller's size may exceed what it needs.
    std::memcpy(pDevName, kDeviceName, std::min<unsigned long>(std::strlen(kDeviceName) + 1, NameSize));
    Text(__func__, "OutParam", "pDevName", kDeviceName);
    return Return(UNI_ERROR_SUCCESS, __func__);
}
}
