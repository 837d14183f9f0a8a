#pragma once

#include "Basis/Communication/RemoteInvoker.h"
#include "Basis/System/Delegate.h"
#include "Basis/System/EventHandle.h"
#include "ModemLink/Network/Private/EmulatedDevice.h"
#include "ModemLink/Network/Private/EmulatedWifiDevice.h"

#include <QSharedPointer>
#include <QString>
#include <atomic>
#include <thread>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

// The service's end of the device-emulator pipe: one process-wide link that
// exists exactly while the connection is up. It sends the handshake and the
// emulated devices' pushes, and hands the emulator's calls to the devices on
// the pipe's receive thread.
class DeviceEmulatorProxy : public Communication::RemoteInvoker
{
public:
    using Pointer = QSharedPointer<DeviceEmulatorProxy>;

    explicit DeviceEmulatorProxy(System::Delegate<void()> const& disconnected);
    ~DeviceEmulatorProxy() override;

    // Connects and sends the handshake unless a link exists (then true at
    // once). A listener that is not root or, under VELANTA_ROOT, this
    // process's own user is refused with a WARN line: false.
    static bool TryConnect(QString const& pipeName, QString const& productVersion,
                           System::Delegate<void()> const& disconnected);
    // Ends the link if there is one; its disconnect delegate runs once. Waits
    // for a call or a loss report in progress, so it is called without
    // holding a device's lock.
    static void TryDisconnect();
    // The current link, kept alive for as long as the caller holds it; null without a link.
    static Pointer GetInstance();

    // A one-way call on the current link; nothing is sent without a link.
    template <typename A>
    static void Send(QString const& name, A const& value)
    {
        Pointer const link = GetInstance();
        if (!link.isNull())
            link->InvokeAsync(name, value);
    }

    void InitCallbacks() override;
    void ProtocolDisposedRoutine();

private:
    // The handler of a call that reaches only the emulated Wi-Fi device; the
    // value is dropped while there is none.
    template <auto Configure, typename T>
    void ConfigureWifiDevice(T value)
    {
        EmulatedWifiDevice::UseInstance([&value](EmulatedWifiDevice& device) { (device.*Configure)(value); });
    }

    // The handler of a call that reaches only the emulated main device.
    template <auto Operation, typename... T>
    void CallMainDevice(T... values)
    {
        EmulatedDevice::UseInstance([&values...](EmulatedDevice& device) { (device.*Operation)(values...); });
    }

    // The calls that reach both devices, the main device first.
    void DoHardReset();
    void ConfigureSupportsExclusiveDevices(bool value);

    void RegisterWifiDeviceCallbacks();
    void RegisterMainDeviceCallbacks();
    // Returns once the connection has delivered its last call and the report
    // of its loss; at once on the receive thread itself.
    void WaitForReceiveEnd();
    // Says the link is gone: the log line, then the delegate.
    void ReportDisconnected();

    System::Delegate<void()> disconnected_;
    // Set once the connection's receive thread delivers nothing more.
    QSharedPointer<System::EventHandle> receiveEnded_;
    std::atomic<std::thread::id> receiveThread_;
};

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
