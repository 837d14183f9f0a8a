// Fan-in of the device manager's side-device and completion events: each is
// posted to the service queue with the event's arguments.
#include "Service/MainService.h"
#include "Service/MainServiceQueue.h"

#include "Basis/System/Assert.h"

namespace Zorv {

using Network::DEVICE_KIND;
using Network::DEVICE_KIND_Null;
using Network::DeviceKindHelper;

// Only a Wi-Fi kind or Null gets through; any other kind raises the alarm and is dropped. Null
// travels on to ProcessCurrentSideDeviceChanged, which relies on GetDevice returning an object for
// it as well.
void MainService::DeviceManager_CurrentWifiDeviceChanged(DEVICE_KIND deviceKind)
{
    if (ALARM_IF(!(DeviceKindHelper::IsWifiDeviceKind(deviceKind) || deviceKind == DEVICE_KIND_Null)))
        return;
    LOG_DEVICE_EVENT("DeviceManager_CurrentWifiDeviceChanged", deviceKind, "");
    Post(&MainService::Invoker_ProcessCurrentWifiDeviceChanged, deviceKind);
}

// The same filter for the fixed side: a Wi-Fi kind arriving here is refused before it can replace
// the current fixed device.
void MainService::DeviceManager_CurrentFixedDeviceChanged(DEVICE_KIND deviceKind)
{
    if (ALARM_IF(!(DeviceKindHelper::IsFixedDeviceKind(deviceKind) || deviceKind == DEVICE_KIND_Null)))
        return;
    LOG_DEVICE_EVENT("DeviceManager_CurrentFixedDeviceChanged", deviceKind, "");
    Post(&MainService::Invoker_ProcessCurrentFixedDeviceChanged, deviceKind);
}

// The event name is pasted into both method names: EnterPasswordCompleted defines
// DeviceManager_EnterPasswordCompleted and posts Invoker_ProcessEnterPasswordCompleted. Failures
// are posted just like successes, and the handler tells them apart by the flag.
#define ZORV_POST_COMPLETION(event)                                                                           \
    void MainService::DeviceManager_##event(DEVICE_KIND kind, bool success)                                   \
    {                                                                                                         \
        LOG_DEVICE_EVENT("DeviceManager_" #event, kind, "");                                                  \
        Post(&MainService::Invoker_Process##event, kind, success);                                            \
    }

// A new line here needs both methods declared in MainService, with the kind and the success flag
// as their arguments.
ZORV_POST_COMPLETION(EnterPasswordCompleted)
ZORV_POST_COMPLETION(ResetPasswordCompleted)
ZORV_POST_COMPLETION(ChangePasswordCompleted)
ZORV_POST_COMPLETION(EnablePasswordCompleted)
ZORV_POST_COMPLETION(DisablePasswordCompleted)
ZORV_POST_COMPLETION(EnterCardUnlockCodeCompleted)
ZORV_POST_COMPLETION(ConnectionModePreferenceChangeCompleted)
ZORV_POST_COMPLETION(NetworkSelectionCompleted)
#undef ZORV_POST_COMPLETION

void MainService::DeviceManager_NetworkListRetrievalCompleted(DEVICE_KIND kind, bool success, NetworkMap networks)
{
    // Written out by hand because the macro passes on two arguments and this event also carries
    // the networks.
    LOG_DEVICE_EVENT("DeviceManager_NetworkListRetrievalCompleted", kind, "");
    Post(&MainService::Invoker_ProcessNetworkListRetrievalCompleted, kind, success, networks);
}

} // namespace Zorv
