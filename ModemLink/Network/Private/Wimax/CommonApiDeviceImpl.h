#pragma once

#include "ModemLink/Network/Private/EmulatedInstance.h"
#include "ModemLink/Network/Private/Wimax/CommonApiDevice.h"

namespace Zorv {
namespace Network {
namespace Private {

// Stands between the Common-API device and the concrete device class T: the
// library's callbacks are plain functions, so each reaches T's single instance,
// whose destruction waits for a callback in progress.
template <typename T>
class CommonApiDeviceImpl : public CommonApiDevice
{
public:
    using Instance = EmulatedInstance<T>;

    explicit CommonApiDeviceImpl(DeviceManager* owner) : CommonApiDevice(owner) {}

protected:
    struct StaticRoutineWrapper
    {
        static void NetworkSearch(WIMAX_API_DEVICE_ID* id, WIMAX_API_NSP_INFO* list, uint32_t listSize,
                                  uint32_t searchProgress)
        {
            Instance::Run([&](T& device) { device.NetworkSearchRoutine(id, list, listSize, searchProgress); });
        }

        static void DeviceInsertRemove(WIMAX_API_DEVICE_ID* id, int8_t cardPresence)
        {
            Instance::Run([&](T& device) { device.DeviceInsertRemoveRoutine(id, cardPresence); });
        }

        static void ConnectToNetwork(WIMAX_API_DEVICE_ID* id, WIMAX_API_NETWORK_CONNECTION_RESP response)
        {
            Instance::Run([&](T& device) { device.ConnectToNetworkRoutine(id, response); });
        }

        static void DeviceStatusChange(WIMAX_API_DEVICE_ID* id, WIMAX_API_DEVICE_STATUS status,
                                       WIMAX_API_STATUS_REASON reason, WIMAX_API_CONNECTION_PROGRESS_INFO progress)
        {
            Instance::Run([&](T& device) { device.DeviceStatusChangeRoutine(id, status, reason, progress); });
        }

        static void ControlPowerManagement(WIMAX_API_DEVICE_ID* id, WIMAX_API_RF_STATE powerState)
        {
            Instance::Run([&](T& device) { device.ControlPowerManagementRoutine(id, powerState); });
        }
    };

    bool SubscribeGlobalNotifications(WIMAX_API_DEVICE_ID* id) override
    {
        return Subscribed(InvokeLogged("SubscribeDeviceInsertRemove()", [this, id]() {
            return GetApi().SubscribeDeviceInsertRemove(id, &StaticRoutineWrapper::DeviceInsertRemove);
        }));
    }

    void UnsubscribeGlobalNotifications(WIMAX_API_DEVICE_ID* id) override
    {
        InvokeLogged("UnsubscribeDeviceInsertRemove()",
                     [this, id]() { return GetApi().UnsubscribeDeviceInsertRemove(id); });
    }

    // The three notices of the Common API; the first failure ends it.
    bool SubscribeDeviceNotifications(WIMAX_API_DEVICE_ID* id) override
    {
        return Subscribed(InvokeLogged("SubscribeConnectToNetwork()",
                                       [this, id]() {
                                           return GetApi().SubscribeConnectToNetwork(
                                               id, &StaticRoutineWrapper::ConnectToNetwork);
                                       })) &&
               Subscribed(InvokeLogged("SubscribeDeviceStatusChange()",
                                       [this, id]() {
                                           return GetApi().SubscribeDeviceStatusChange(
                                               id, &StaticRoutineWrapper::DeviceStatusChange);
                                       })) &&
               Subscribed(InvokeLogged("SubscribeControlPowerManagement()", [this, id]() {
                   return GetApi().SubscribeControlPowerManagement(id, &StaticRoutineWrapper::ControlPowerManagement);
               }));
    }

    void UnsubscribeDeviceNotifications(WIMAX_API_DEVICE_ID* id) override
    {
        InvokeLogged("UnsubscribeConnectToNetwork()",
                     [this, id]() { return GetApi().UnsubscribeConnectToNetwork(id); });
        InvokeLogged("UnsubscribeDeviceStatusChange()",
                     [this, id]() { return GetApi().UnsubscribeDeviceStatusChange(id); });
        InvokeLogged("UnsubscribeControlPowerManagement()",
                     [this, id]() { return GetApi().UnsubscribeControlPowerManagement(id); });
    }

    // True for success; a denial also ends the device's use of the API.
    bool Subscribed(WIMAX_API_RET result)
    {
        if (result == WIMAX_API_RET_PERMISSION_DENIED)
            ProcessPermissionDenied();
        return result == WIMAX_API_RET_SUCCESS;
    }
};

} // namespace Private
} // namespace Network
} // namespace Zorv
