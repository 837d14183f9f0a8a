// The kit-bound device's mode preference, network list and network selection.
#include "tests/ModemLink/Network/Private/VadApi/VadApiFixture.h"

using namespace Zorv;
using namespace Zorv::Network;
using namespace Zorv::Testing;

namespace {

class VadApiSelectionTest : public VadApiFixture
{
public:
    // A modem attached at the current tick, with real seconds for the preference guard.
    void StartAttached(int secondMilliseconds = 1000)
    {
        kit.pinStatus = 1;
        StartWithModem();
        Device::SetSecondMilliseconds(secondMilliseconds);
    }
};

TEST_F(VadApiSelectionTest, PreferenceChangesWaitForTheGuardAfterAttachment)
{
    StartAttached();
    // At 6000 ms the change is made at once.
    ticks += 6000;
    device->SetConnectionModePreference(DEVICE_CONNECTION_MODE_PREFERENCE_3gOnly);
    EXPECT_EQ(TakeEvents(), QStringList{"preference 1"});
    EXPECT_EQ(kit.Calls(), QStringList{"ZT_SetNetworkPreference 4"});

    // At 5999 ms it waits the rest of 6500 ms.
    kit.ClearCalls();
    ticks -= 1;
    device->SetConnectionModePreference(DEVICE_CONNECTION_MODE_PREFERENCE_LteOnly);
    EXPECT_TRUE(TakeEvents().isEmpty());
    EXPECT_TRUE(kit.Calls().isEmpty());
    EXPECT_TRUE(log.ReadAll().contains("VadApiDevice: Delaying connection more preference change for 501 ms"));
    ticks += 1;
    ASSERT_TRUE(WaitForEvent("preference 1"));
    EXPECT_EQ(kit.Calls(), QStringList{"ZT_SetNetworkPreference 9"});

    // At 0 ms the whole 6500 ms.
    ticks -= 6000;
    device->SetConnectionModePreference(DEVICE_CONNECTION_MODE_PREFERENCE_2gOnly);
    EXPECT_TRUE(TakeEvents().isEmpty());
    EXPECT_TRUE(log.ReadAll().contains("Delaying connection more preference change for 6500 ms"));
}

TEST_F(VadApiSelectionTest, QuickRequestsInTheGuardGiveOneKitCallWithTheLastPreference)
{
    StartAttached(10);
    device->SetConnectionModePreference(DEVICE_CONNECTION_MODE_PREFERENCE_2gOnly);
    device->SetConnectionModePreference(DEVICE_CONNECTION_MODE_PREFERENCE_3gOnly);
    device->SetConnectionModePreference(DEVICE_CONNECTION_MODE_PREFERENCE_Unknown);
    EXPECT_TRUE(TakeEvents().isEmpty());
    // The guard is over by the tick count; the timer then finds it so.
    ticks += 60;
    ASSERT_TRUE(WaitForEvent("preference 1"));
    EXPECT_EQ(kit.Calls(), QStringList{"ZT_SetNetworkPreference 0"});
    EXPECT_TRUE(TakeEvents().isEmpty());
}

TEST_F(VadApiSelectionTest, PreferencesTranslateToKitCodesAndAFailureIsReported)
{
    StartAttached();
    ticks += 6000;
    std::pair<DEVICE_CONNECTION_MODE_PREFERENCE, char const*> const cases[] = {
        {DEVICE_CONNECTION_MODE_PREFERENCE_2gOnly, "3"},      {DEVICE_CONNECTION_MODE_PREFERENCE_3gOnly, "4"},
        {DEVICE_CONNECTION_MODE_PREFERENCE_LteOnly, "9"},     {DEVICE_CONNECTION_MODE_PREFERENCE_2gPreferred, "1"},
        {DEVICE_CONNECTION_MODE_PREFERENCE_3gPreferred, "2"}, {DEVICE_CONNECTION_MODE_PREFERENCE_LtePreferred, "0"},
        {DEVICE_CONNECTION_MODE_PREFERENCE_Unknown, "0"}};
    for (auto const& c : cases)
    {
        kit.ClearCalls();
        device->SetConnectionModePreference(c.first);
        EXPECT_EQ(TakeEvents(), QStringList{"preference 1"});
        EXPECT_EQ(kit.Calls(), QStringList{QString("ZT_SetNetworkPreference ") + c.second});
    }
    kit.Queue("ZT_SetNetworkPreference", 1);
    device->SetConnectionModePreference(DEVICE_CONNECTION_MODE_PREFERENCE_3gOnly);
    EXPECT_EQ(TakeEvents(), QStringList{"preference 0"});
    EXPECT_TRUE(
        log.ReadAll().contains("ERROR VadApiDevice: ZT_SetNetworkPreference returned an error: 1 (UNI_ERROR_FALSE)"));
}

TEST_F(VadApiSelectionTest, TheNetworkListKeysCodeAndTechnology)
{
    StartAttached();
    kit.networks = {NetworkEntry("25011", "Alpha", 0), NetworkEntry("25011", "Alpha new", 0),
                    NetworkEntry("25002", "Beta", 2),  NetworkEntry("25099", "Gamma", 7),
                    NetworkEntry("25020", "Delta", 1), NetworkEntry("25020", "Delta", 3),
                    NetworkEntry("x", "Odd", 0)};
    EXPECT_TRUE(device->StartNetworkListRetrieval());
    QStringList const events = TakeEvents();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0], QString("networks 1 [0=Odd, 2G; %1=Beta, 3G; %2=Alpha new, 2G; %3=Delta; %4=Delta; "
                                 "%5=Gamma, LTE]")
                             .arg(25002u * 256 + 2)
                             .arg(25011u * 256)
                             .arg(25020u * 256 + 1)
                             .arg(25020u * 256 + 3)
                             .arg(25099u * 256 + 7));
    EXPECT_EQ(kit.Calls(), QStringList{"ZT_ScanNetwork 50"});
    kit.Queue("ZT_ScanNetwork", 9);
    device->StartNetworkListRetrieval();
    EXPECT_EQ(TakeEvents(), QStringList{"networks 0 []"});
}

TEST_F(VadApiSelectionTest, ChoosingANetworkRegistersWithItsCodeAndTechnology)
{
    StartAttached();
    EXPECT_TRUE(device->StartNetworkSelection(25011 * 256 + 7));
    EXPECT_EQ(TakeEvents(), QStringList{"selection 1"});
    EXPECT_EQ(kit.Calls(), QStringList{"ZT_SetNetworkRegistrationMode 1 '25011' 0 7"});
    EXPECT_FALSE(Statistics().isAutoNetworkSelection);
    EXPECT_TRUE(log.ReadAll().contains("VadApiDevice: rat = 7, id = 25011"));

    kit.Queue("ZT_SetNetworkRegistrationMode", 1);
    device->SetAutoNetworkSelection();
    EXPECT_TRUE(TakeEvents().isEmpty());
    EXPECT_FALSE(Statistics().isAutoNetworkSelection);
    device->SetAutoNetworkSelection();
    EXPECT_TRUE(TakeEvents().isEmpty());
    EXPECT_TRUE(Statistics().isAutoNetworkSelection);

    kit.Queue("ZT_SetNetworkRegistrationMode", 1);
    device->StartNetworkSelection(25002 * 256 + 2);
    EXPECT_EQ(TakeEvents(), QStringList{"selection 0"});
    EXPECT_TRUE(Statistics().isAutoNetworkSelection);
}

TEST_F(VadApiSelectionTest, AManualModemReadsAsSuch)
{
    kit.selectionMode = 5;
    StartAttached();
    EXPECT_FALSE(Statistics().isAutoNetworkSelection);
}

} // namespace
