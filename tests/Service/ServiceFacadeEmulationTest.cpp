/*
 * Starts the facade with emulation switched on while fakes stand in for the three hardware kinds,
 * then asks the device manager for both emulated kinds. The devices it returns must be of the
 * library's own classes, and the log must name the emulated kind as registered.
 */
#include "Basis/System/Settings.h"
#include "ModemLink/Network/DeviceManager.h"
#include "ModemLink/Network/Private/EmulatedDevice.h"
#include "ModemLink/Network/Private/EmulatedWifiDevice.h"
#include "Service/ServiceFacade.h"
#include "Service/ServiceSettings.h"
#include "tests/Service/LogLines.h"
#include "tests/support/FakeDevice.h"
#include "tests/support/KeptDeviceFactories.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using namespace Zorv;
using namespace Zorv::Network;

// The emulated kinds keep the factories libModemLink installed as it loaded;
// only the hardware kinds are faked.
TEST(ServiceFacadeEmulationTest, TheLibraryInstallsTheEmulatedKindsBeforeTheFacadeRegistersThem)
{
    Testing::LogCapture log;
    Testing::KeptDeviceFactories const kept{DEVICE_KIND_ComPort, DEVICE_KIND_Airport, DEVICE_KIND_Vad};
    ServiceSettings::InitializeSettings();
    System::Settings::SetGlobalBoolean("EmulationEnabled", true);
    for (DEVICE_KIND kind : {DEVICE_KIND_ComPort, DEVICE_KIND_Airport, DEVICE_KIND_Vad})
    {
        // The factory runs after this loop has ended, so it captures kind by value.
        DeviceManager::SetDeviceFactory(
            kind, [kind](DeviceManager* manager) { return new Testing::FakeDevice(manager, kind); });
    }
    ServiceFacade::Initialize();
    ServiceFacade::InitializeManagers();
    DeviceManager* const devices = ServiceFacade::GetDeviceManager();
    // The cast gives null both for a missing device and for one of another class, a fake included,
    // so one check covers both.
    EXPECT_NE(dynamic_cast<Private::EmulatedDevice*>(devices->GetDevice(DEVICE_KIND_Emulated)), nullptr);
    EXPECT_NE(dynamic_cast<Private::EmulatedWifiDevice*>(devices->GetDevice(DEVICE_KIND_EmulatedWifi)), nullptr);
    QStringList const registered =
        Testing::CapturedInLog(log.ReadAll(), "     ServiceFacade: Registered device: (\\w+)", 1);
    EXPECT_TRUE(registered.contains("DEVICE_KIND_Emulated")) << registered.join(' ').toStdString();
    devices->Stop();
    ServiceFacade::Deinitialize();
}
