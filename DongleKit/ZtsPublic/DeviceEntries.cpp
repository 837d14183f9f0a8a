#include "DongleKit/ZtsPublic/DeviceEntries.h"

#include "DongleKit/Public/FunctionTrace.h"
#include "DongleKit/ZtsPublic/CheckedCall.h"
#include "DongleKit/ZtsPublic/SimRules.h"
#include "DongleKit/ZtsPublic/StateLevel.h"

#include <cstring>
#include <mutex>
#include <string>

using namespace DongleKit::FunctionTrace;

namespace DongleKit {
namespace DeviceEntries {

namespace {

// A device name fills at most this many bytes (the caller's buffers are one-byte sized).
constexpr size_t kDeviceNameBytes = 255;
// The start asks the SIM this many times while it is busy.
constexpr int kSimBusyAttempts = 20;
constexpr std::chrono::seconds kSimBusyPause(1);

std::mutex deviceNameLock;
std::string g_CurrentDevName;

void SetCurrentDevice(std::string const& name)
{
    std::lock_guard<std::mutex> guard(deviceNameLock);
    g_CurrentDevName = name;
}

} // namespace

ZtResult Attach(char const* function)
{
    Entry(function);
    if (ZTS_IsSdkAttached()) {
        return Return(UNI_ERROR_SDK_ATTAACHED, function);
    }
    ZTS_SetSdkAttached(1);
    return Return(UNI_ERROR_SUCCESS, function);
}

ZtResult Detach(char const* function, std::function<void()> const& stopThreads, KitClock::Duration settle)
{
    Entry(function);
    if (!ZTS_IsSdkAttached()) {
        return Return(UNI_ERROR_NOT_ATTACHED, function);
    }
    if (ZTS_IsDeviceOpened()) {
        return Return(UNI_ERROR_DEVICE_NOT_CLOSED, function);
    }
    stopThreads();
    ZTS_SetSdkAttached(0);
    if (settle > KitClock::Duration::zero()) {
        KitClock::Sleep(settle);
    }
    return Return(UNI_ERROR_SUCCESS, function);
}

ZtResult CopyVersion(char const* function, char const* version, unsigned char size, char* buffer)
{
    Entry(function);
    return CheckedCall(function, UNI_ERROR_SUCCESS, buffer != nullptr, [&] {
        CopyText(version, size, buffer);
        return UNI_ERROR_SUCCESS;
    });
}

ZtResult Open(char const* function, char const* pDevName, Opening const& variant)
{
    Entry(function);
    Text(function, "InParam", "pDevName", pDevName ? pDevName : "NULL");
    if (!ZTS_IsSdkAttached()) {
        return Return(UNI_ERROR_NOT_ATTACHED, function);
    }
    if (!pDevName || std::strlen(pDevName) > kDeviceNameBytes) {
        return Return(UNI_ERROR_INVALID_PARAMETER, function);
    }
    if (variant.findDevice) {
        ZtResult const found = variant.findDevice(pDevName);
        if (found != UNI_ERROR_SUCCESS) {
            return Return(found, function);
        }
    }
    if (ZTS_IsDeviceOpened()) {
        return Return(UNI_ERROR_DEVICE_OPENED, function);
    }
    variant.start();
    SetCurrentDevice(pDevName);
    ZTS_SetDeviceOpened(1);
    if (variant.opened) {
        variant.opened();
    }
    return Return(UNI_ERROR_SUCCESS, function);
}

ZtResult Close(char const* function, std::function<void()> const& stop, std::function<void()> const& closed)
{
    Entry(function);
    if (!ZTS_IsDeviceOpened()) {
        return Return(UNI_ERROR_DEVICE_NOT_OPENED, function);
    }
    stop();
    ZTS_SetDeviceOpened(0);
    SetCurrentDevice({});
    if (closed) {
        closed();
    }
    return Return(UNI_ERROR_SUCCESS, function);
}

ZtResult CopyCurrentDevice(char const* function, unsigned char size, char* buffer)
{
    Entry(function);
    return CheckedCall(function, CheckDeviceOpened(), buffer != nullptr, [&] {
        std::lock_guard<std::mutex> guard(deviceNameLock);
        CopyText(g_CurrentDevName, size, buffer);
        return UNI_ERROR_SUCCESS;
    });
}

ZtResult Start(char const* function, Starting const& variant)
{
    Entry(function);
    return CheckedCall(function, CheckDeviceOpened(), true, [&] {
        ZtResult const power = variant.setPower(1);
        if (power != UNI_ERROR_SUCCESS) {
            return power;
        }
        for (int attempt = 0; attempt < kSimBusyAttempts; ++attempt) {
            unsigned long status = kSimStatusUnknown;
            unsigned long verifyLeft = 0;
            unsigned long unblockLeft = 0;
            ZtResult const read = variant.getPinStatus(variant.pinId, &status, &verifyLeft, &unblockLeft);
            if (read != UNI_ERROR_SUCCESS) {
                return read;
            }
            if (status != kSimStatusBusy) {
                return StartResultOfSimStatus(status);
            }
            KitClock::Sleep(kSimBusyPause);
        }
        return ZtResult{UNI_ERROR_FALSE};
    });
}

} // namespace DeviceEntries
} // namespace DongleKit
