#pragma once

#include "ModemLink/Network/Device.h"

namespace Zorv {
namespace Network {
namespace Private {

// Stands for a class of devices that has no usable device: always present,
// never working, raising nothing on its own. One instance per process.
class NullDevice : public Device
{
public:
    explicit NullDevice(DeviceManager* owner) : Device(owner) {}

    // The first call's owner stays; later owners are ignored.
    static NullDevice* CreateInstance(DeviceManager* owner);
    static NullDevice* GetInstance() { return instance_; }

    DEVICE_KIND GetKind() const override { return DEVICE_KIND_Null; }
    void Deinitialize() override {}
    bool IsInitialized() const override { return true; }
    // No worker: its events always reach subscribers on the raising thread.
    void Start() override { SetStarted(true); }
    void Refresh(bool) override {}
    bool TryClose() override { return false; }
    void StartScanning() override {}
    void StartConnecting(QString const&) override {}
    bool StartDisconnecting() override { return false; }
    bool TurnOn() override { return false; }
    bool TurnOff() override { return false; }
    System::DateTime GetConnectedTime() override { return System::DateTime::Now(); }
    QString RetrieveDefaultGateway() override { return QString(); }
    QString RetrieveIpAddress() override { return QString(); }
    DEVICE_STATE Invoker_RetrieveDeviceState() override { return DEVICE_STATE_Absent; }

private:
    static NullDevice* instance_;
};

} // namespace Private
} // namespace Network
} // namespace Zorv
