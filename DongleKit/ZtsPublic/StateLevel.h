#pragma once

#include "DongleKit/DongleKitApi.h"

// The kit-wide state level and service flags that both variants share, and
// the rules that refuse calls made too early. Each level implies the lower ones.
namespace DongleKit {

enum StateLevel
{
    kNotAttached = 0,
    kAttached = 1,
    kDeviceOpened = 2,
    kDeviceOnline = 3,
    kPinReady = 4,
    kNetServiceReady = 5,
    kConnected = 6
};

// The level now, for the checks of the entry points.
int GetStateLevel();

} // namespace DongleKit

extern "C" {
// Each set operation returns 1 when the test of its own level now equals the flag.
int ZTS_SetSdkAttached(int flag);
int ZTS_SetDeviceOpened(int flag);
int ZTS_SetDeviceOnline(int flag);
int ZTS_SetPinReady(int flag);
int ZTS_SetNetServiceReady(int flag);
int ZTS_SetConnected(int flag);
int ZTS_IsSdkAttached(void);
int ZTS_IsDeviceOpened(void);
int ZTS_IsDeviceOnline(void);
int ZTS_IsPinReady(void);
int ZTS_IsNetServiceReady(void);
int ZTS_IsConnected(void);

unsigned char ZTS_SetNetworkInit(unsigned char flag);
unsigned char ZTS_SetDataInit(unsigned char flag);
unsigned char ZTS_SetSmsInit(unsigned char flag);
unsigned char ZTS_SetUssdInit(unsigned char flag);
unsigned char ZTS_IsNetworkInit(void);
unsigned char ZTS_IsDataInit(void);
unsigned char ZTS_IsSmsInit(void);
unsigned char ZTS_IsUssdInit(void);

ZtResult ZTS_CheckNetworkInit(void);
ZtResult ZTS_CheckDataInit(void);
ZtResult ZTS_CheckSmsInit(void);
// The checks of an SMS service start: attached, opened, online, not initialised yet.
ZtResult ZTS_CheckSmsServiceStart(void);
}
