// The WiMAX Common-API device's binding, start and card life cycle over the
// fake library, in a real device manager.
#include "tests/ModemLink/Network/Private/Wimax/WimaxFixture.h"
#include "tests/support/RunUntil.h"

#include <QThread>

using namespace Zorv;
using namespace Zorv::Network;
using namespace Zorv::Testing;

namespace {

using WimaxBindingTest = WimaxFixture;

constexpr int PERMISSION_DENIED = 4;
constexpr int BUFFER_SIZE_TOO_SMALL = 3;

TEST_F(WimaxBindingTest, WithoutTheLibraryNothingHappensAndWimaxIsReportedUnavailable)
{
    Install(QString());
    Register();
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(device->IsInitialized());
    manager.Start();
    device->Refresh(true);
    EXPECT_FALSE(device->TurnOn());
    EXPECT_FALSE(device->TurnOff());
    EXPECT_FALSE(device->TryClose());
    device->Deinitialize();
    EXPECT_EQ(device->GetDeviceState(), DEVICE_STATE_Absent);
    QString const text = log.ReadAll();
    int const holderLine = text.indexOf("Failed to load: ");
    int const deviceLine = text.indexOf("BeceemDevice: WiMAX is not available: no Common API library at ");
    EXPECT_GE(holderLine, 0);
    EXPECT_GT(deviceLine, holderLine);
    EXPECT_EQ(text.count("WiMAX is not available"), 1);
}

TEST_F(WimaxBindingTest, AnExtensionTheLibraryLacksLeavesTheDeviceUninitialised)
{
    Install("libFakeWimaxIncomplete.so");
    SetCards({1});
    Register();
    EXPECT_FALSE(device->IsInitialized());
    manager.Start();
    device->Refresh(true);
    EXPECT_EQ(TotalCalls(), 0);
    QString const text = log.ReadAll();
    EXPECT_TRUE(text.contains("lacks the entry points: SendBeceemProprietaryMessage")) << qPrintable(text);
    EXPECT_TRUE(text.contains("BeceemDevice: WiMAX is not available"));
}

TEST_F(WimaxBindingTest, APermissionDeniedTwiceClosesTheApiAndLaterRefreshesCallNothing)
{
    Install();
    SetCards({1});
    QueueResult("WiMaxAPIOpen", PERMISSION_DENIED);
    QueueResult("WiMaxAPIOpen", PERMISSION_DENIED);
    Register();
    manager.Start();
    ASSERT_TRUE(WaitForEvent("PermissionDenied"));
    EXPECT_EQ(device->GetDeviceState(), DEVICE_STATE_PermissionDenied);
    EXPECT_EQ(Calls("WiMaxAPIOpen"), 2);
    EXPECT_EQ(Calls("SubscribeDeviceInsertRemove"), 0);
    EXPECT_EQ(Calls("WiMaxAPIClose"), 1);
    // Only the LEDs are still put to rest.
    auto const apiCalls = [this]() { return TotalCalls() - Calls("SendBeceemProprietaryMessage"); };
    int const calls = apiCalls();
    device->Refresh(true);
    EXPECT_FALSE(device->TryClose());
    manager.Stop();
    EXPECT_EQ(apiCalls(), calls);
    EXPECT_TRUE(log.ReadAll().contains(
        "BeceemDevice: WiMaxAPIOpen() returned WIMAX_API_RET_PERMISSION_DENIED, invocation time: "));
}

TEST_F(WimaxBindingTest, ADenialThenASuccessfulOpenRunsWithoutGlobalNotices)
{
    Install();
    SetCards({1});
    QueueResult("WiMaxAPIOpen", PERMISSION_DENIED);
    Register();
    manager.Start();
    EXPECT_EQ(Calls("WiMaxAPIOpen"), 2);
    EXPECT_EQ(Calls("SubscribeDeviceInsertRemove"), 0);
    EXPECT_FALSE(ReportInsertRemove(1));
    EXPECT_EQ(device->GetDeviceState(), DEVICE_STATE_Ready);
}

TEST_F(WimaxBindingTest, AListTooLongForTheRoomIsReadAgainWithRoomForAll)
{
    Install();
    SetCards({1, 2, 3, 4, 5, 6, 7});
    SetDeviceStatus(READY, 7);
    Register();
    manager.Start();
    // The fake succeeds only with room for all seven.
    QString const text = log.ReadAll();
    int const tooSmall = text.indexOf("GetListDevice() returned WIMAX_API_RET_BUFFER_SIZE_TOO_SMALL");
    EXPECT_GE(tooSmall, 0);
    EXPECT_GT(text.indexOf("GetListDevice() returned WIMAX_API_RET_SUCCESS"), tooSmall);
    EXPECT_TRUE(text.contains("BeceemDevice: GetListDevice() result: count = 7"));
    EXPECT_EQ(device->GetWimaxDeviceIndex(), 1);
    EXPECT_EQ(device->GetDeviceState(), DEVICE_STATE_Ready);
}

TEST_F(WimaxBindingTest, ASecondTooSmallAnswerOrAnImpossibleCountEmptiesTheList)
{
    Install();
    SetCards({1});
    QueueResult("GetListDevice", BUFFER_SIZE_TOO_SMALL);
    QueueResult("GetListDevice", BUFFER_SIZE_TOO_SMALL);
    // No timer-driven listing comes between the counted ones.
    Private::WimaxTimeBase::Default.intensiveRefreshMilliseconds = 600000;
    Register();
    manager.Start();
    EXPECT_EQ(Calls("GetListDevice"), 2);
    EXPECT_EQ(Calls("WiMaxDeviceOpen"), 0);
    EXPECT_EQ(device->GetDeviceState(), DEVICE_STATE_Absent);

    // More cards than a one-byte index can tell apart: the count is not trusted.
    QVector<unsigned char> many(300, 1);
    Control<void (*)(unsigned char const*, int)>("FakeWimax_SetCards")(many.constData(), many.size());
    int const listed = Calls("GetListDevice");
    device->Refresh(false);
    EXPECT_EQ(Calls("GetListDevice"), listed + 2);
    EXPECT_EQ(Calls("WiMaxDeviceOpen"), 0);
    EXPECT_TRUE(log.ReadAll().contains("BeceemDevice: GetListDevice() asked for room for 300 devices; at most 255"));
}

TEST_F(WimaxBindingTest, AnAttachedCardStillListedCostsOneListingPerRefresh)
{
    // No timer-driven refresh comes between the counted calls.
    Private::WimaxTimeBase::Default.intensiveRefreshMilliseconds = 600000;
    StartWithCard();
    ASSERT_EQ(device->GetDeviceState(), DEVICE_STATE_Ready);
    EXPECT_EQ(LastDeviceIndex("GetDeviceStatus"), 1);
    int const listed = Calls("GetListDevice");
    int const calls = TotalCalls();
    device->Refresh(false);
    EXPECT_EQ(Calls("GetListDevice"), listed + 1);
    EXPECT_EQ(TotalCalls(), calls + 1);
}

TEST_F(WimaxBindingTest, ARemovedCardLeavesTheDeviceAbsentWithoutDescriptionOrExclusivity)
{
    StartWithCard();
    ASSERT_FALSE(device->GetDeviceInfo().macAddress.isEmpty());
    manager.AddExclusivePair(device, manager.GetDevice(DEVICE_KIND_Null));
    TakeEvents();
    SetCards({});
    ASSERT_TRUE(ReportInsertRemove(0));
    ASSERT_TRUE(WaitForEvent("Absent"));
    // The exclusivity goes after the event, on the same queue.
    FlushDeviceQueue();
    EXPECT_EQ(device->GetDeviceState(), DEVICE_STATE_Absent);
    EXPECT_TRUE(device->GetDeviceInfo().macAddress.isEmpty());
    EXPECT_TRUE(manager.GetExclusiveDevices(device).isEmpty());
    EXPECT_EQ(device->GetWimaxDeviceIndex(), 0);
    EXPECT_EQ(Calls("WiMaxDeviceClose"), 1);
    EXPECT_EQ(TakeEvents(), QStringList());
    EXPECT_TRUE(log.ReadAll().contains("BeceemDevice::Invoker_ProcessDeviceInsertRemove(cardPresence = 0)"));
}

// An intensive refresh would have made its next listing well within fifty periods.
void ExpectNoFurtherListing(WimaxFixture& fixture, int listed)
{
    QThread::msleep(50 * Private::WimaxTimeBase::Default.intensiveRefreshMilliseconds);
    EXPECT_EQ(fixture.Calls("GetListDevice"), listed);
}

TEST_F(WimaxBindingTest, AnInsertedCardIsLookedForTenTimesAtMostAndFoundWhenItComes)
{
    Install();
    SetDeviceStatus(READY, 7);
    Register();
    // The start's own refresh finds no card; its intensive refresh would come after ten minutes.
    Private::WimaxTimeBase::Default.intensiveRefreshMilliseconds = 600000;
    manager.Start();
    ASSERT_EQ(device->GetDeviceState(), DEVICE_STATE_Absent);
    // The start's intensive refresh is posted: it takes its period on the queue.
    FlushDeviceQueue();
    Private::WimaxTimeBase::Default.intensiveRefreshMilliseconds = 20;
    int const listed = Calls("GetListDevice");
    ASSERT_TRUE(ReportInsertRemove(1));
    ASSERT_TRUE(RunUntil([&]() { return Calls("GetListDevice") >= listed + 10; }));
    ExpectNoFurtherListing(*this, listed + 10);

    ASSERT_TRUE(ReportInsertRemove(1));
    ASSERT_TRUE(RunUntil([&]() { return Calls("GetListDevice") >= listed + 12; }));
    SetCards({1});
    ASSERT_TRUE(WaitForEvent("Ready"));
    // The manager lists once more on the worker when the card becomes its main device.
    FlushDeviceQueue();
    int const found = Calls("GetListDevice");
    EXPECT_LE(found, listed + 21);
    ExpectNoFurtherListing(*this, found);
    EXPECT_TRUE(log.ReadAll().contains("BeceemDevice::Invoker_ProcessDeviceInsertRemove(cardPresence = 1)"));
}

TEST_F(WimaxBindingTest, LibraryStatusesBecomeDeviceStates)
{
    StartWithCard();
    struct Case
    {
        int status;
        DEVICE_STATE state;
    } const cases[] = {
        {1, DEVICE_STATE_HardwareOff}, {2, DEVICE_STATE_HardwareOff}, {3, DEVICE_STATE_SoftwareOff},
        {4, DEVICE_STATE_Ready},       {5, DEVICE_STATE_Scanning},    {6, DEVICE_STATE_Connecting},
        {7, DEVICE_STATE_ObtainingIp}, {0, DEVICE_STATE_Absent},
    };
    for (Case const& test : cases)
    {
        // The card says the same when the device looks again.
        SetDeviceStatus(test.status, 7);
        ASSERT_TRUE(ReportStatus(1, test.status));
        FlushDeviceQueue();
        EXPECT_EQ(device->GetDeviceState(), test.state) << test.status;
    }
    // A status the API does not have is dropped on the library's thread.
    SetDeviceStatus(READY, 7);
    ASSERT_TRUE(ReportStatus(1, 4));
    FlushDeviceQueue();
    ASSERT_TRUE(ReportStatus(1, 9));
    FlushDeviceQueue();
    EXPECT_EQ(device->GetDeviceState(), DEVICE_STATE_Ready);
    EXPECT_TRUE(log.ReadAll().contains("DeviceStatusChangeRoutine: the unknown status 9 of device 1 is dropped"));
}

TEST_F(WimaxBindingTest, AnUnknownStatusReadFromTheCardIsAFailedReading)
{
    Install();
    SetCards({1});
    SetDeviceStatus(12, 7);
    Register();
    manager.Start();
    EXPECT_EQ(device->GetDeviceState(), DEVICE_STATE_Absent);
    EXPECT_EQ(Calls("WiMaxDeviceClose"), 1);
    EXPECT_TRUE(log.ReadAll().contains("BeceemDevice: GetDeviceStatus() gave the unknown status 12"));
}

TEST_F(WimaxBindingTest, TurningOnIsRefusedByPermissionAndEndsTheApi)
{
    StartWithCard();
    SetResult("CmdControlPowerManagement", PERMISSION_DENIED);
    EXPECT_TRUE(device->TurnOn());
    EXPECT_EQ(Control<int (*)()>("FakeWimax_GetLastPowerState")(), 0);
    ASSERT_TRUE(WaitForEvent("PermissionDenied"));
    EXPECT_EQ(Calls("WiMaxAPIClose"), 1);
    SetResult("CmdControlPowerManagement", 1);
    EXPECT_TRUE(log.ReadAll().contains("BeceemDevice: CmdControlPowerManagement(powerState = WIMAX_API_RF_ON) "
                                       "returned WIMAX_API_RET_PERMISSION_DENIED"));
}

TEST(WimaxTextsTest, EnumerationsHaveTheirNamesAndUnknownBeyond)
{
    using Private::CommonApiDevice;
    struct Case
    {
        QString text;
        QString expected;
    } const cases[] = {
        {CommonApiDevice::WIMAX_API_RET_ToString(WIMAX_API_RET_FIRST_COMMON_ERROR), "WIMAX_API_RET_FIRST_COMMON_ERROR"},
        {CommonApiDevice::WIMAX_API_RET_ToString(WIMAX_API_RET_DEVICE_MISSING), "WIMAX_API_RET_DEVICE_MISSING"},
        {CommonApiDevice::WIMAX_API_RET_ToString(WIMAX_API_RET_INTEL_NO_RF), "WIMAX_API_RET_INTEL_NO_RF"},
        {CommonApiDevice::WIMAX_API_RET_ToString(static_cast<WIMAX_API_RET>(16)), "unknown"},
        {CommonApiDevice::WIMAX_API_RET_ToString(static_cast<WIMAX_API_RET>(-1)), "unknown"},
        {CommonApiDevice::WIMAX_API_RF_STATE_ToString(WIMAX_API_RF_OFF), "WIMAX_API_RF_OFF"},
        {CommonApiDevice::WIMAX_API_RF_STATE_ToString(static_cast<WIMAX_API_RF_STATE>(2)), "unknown"},
        {CommonApiDevice::WIMAX_API_NETWORK_CONNECTION_RESP_ToString(WIMAX_API_CONNECTION_FAILURE),
         "WIMAX_API_CONNECTION_FAILURE"},
        {CommonApiDevice::WIMAX_API_STATUS_REASON_ToString(WIMAX_API_STATUS_REASON_Fail_to_connect_EAP_AUTH_user),
         "WIMAX_API_STATUS_REASON_Fail_to_connect_EAP_AUTH_user"},
        {CommonApiDevice::WIMAX_API_STATUS_REASON_ToString(static_cast<WIMAX_API_STATUS_REASON>(9)), "unknown"},
        {CommonApiDevice::WIMAX_API_CONNECTION_PROGRESS_INFO_ToString(
             WIMAX_API_DEVICE_CONNECTION_PROGRESS_Registered),
         "WIMAX_API_DEVICE_CONNECTION_PROGRESS_Registered"},
        {CommonApiDevice::WIMAX_API_CONNECTION_PROGRESS_INFO_ToString(
             static_cast<WIMAX_API_CONNECTION_PROGRESS_INFO>(8)),
         "unknown"},
    };
    for (Case const& test : cases)
        EXPECT_EQ(test.text, test.expected);
}

TEST(WimaxTextsTest, FailureReasonsAndProgressGiveTheConnectingPhase)
{
    using Private::CommonApiDevice;
    QString const reasons[] = {"Unknown", "Unknown", "Ranging", "SBC", "Auth", "Auth", "Auth", "Registration", "DSx",
                               "Unknown"};
    for (int reason = 0; reason < 10; ++reason)
        EXPECT_EQ(CommonApiDevice::ToConnectingPhase(static_cast<WIMAX_API_STATUS_REASON>(reason)), reasons[reason])
            << reason;
    QString const progress[] = {"Ranging", "SBC", "Auth", "Auth", "Auth", "Registration", "Unknown", "Unknown"};
    for (int step = 0; step < 8; ++step)
        EXPECT_EQ(CommonApiDevice::ToConnectingPhase(static_cast<WIMAX_API_CONNECTION_PROGRESS_INFO>(step)),
                  progress[step])
            << step;
}

} // namespace
