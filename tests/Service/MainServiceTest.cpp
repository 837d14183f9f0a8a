/*
 * Checks the service singleton's names and the system notices it passes on. The second case
 * registers a fake modem factory, brings up settings, facade and managers, calls the service's
 * notice methods directly and then reads what the fake recorded. The objects live in process-wide
 * statics, so the case has to take them down again itself.
 */
#include "Service/MainService.h"

#include "ModemLink/Network/DeviceManager.h"
#include "Service/ServiceFacade.h"
#include "Service/ServiceSettings.h"
#include "tests/support/FakeDevice.h"
#include "tests/support/KeptDeviceFactories.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>

namespace {

using namespace Zorv;
using namespace Zorv::Network;
using Zorv::Testing::FakeDevice;

TEST(MainServiceTest, TheConflictingServicesAreTheOtherEditionsInOrder)
{
    EXPECT_EQ(MainService::GetConflictingServiceNamesList(),
              (QStringList{"com.zorv.QVDConnect.Service", "com.zorv.ZorvConnect.Service",
                           "com.zorv.VarnicomInternet.Service", "com.zorv.PexaAccess.Service"}));
    EXPECT_EQ(MainService::GetInstance(), MainService::GetInstance());
    EXPECT_EQ(MainService::GetInstance()->GetName(), "com.zorv.VelantaInternet.Service");
}

TEST(MainServiceTest, SystemNoticesReachTheDevicesAndAnAddressChangeIsLogged)
{
    Testing::LogCapture log;
    Testing::KeptDeviceFactories const kept{DEVICE_KIND_ComPort};
    // Registered before InitializeManagers and Start, so whichever of them creates the modem gets
    // the fake.
    DeviceManager::SetDeviceFactory(DEVICE_KIND_ComPort,
                                    [](DeviceManager* manager) { return new FakeDevice(manager, DEVICE_KIND_ComPort); });
    ServiceSettings::InitializeSettings();
    ServiceFacade::Initialize();
    ServiceFacade::InitializeManagers();
    DeviceManager* devices = ServiceFacade::GetDeviceManager();
    devices->Start();

    MainService* service = MainService::GetInstance();
    service->Invoker_OnGlobalDeviceInserted("USB\\VID_12d1&PID_1506");
    service->Invoker_OnGlobalDeviceRemoved("USB\\VID_12d1&PID_1506");
    service->Invoker_OnGlobalIpAddressChanged();

    FakeDevice* modem = FakeDevice::Of(*devices, DEVICE_KIND_ComPort);
    EXPECT_EQ(modem->insertedPaths, QStringList{"USB\\VID_12d1&PID_1506"});
    EXPECT_EQ(modem->removedPaths, QStringList{"USB\\VID_12d1&PID_1506"});
    EXPECT_EQ(modem->ipAddressChanges, 1);
    // The five leading spaces are part of the match: a WARN or ERROR line has its level closer to
    // the name, so this also holds the notice to a plain log line.
    EXPECT_TRUE(log.ReadAll().contains("     MainService: Global IP change notification received"));

    devices->Stop();
    MainService::DestroyInstance();
    ServiceFacade::Deinitialize();
}

} // namespace
