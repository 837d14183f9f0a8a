#include "DongleKit/ZtsPublic/StateLevel.h"

#include <atomic>

namespace DongleKit {

namespace {

std::atomic<int> g_ZtsState{kNotAttached};
std::atomic<unsigned char> g_ZtsNetworkInit{0};
std::atomic<unsigned char> g_ZtsDataInit{0};
std::atomic<unsigned char> g_ZtsSmsInit{0};
std::atomic<unsigned char> g_ZtsUssdInit{0};

bool IsAtLeast(int level)
{
    return g_ZtsState.load() >= level;
}

// Setting raises the level only from the one just below; clearing drops it
// below the flag's level from any higher one.
int SetLevel(int level, int flag)
{
    if (flag) {
        int below = level - 1;
        g_ZtsState.compare_exchange_strong(below, level);
    } else {
        int current = g_ZtsState.load();
        while (current >= level && !g_ZtsState.compare_exchange_weak(current, level - 1)) {
        }
    }
    return IsAtLeast(level) == (flag != 0) ? 1 : 0;
}

ZtResult CheckService(std::atomic<unsigned char> const& serviceFlag, int neededLevel, ZtResult belowLevel)
{
    if (!serviceFlag.load()) {
        return UNI_ERROR_NOT_INITIALIZED;
    }
    return IsAtLeast(neededLevel) ? ZtResult{UNI_ERROR_SUCCESS} : belowLevel;
}

} // namespace

int GetStateLevel()
{
    return g_ZtsState.load();
}

} // namespace DongleKit

using namespace DongleKit;

extern "C" {

int ZTS_SetSdkAttached(int flag)
{
    return SetLevel(kAttached, flag);
}

int ZTS_SetDeviceOpened(int flag)
{
    return SetLevel(kDeviceOpened, flag);
}

int ZTS_SetDeviceOnline(int flag)
{
    return SetLevel(kDeviceOnline, flag);
}

int ZTS_SetPinReady(int flag)
{
    return SetLevel(kPinReady, flag);
}

int ZTS_SetNetServiceReady(int flag)
{
    return SetLevel(kNetServiceReady, flag);
}

int ZTS_SetConnected(int flag)
{
    // Connected is the one level reached from any other.
    if (flag) {
        g_ZtsState = kConnected;
        return 1;
    }
    return SetLevel(kConnected, flag);
}

int ZTS_IsSdkAttached(void)
{
    return IsAtLeast(kAttached);
}

int ZTS_IsDeviceOpened(void)
{
    return IsAtLeast(kDeviceOpened);
}

int ZTS_IsDeviceOnline(void)
{
    return IsAtLeast(kDeviceOnline);
}

int ZTS_IsPinReady(void)
{
    return IsAtLeast(kPinReady);
}

int ZTS_IsNetServiceReady(void)
{
    return IsAtLeast(kNetServiceReady);
}

int ZTS_IsConnected(void)
{
    return IsAtLeast(kConnected);
}

unsigned char ZTS_SetNetworkInit(unsigned char flag)
{
    return g_ZtsNetworkInit = flag;
}

unsigned char ZTS_SetDataInit(unsigned char flag)
{
    return g_ZtsDataInit = flag;
}

unsigned char ZTS_SetSmsInit(unsigned char flag)
{
    return g_ZtsSmsInit = flag;
}

unsigned char ZTS_SetUssdInit(unsigned char flag)
{
    return g_ZtsUssdInit = flag;
}

unsigned char ZTS_IsNetworkInit(void)
{
    return g_ZtsNetworkInit;
}

unsigned char ZTS_IsDataInit(void)
{
    return g_ZtsDataInit;
}

unsigned char ZTS_IsSmsInit(void)
{
    return g_ZtsSmsInit;
}

unsigned char ZTS_IsUssdInit(void)
{
    return g_ZtsUssdInit;
}

ZtResult ZTS_CheckNetworkInit(void)
{
    return CheckService(g_ZtsNetworkInit, kDeviceOnline, UNI_ERROR_DEVICE_NOT_ONLINE);
}

ZtResult ZTS_CheckDataInit(void)
{
    return CheckService(g_ZtsDataInit, kDeviceOpened, UNI_ERROR_DEVICE_NOT_OPENED);
}

ZtResult ZTS_CheckSmsInit(void)
{
    return CheckService(g_ZtsSmsInit, kPinReady, UNI_ERROR_SIM_NOT_READY);
}

ZtResult ZTS_CheckSmsServiceStart(void)
{
    if (!IsAtLeast(kAttached)) {
        return UNI_ERROR_NOT_ATTACHED;
    }
    if (!IsAtLeast(kDeviceOpened)) {
        return UNI_ERROR_DEVICE_NOT_OPENED;
    }
    if (!IsAtLeast(kDeviceOnline)) {
        return UNI_ERROR_DEVICE_NOT_ONLINE;
    }
    return g_ZtsSmsInit.load() ? ZtResult{UNI_ERROR_INITIALIZED} : ZtResult{UNI_ERROR_SUCCESS};
}
}
