// The kit-bound device's poll by state, address notices and CD-ROM checks.
#include "tests/ModemLink/Network/Private/VadApi/VadApiFixture.h"
#include "tests/support/AssertRecorder.h"

using namespace Zorv;
using namespace Zorv::Network;
using namespace Zorv::Testing;

namespace {

using VadApiPollingTest = VadApiFixture;

// The call lists are compared whole, so both the set and the order of queries are fixed for each
// state. The switched-off and denied states make no query beyond the device count, the locked ones
// ask just for the PIN status, and from WaitAutoconnect to Connected the network comes before the
// radio.
TEST_F(VadApiPollingTest, WhatAPassRunsDependsOnTheState)
{
    struct Case
    {
        DEVICE_STATE state;
        QStringList calls;
        // The SIM's answer that keeps the device in the state.
        unsigned long pinStatus;
    };
    QStringList const sim{"ZT_GetPINStatus 1", "ZT_GetLockStatus"};
    QStringList const radio{"ZT_GetSignalStrength", "ZT_GetZRSSIInfo", "ZT_GetNetworkPreference"};
    QStringList const network{"ZT_GetServingNetwork", "ZT_GetCregMode"};
    QStringList const pinQuery{"ZT_GetPINStatus 1"};
    Case const cases[] = {{DEVICE_STATE_HardwareOff, {}, 1},
                          {DEVICE_STATE_SoftwareOff, {}, 1},
                          {DEVICE_STATE_PermissionDenied, {}, 1},
                          {DEVICE_STATE_SimAbsent, sim, 3},
                          {DEVICE_STATE_PasswordRequired, pinQuery, 4},
                          {DEVICE_STATE_PasswordResetRequired, pinQuery, 5},
                          // The scan step refreshes the network itself.
                          {DEVICE_STATE_Scanning, sim + radio + network, 1},
                          {DEVICE_STATE_WaitAutoconnect, network + radio, 1},
                          {DEVICE_STATE_Connecting, network + radio, 1},
                          {DEVICE_STATE_ObtainingIp, network + radio, 1},
                          {DEVICE_STATE_Connected, network + radio, 1}};
    kit.pinStatus = 1;
    StartWithModem();
    for (Case const& c : cases)
    {
        SCOPED_TRACE(DeviceStateHelper::DEVICE_STATE_ToString(c.state).toStdString());
        device->SetDeviceState(c.state);
        // Without the matching answer the poll would move the device elsewhere; PasswordRequired,
        // for example, stays put with status 4.
        kit.pinStatus = c.pinStatus;
        // Cleared after the state is set and right before the poll, so the list holds one pass.
        kit.ClearCalls();
        device->Poll();
        EXPECT_EQ(kit.Calls(), QStringList{"ZT_GetDeviceCount"} + c.calls);
        EXPECT_EQ(device->GetDeviceState(), c.state);
    }
}

// The recorder has to exist before the poll to catch the report. The pass ends after the device
// count, with no query for the SIM, radio or network.
TEST_F(VadApiPollingTest, ReadyIsReportedAsAnAssertion)
{
    kit.pinStatus = 1;
    StartWithModem();
    AssertRecorder asserts;
    device->SetDeviceState(DEVICE_STATE_Ready);
    device->Poll();
    ASSERT_EQ(asserts.GetReports().size(), 1);
    EXPECT_TRUE(asserts.GetReports()[0].contains("DEVICE_STATE_Ready is not permitted for this device"));
    EXPECT_EQ(kit.Calls(), QStringList{"ZT_GetDeviceCount"});
}

TEST_F(VadApiPollingTest, AddressNoticesRaiseOnlyChangesWhileObtainingOrConnected)
{
    kit.pinStatus = 1;
    StartWithModem();
    // The first octet sits in the highest byte, so this is 10.0.0.5. It is stored during Scanning,
    // which is why the same address raises no address event once the device is Connected.
    kit.ipAddress = (10u << 24) | 5;
    // While Scanning the address is stored and nothing raised.
    manager.ProcessGlobalIpAddressChanged();
    EXPECT_EQ(TakeEvents(), QStringList{"Scanning"});
    device->SetDeviceState(DEVICE_STATE_Connected);
    manager.ProcessGlobalIpAddressChanged();
    EXPECT_EQ(TakeEvents(), QStringList{"Connected"});

    // This is 10.1.2.3. Two notices give two state events but a single address event, as the
    // second finds the address unchanged. The log line is counted over the whole test and appears
    // just for this change.
    kit.ipAddress = (10u << 24) | (1u << 16) | (2u << 8) | 3;
    manager.ProcessGlobalIpAddressChanged();
    manager.ProcessGlobalIpAddressChanged();
    EXPECT_EQ(TakeEvents(), (QStringList{"Connected", "ip 10.1.2.3", "Connected"}));
    EXPECT_EQ(log.ReadAll().count("VadApiDevice: IP change notification received"), 1);

    // A link-local address is raised without a state refresh.
    kit.ipAddress = (169u << 24) | (254u << 16) | (3u << 8) | 4;
    manager.ProcessGlobalIpAddressChanged();
    EXPECT_EQ(TakeEvents(), QStringList{"ip 169.254.3.4"});

    // No address after one: stored and raised as empty.
    kit.SetResult("ZT_GetIPAddress", UNI_ERROR_DATA_DISCONNECTED);
    manager.ProcessGlobalIpAddressChanged();
    EXPECT_EQ(TakeEvents(), QStringList{"ip "});
    EXPECT_TRUE(device->RetrieveDefaultGateway().isEmpty());
}

// With no modem counted the device starts out Absent, the state in which an inserted CD-ROM leads
// to checks.
TEST_F(VadApiPollingTest, CdromChecksAskNothingOfTheKitAndOnlyLogWhenNotAbsent)
{
    kit.deviceCount = 0;
    Start();
    // Removes the calls of the start, so an empty list later means that the insertion made none.
    kit.ClearCalls();
    Device::SetSecondMilliseconds(2);
    device->ProcessCdromInserted("USB\\VID_19D2&PID_1225");
    EXPECT_TRUE(log.ReadAll().contains("VadApiDevice::ProcessCdromInserted(devicePath = USB\\VID_19D2&PID_1225)"));
    // The checks ask nothing of the kit.
    TakeEvents();
    EXPECT_TRUE(kit.Calls().isEmpty());
    device->SetDeviceState(DEVICE_STATE_Scanning);
    device->ProcessCdromInserted("USB\\VID_19D2&PID_1403");
    // The count runs over the whole log: one line from the insertion while Absent and one from
    // this one while Scanning.
    EXPECT_EQ(log.ReadAll().count("ProcessCdromInserted"), 2);
}

} // namespace
