// The form variant's attach, device life cycle, start and polling thread,
// against the real fake modem web server on a host where the kit finds its modem.
#include "tests/DongleKit/ZtjInterface/FormVariantFixture.h"

#include <future>

namespace Zorv {
namespace Testing {
namespace {

using FormDeviceTest = FormVariantTest;

TEST_F(FormDeviceTest, AttachOpenCloseAndDetachFollowTheirRules)
{
    if (!EnterModemHost())
        return;
    EXPECT_EQ(ZTJ_OpenDevice("RNDIS"), 3u);
    EXPECT_EQ(ZTJ_SdkAttach(), 0u);
    EXPECT_EQ(ZTJ_SdkAttach(), 2u);
    char version[8] = {};
    EXPECT_EQ(ZTJ_GetSDKVersion(3, version), 0u);
    EXPECT_STREQ(version, "3.0");
    EXPECT_EQ(ZTJ_GetSDKVersion(3, nullptr), 13u);
    EXPECT_EQ(ZTJ_OpenDevice(nullptr), 13u);
    // Another name than the detected device's: refused before any thread starts.
    EXPECT_EQ(ZTJ_OpenDevice("usb1"), 13u);
    EXPECT_EQ(DongleKit::GetStateLevel(), DongleKit::kAttached);
    EXPECT_TRUE(Bodies("/goform/goform_get_cmd_process").isEmpty());
    EXPECT_EQ(ZTJ_GetCurrentDevice(8, version), 7u);

    ASSERT_EQ(ZTJ_OpenDevice("RNDIS"), 0u);
    EXPECT_EQ(ZTJ_OpenDevice("RNDIS"), 4u);
    WaitForPolls(1);
    char name[8] = {};
    EXPECT_EQ(ZTJ_GetCurrentDevice(3, name), 0u);
    EXPECT_STREQ(name, "RND");
    EXPECT_EQ(ZTJ_SdkDetach(), 6u);
    EXPECT_EQ(DongleKit::GetStateLevel(), DongleKit::kDeviceOpened);

    EXPECT_EQ(ZTJ_CloseDevice(), 0u);
    EXPECT_EQ(ZTJ_CloseDevice(), 7u);
    // No poll after the close: the journal holds none beyond those before it.
    Commands();
    int const polls = PollRequests();
    Commands();
    EXPECT_EQ(PollRequests(), polls);
    QStringList closing;
    for (QString const& line : KitLogLines())
    {
        if (line.contains("_ZTJ_WDS_OnCloseDevice"))
            closing << line.section("### _ZTJ_WDS_OnCloseDevice ", 1);
    }
    EXPECT_EQ(closing, QStringList({"enter", "Network_Reset", "WDS_OnCloseDevice", "Uninit ok", "end", "enter"}));
    EXPECT_EQ(ZTJ_SdkDetach(), 0u);
    EXPECT_EQ(ZTJ_SdkDetach(), 3u);
}

TEST_F(FormDeviceTest, WithoutADetectedModemNothingOpensAndThePollStopsEarly)
{
    if (!EnterModemHost())
        return;
    ASSERT_TRUE(PrivateNetwork::SetIpv4Address("usb1", "0.0.0.0"));
    EXPECT_EQ(ZTJ_SdkAttach(), 0u);
    EXPECT_EQ(ZTJ_OpenDevice("RNDIS"), 5u);
    ASSERT_TRUE(PrivateNetwork::SetIpv4Address("usb1", "192.0.2.10"));
    ASSERT_EQ(ZTJ_OpenDevice("RNDIS"), 0u);
    WaitForPolls(1);
    // The modem goes: the poll step ends after counting, without a request.
    ASSERT_TRUE(PrivateNetwork::SetIpv4Address("usb1", "0.0.0.0"));
    EXPECT_TRUE(WaitForKitLogLine("#####_ZTJ_GetPollingInfo count====0"));
}

// The start's result from the modem main state and "pin_status" (the SIM status of the PIN query).
TEST_F(FormDeviceTest, StartMapsTheSimStatus)
{
    // No network service: no poll raises the level above PIN ready while it is read.
    if (!EnterModemHost({R"({"values": {"domain_stat": "UnknownState"}})"}))
        return;
    struct Case
    {
        char const* mainState;
        int pinStatus;
        unsigned long simStatus;
        ZtResult start;
    } const cases[] = {
        {"modem_waitpuk", 0, 5, UNI_ERROR_SIM_PUK_REQUIRED},
        {"modem_waitpin", 1, 4, UNI_ERROR_SIM_PIN_REQUIRED},
        {"modem_sim_undetected", 0, 3, UNI_ERROR_SIM_NOT_INSERTED},
        {"modem_imsi_waitnck", 0, 2, UNI_ERROR_SUCCESS},
        {"modem_init_complete", 0, 2, UNI_ERROR_SUCCESS},
        {"modem_init_complete", 1, 1, UNI_ERROR_SUCCESS},
        {"modem_imsi_waitnck", 1, 0, UNI_ERROR_SIM_UNKNOWN},
    };
    ASSERT_EQ(ZTJ_SdkAttach(), 0u);
    ASSERT_EQ(ZTJ_OpenDevice("RNDIS"), 0u);
    for (Case const& c : cases)
    {
        ChangeModem(QString(R"({"values": {"modem_main_state": "%1", "pin_status": "%2"}})")
                        .arg(c.mainState)
                        .arg(c.pinStatus));
        ZTJ_SetPower(0);
        EXPECT_EQ(ZTJ_StartDevice(), c.start) << c.mainState << " " << c.pinStatus;
        unsigned long status = 9, pinTries = 0, pukTries = 0;
        EXPECT_EQ(ZTJ_GetPINStatus(1, &status, &pinTries, &pukTries), 0u);
        EXPECT_EQ(status, c.simStatus) << c.mainState << " " << c.pinStatus;
        EXPECT_EQ(pinTries, 3u);
        EXPECT_EQ(pukTries, 10u);
        // Ready SIMs (1 and 2) raise the level to PIN ready, the others leave it online.
        bool const ready = c.simStatus == 1 || c.simStatus == 2;
        EXPECT_EQ(DongleKit::GetStateLevel(), ready ? DongleKit::kPinReady : DongleKit::kDeviceOnline)
            << c.mainState;
    }
}

TEST_F(FormDeviceTest, StartRetriesWhileTheModemIsStillStarting)
{
    if (!EnterModemHost({R"({"values": {"modem_main_state": "modem_booting", "pin_status": "1"}})"}))
        return;
    ASSERT_EQ(ZTJ_SdkAttach(), 0u);
    ASSERT_EQ(ZTJ_OpenDevice("RNDIS"), 0u);
    auto const asks = [this] { return modem_->GetLines("request POST /goform/goform_get_cmd_process cmd=modem_main_state").size(); };
    // Busy for ever: 20 asks a second apart, then 1.
    EXPECT_EQ(ZTJ_StartDevice(), 1u);
    EXPECT_EQ(Bodies("/goform/goform_get_cmd_process").filter("cmd=modem_main_state").size(), 20);
    // Busy until the modem has finished its start.
    std::future<ZtResult> start = std::async(std::launch::async, [] { return ZTJ_StartDevice(); });
    EXPECT_TRUE(modem_->WaitUntil([&] { return asks() >= 22; }));
    ChangeModem(R"({"values": {"modem_main_state": "modem_init_complete"}})");
    EXPECT_EQ(start.get(), 0u);
    EXPECT_LT(asks(), 40);
}

TEST_F(FormDeviceTest, AFailedPollKeepsTheCache)
{
    if (!EnterModemHost())
        return;
    ASSERT_EQ(OpenAndStart(), 0u);
    ASSERT_EQ(ZTJ_InitNetWorkService(), 0u);
    WaitForPolls();
    signed char signal = 0, unused = 0;
    unsigned long radio = 0;
    ASSERT_EQ(ZTJ_GetSignalStrength(&signal, &unused, &radio), 0u);
    EXPECT_EQ(signal, 20);
    for (char const* fault : {"missingKeys", "notJson"})
    {
        ChangeModem(QString(R"({"replyFault": "%1", "values": {"wan_csq": "5"}})").arg(fault));
        WaitForPolls();
        ASSERT_EQ(ZTJ_GetSignalStrength(&signal, &unused, &radio), 0u);
        EXPECT_EQ(signal, 20) << fault;
        EXPECT_EQ(radio, 21u) << fault;
    }
    ChangeModem(R"({"replyFault": "none"})");
    WaitForPolls();
    ASSERT_EQ(ZTJ_GetSignalStrength(&signal, &unused, &radio), 0u);
    EXPECT_EQ(signal, 5);
}

} // namespace
} // namespace Testing
} // namespace Zorv
