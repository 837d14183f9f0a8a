/*
 * Follows the service through a change of its main device and through turning that device on and
 * off. A report from a scripted device makes the device manager name a new current device, which
 * the service adopts on its own queue and describes to the agents. A turn-on first asks the
 * devices exclusive with the main one to go off, and reaches the main device only when they have
 * reported off or been dropped. The tests read these steps from two records, the calls to the
 * agents and the requests each device received, so old requests are cleared before the step under
 * test.
 */
#include "tests/Service/ConnectionControlFixture.h"

#include "tests/support/AssertRecorder.h"


namespace ConnectionControlTesting {

namespace {

class MainDeviceSwitchOverTest : public ConnectionControlFixture
{
protected:
    // The service's own calls, without the profile store's answers to a new home network.
    static QStringList WithoutProfiles(QStringList const& calls)
    {
        QStringList kept;
        for (QString const& call : calls)
        {
            if (!call.startsWith("NotifyNetworkProfile"))
                kept << call;
        }
        return kept;
    }

    // The balance manager clears the balance and number on the device
    // manager's thread as the change is raised, while the service pushes its
    // state from its own queue: the two streams interleave in any order.
    struct SplitCalls
    {
        QStringList balance;
        QStringList service;
    };

    // Order is kept within each stream and lost only between them, so either list can be compared
    // exactly. The brief name picks the list, but the full call is stored, so its arguments can
    // still be checked.
    static SplitCalls SplitBalanceCalls(QStringList const& calls)
    {
        SplitCalls split;
        for (QString const& call : calls)
        {
            QString const name = Brief(call);
            (name == "SetBalance" || name == "SetPhoneNumber" ? split.balance : split.service) << call;
        }
        return split;
    }

    // The modem switched off by its own report, a second main kind on and exclusive with it.
    void ModemOffBesideAnExclusiveDevice()
    {
        // The modem is adopted before the second device connects, so it is already the current
        // main device when the two become exclusive.
        AdoptModem(Network::DEVICE_STATE_SoftwareOff);
        second_->Report(Network::DEVICE_STATE_Connected);
        devices_->AddExclusivePair(modem_, second_);
        Settle();
        modem_->ClearRequests();
    }

    // For requests that a delay of the service brings about, which Settle alone need not cover. It
    // polls about once a millisecond for at least a minute and returns without a word when time
    // runs out, so the caller has to check the request itself.
    void WaitForRequest(ScriptedDevice* device, QString const& request)
    {
        for (int i = 0; i < 60000 && !device->Requests().contains(request); ++i)
            QThread::msleep(1);
    }
};

} // namespace

TEST_F(MainDeviceSwitchOverTest, AModemFoundConnectedIsAdoptedThenDescribedToTheAgents)
{
    Start();
    // The test leaves the clock alone after this, so the stored plug time must equal this value
    // exactly.
    qint64 const now = clockSeconds;
    SplitCalls const split =
        SplitBalanceCalls(WithoutProfiles(CallsOf([this] { modem_->Report(Network::DEVICE_STATE_Connected); })));
    // The balance manager clears the balance and number of the device before.
    EXPECT_EQ(Briefs(split.balance), (QStringList{"SetBalance", "SetPhoneNumber"}));
    QStringList const& calls = split.service;
    // The state goes through 7 to 8 before the device is described, and 8 is sent once more at the
    // end. The first eleven calls, 0 to 10, belong to the state change, so the description starts
    // at index 11.
    EXPECT_EQ(Briefs(calls),
              (QStringList{"SetNetworkStatisticsMain", "SetState(7)", "SetNetworkStatisticsMain", "SetNetworkStatisticsWifi", "SetNetworkStatisticsFixed", "SetNetworkStatisticsMain", "SetNetworkStatisticsWifi", "SetNetworkStatisticsFixed",
                           "SetConnectedTime", "SetNetworkStatisticsMain", "SetState(8)", "SetDeviceName",
                           "SetDeviceCapabilities", "SetSettings", "SetDeviceInfoMain", "SetBatteryStatus", "SetNetworkStatisticsMain", "SetNetworkStatisticsWifi", "SetNetworkStatisticsFixed",
                           "SetConnectedTime", "SetNetworkStatisticsMain", "SetTimeToStartConnecting", "SetState(8)"}));
    // These indexes follow the list above: a call added before the name or the battery moves them.
    EXPECT_EQ(calls.value(11), "SetDeviceName(\"Scripted DEVICE_KIND_ComPort\")");
    EXPECT_EQ(calls.value(15), "SetBatteryStatus(false, -1)");
    EXPECT_EQ(service_->GetState(), Network::STATE_Connected);
    // The plug time of the model is kept for the update constraints.
    EXPECT_EQ(ServiceSettings::GetDeviceLastPlugTime("default"), System::DateTime(now));
}

TEST_F(MainDeviceSwitchOverTest, WhenTheModemGoesTheNullDeviceIsAdoptedAndNothingIsPlugged)
{
    Start();
    AdoptModem(Network::DEVICE_STATE_Connected);
    System::DateTime const plugged = ServiceSettings::GetDeviceLastPlugTime("default");
    // Moves the clock on, so that a plug time wrongly written for the null device would differ
    // from the one noted above.
    clockSeconds += 100;
    SplitCalls const split =
        SplitBalanceCalls(WithoutProfiles(CallsOf([this] { modem_->Report(Network::DEVICE_STATE_Absent); })));
    // The balance manager clears the balance and number on the change and on the absence.
    EXPECT_EQ(Briefs(split.balance), (QStringList{"SetBalance", "SetPhoneNumber", "SetBalance", "SetPhoneNumber"}));
    QStringList const& calls = split.service;
    EXPECT_EQ(Briefs(calls),
              (QStringList{"SetNetworkStatisticsMain", "SetState(0)", "SetDeviceName", "SetDeviceCapabilities",
                           "SetSettings", "SetDeviceInfoMain", "SetBatteryStatus", "SetConnectedTime",
                           "SetNetworkStatisticsMain", "SetTimeToStartConnecting", "SetState(0)"}));
    EXPECT_EQ(calls.value(2), "SetDeviceName(\"\")");
    EXPECT_EQ(calls.value(3), "SetDeviceCapabilities(false, false, false, true, true, true)");
    EXPECT_EQ(service_->GetState(), Network::STATE_DeviceAbsent);
    EXPECT_EQ(ServiceSettings::GetDeviceLastPlugTime("default"), plugged);
}

TEST_F(MainDeviceSwitchOverTest, ATurnOnWaitsForTheExclusiveDeviceToReportItIsOff)
{
    Start();
    ModemOffBesideAnExclusiveDevice();
    service_->TurnOnMainDevice();
    Settle();
    // While the other device is still on, the modem has received nothing and the state has not
    // moved, so the agents do not see TurningOn too early.
    EXPECT_EQ(second_->Requests(), QStringList{"TurnOff"});
    EXPECT_EQ(modem_->Requests(), QStringList());
    EXPECT_EQ(service_->GetState(), Network::STATE_SoftwareOff);

    // This report is what releases the waiting turn-on: the modem is asked only now, and the state
    // goes to 11.
    QStringList const calls = CallsOf([this] { second_->Report(Network::DEVICE_STATE_SoftwareOff); });
    EXPECT_EQ(modem_->Requests(), QStringList{"TurnOn"});
    EXPECT_EQ(calls, QStringList{"SetState(11)"});
    EXPECT_EQ(service_->GetState(), Network::STATE_TurningOn);
    EXPECT_TRUE(log_.ReadAll().contains("MainService: A device was turned off. deviceKind = DEVICE_KIND_Vad"));
}

TEST_F(MainDeviceSwitchOverTest, AHardwareOffReportOfTheMainDeviceDropsTheWaitingTurnOn)
{
    Start();
    ModemOffBesideAnExclusiveDevice();
    service_->TurnOnMainDevice();
    Settle();
    modem_->Report(Network::DEVICE_STATE_HardwareOff);
    Settle();
    // In the test before, this same report released the turn-on. Here the modem's own HardwareOff
    // came first, so nothing is left to release.
    second_->Report(Network::DEVICE_STATE_SoftwareOff);
    Settle();
    EXPECT_EQ(modem_->Requests(), QStringList());
    EXPECT_EQ(service_->GetState(), Network::STATE_HardwareOff);
}

TEST_F(MainDeviceSwitchOverTest, RefusedPowerChangesRestoreTheStateAndTheAddress)
{
    Start();
    // Set before adoption, so that the record holds an address for the refused turn-off to take
    // away and bring back.
    modem_->SetIpAddress("10.0.0.5");
    AdoptModem(Network::DEVICE_STATE_Connected);
    // Switched on already: the device is not asked.
    modem_->ClearRequests();
    EXPECT_EQ(CallsOf([this] { service_->TurnOnMainDevice(); }), QStringList());
    EXPECT_EQ(modem_->Requests(), QStringList());

    modem_->turnsOff = false;
    // The service shows state 10 and an empty address before it knows the answer. When the modem
    // refuses, RefreshDeviceState is requested, and the address and state 8 are sent again.
    QStringList const off = CallsOf([this] { service_->TurnOffMainDevice(); });
    EXPECT_EQ(off, (QStringList{"SetNetworkStatisticsMain(ip=\"\" network=\"\" pinTries=3)", "SetState(10)",
                                "SetNetworkStatisticsMain(ip=\"10.0.0.5\" network=\"\" pinTries=3)", "SetState(8)"}));
    EXPECT_EQ(modem_->Requests(), (QStringList{"TurnOff", "RefreshDeviceState"}));
    EXPECT_EQ(service_->GetState(), Network::STATE_Connected);

    // The refused turn-off left the modem connected, and a turn-on is passed to the device only
    // when it is off.
    modem_->Report(Network::DEVICE_STATE_SoftwareOff);
    Settle();
    modem_->turnsOn = false;
    modem_->ClearRequests();
    QStringList const on = CallsOf([this] { service_->TurnOnMainDevice(); });
    // Only the first two calls are compared: 11 while the modem is asked, then 12 as the refusal
    // takes the state back to SoftwareOff.
    EXPECT_EQ(on.value(0), "SetState(11)");
    EXPECT_EQ(on.value(1), "SetState(12)");
    EXPECT_EQ(modem_->Requests(), (QStringList{"TurnOn", "RefreshDeviceState"}));
    EXPECT_EQ(service_->GetState(), Network::STATE_SoftwareOff);
}

TEST_F(MainDeviceSwitchOverTest, TwoTurnOffsAskTwiceAndOneOffReportEndsBoth)
{
    Start();
    AdoptModem(Network::DEVICE_STATE_Ready);
    modem_->ClearRequests();
    // Both calls are made before Settle, so the second comes without waiting for an off report.
    // They are not merged: each one reaches the modem.
    service_->TurnOffMainDevice();
    service_->TurnOffMainDevice();
    Settle();
    EXPECT_EQ(modem_->Requests(), (QStringList{"TurnOff", "TurnOff"}));
    modem_->Report(Network::DEVICE_STATE_SoftwareOff);
    Settle();
    EXPECT_EQ(modem_->Requests(), (QStringList{"TurnOff", "TurnOff"}));
    EXPECT_EQ(service_->GetState(), Network::STATE_SoftwareOff);
    // A later turn-on has nothing left to wait for.
    service_->TurnOnMainDevice();
    Settle();
    // The list already holds the two TurnOff requests, so last() has an element to read even if no
    // turn-on came.
    EXPECT_EQ(modem_->Requests().last(), "TurnOn");
}

TEST_F(MainDeviceSwitchOverTest, StartWimaxOnStartupSwitchesTheAdoptedDeviceOnOnce)
{
    // Shortens the delay between adoption and the automatic turn-on, which would otherwise hold up
    // the test.
    StartWith(&ConnectionTimings::turnOnAfterAdoption, 1);
    // Has to be set before adoption, which is the event that acts on it.
    ServiceSettings::SetStartWimaxOnStartup(true);
    AdoptModem(Network::DEVICE_STATE_SoftwareOff);
    WaitForRequest(modem_, "TurnOn");
    EXPECT_FALSE(ServiceSettings::IsStartWimaxOnStartup());
    // Runs the adoption step again for the same kind. The setting was cleared when it was used, so
    // the modem must not get a second TurnOn.
    OnQueue([](MainService* service) { service->Invoker_ProcessCurrentMainDeviceChanged(Network::DEVICE_KIND_ComPort); });
    EXPECT_EQ(modem_->Requests(), QStringList{"TurnOn"});
}

TEST_F(MainDeviceSwitchOverTest, AWiFiKindNamedAsMainDeviceIsReportedAndIgnored)
{
    Start();
    AdoptModem(Network::DEVICE_STATE_Ready);
    Testing::AssertRecorder asserts;
    auto const adoptions = [this] { return log_.ReadAll().count("DeviceManager_CurrentMainDeviceChanged"); };
    // The modem's own adoption may already be in the log, so the count is compared with this one
    // and not with zero.
    int const before = adoptions();
    // Only the balance manager, which follows every change of kind, clears what it showed.
    EXPECT_EQ(CallsOf([this] { devices_->CurrentMainDeviceChanged(Network::DEVICE_KIND_Airport); }),
              QStringList({"SetBalance(\"\", 259201)", "SetPhoneNumber(\"\")"}));
    EXPECT_EQ(adoptions(), before);
    EXPECT_EQ(service_->GetCurrentMainDevice(), modem_);
    // Exactly one report is expected, so a second check of the same condition along the way would
    // fail the test.
    EXPECT_EQ(asserts.GetReports().filter(
                  "!(DeviceKindHelper::IsMainDeviceKind(deviceKind) || deviceKind == DEVICE_KIND_Null)").size(), 1);
}

// A device of neither family in the turn-off queue is dropped, so the turn-on goes on.
TEST_F(MainDeviceSwitchOverTest, AnExclusiveDeviceOfNeitherFamilyIsDroppedWithAWarning)
{
    Testing::KeptDeviceFactories const keptWired{Network::DEVICE_KIND_Ethernet};
    ScriptedDevice::RegisterKind(Network::DEVICE_KIND_Ethernet);
    Start();
    AdoptModem(Network::DEVICE_STATE_SoftwareOff);
    devices_->RegisterDevice(Network::DEVICE_KIND_Ethernet);
    ScriptedDevice* const wired = ScriptedDevice::Of(*devices_, Network::DEVICE_KIND_Ethernet);
    // The device has to be on to be queued for turning off ahead of the modem.
    wired->SetDeviceState(Network::DEVICE_STATE_Connected);
    devices_->AddExclusivePair(modem_, wired);
    modem_->ClearRequests();
    service_->TurnOnMainDevice();
    Settle();
    // The wired device never reports that it is off, so this request shows that the turn-on did
    // not wait for it.
    EXPECT_EQ(modem_->Requests(), QStringList{"TurnOn"});
    EXPECT_TRUE(log_.ReadAll().contains(
        "WARN  MainService: devicesToTurnOff_ had a NULL device inside. Possible logic error."));
}

} // namespace ConnectionControlTesting
