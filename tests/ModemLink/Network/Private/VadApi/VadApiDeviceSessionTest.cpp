// The kit-bound device reporting its network while it scans, writing the
// connection profile and following the modem's data session.
#include "tests/ModemLink/Network/Private/VadApi/VadApiFixture.h"

#include <functional>

using namespace Zorv;
using namespace Zorv::Network;
using namespace Zorv::Testing;

namespace {

constexpr unsigned int SessionTenZeroZeroFive = (10u << 24) | 5;

class VadApiSessionTest : public VadApiLinkFixture
{
public:
    VadApiSessionTest()
    {
        kit.operatorName = "Velanta Net";
        kit.signalDetail.rssi = -70;
    }

    static NetworkProfile Profile(QString const& apn, QString const& password = "secret")
    {
        NetworkProfile profile("1");
        profile.name = "Home";
        profile.apn = apn;
        profile.number = "*99#";
        profile.userName = "user";
        profile.password = password;
        return profile;
    }

    QString Found(int strength) const
    {
        return QString("found Velanta Net 250111A2B00C3 %1 %2")
            .arg(strength)
            .arg(Network::Device::CalculateSignalQualityPercentBySignalStrength(strength));
    }

    // One pass of the scan after the time has moved on, with the registration it finds.
    struct ScanStep
    {
        char const* what;
        uint32_t advance;
        unsigned long registration;
        bool writesProfile;
        QStringList events;
    };

    void Run(std::vector<ScanStep> const& steps)
    {
        for (ScanStep const& step : steps)
        {
            SCOPED_TRACE(step.what);
            ticks += step.advance;
            kit.registrationState = step.registration;
            if (step.writesProfile)
                device->SetNetworkProfile(Profile(QString("apn%1").arg(ticks)));
            else
                device->Poll();
            EXPECT_EQ(TakeEvents(), step.events);
        }
    }
};

TEST_F(VadApiSessionTest, ARegisteredModemReportsItsNetworkEveryTenSecondsButNotRightAfterAProfileWrite)
{
    StartWithModem();
    QString const found = Found(-70);
    Run({
        {"5000 ms after the PIN", 5000, 1, false, {found}},
        {"9999 ms later", 9999, 1, false, {}},
        {"10000 ms later", 1, 1, false, {found}},
        {"a profile written: as unregistered, a failure is due", 10000, 1, true, {"not found", "Scanning"}},
        {"2999 ms after the write", 2999, 1, false, {}},
        {"3000 ms after the write", 1, 1, false, {found}},
    });
}

TEST_F(VadApiSessionTest, AnUnregisteredModemFailsFirstAfterTwentySecondsThenEveryTenAndAWeakSignalStillSucceeds)
{
    StartWithModem();
    kit.signalDetail.rssi = -120;
    Run({
        {"19999 ms after attaching", 19999, 0, false, {}},
        {"20000 ms after attaching", 1, 0, false, {"not found", "Scanning"}},
        {"9999 ms later", 9999, 0, false, {}},
        {"10000 ms later", 1, 0, false, {"not found", "Scanning"}},
        {"registered with a very weak signal", 0, 1, false, {Found(-120)}},
        {"the registration lost right after", 1000, 0, false, {"not found", "Scanning"}},
    });
}

TEST_F(VadApiSessionTest, TheProfileIsWrittenWithNullsForWhatTheServiceDoesNotSetAndNeverLogged)
{
    StartWithModem();
    device->SetNetworkProfile(Profile("internet"));
    TakeEvents();
    EXPECT_EQ(kit.Calls().filter("ZT_SetDefaultProfile"),
              QStringList{"ZT_SetDefaultProfile 2 nulls 'internet' '*99#' 'user' 'secret'"});
    EXPECT_TRUE(log.ReadAll().contains("VadApiDevice::Invoker_UpdateNetworkProfile()"));
    EXPECT_TRUE(log.ReadAll().contains("VadApiDevice: SetDefaultProfile returned 0"));

    // A text that would end a field of the kit's request reaches no kit.
    kit.ClearCalls();
    device->SetNetworkProfile(Profile("internet", "se\"cret"));
    TakeEvents();
    EXPECT_EQ(kit.CountOf("ZT_SetDefaultProfile"), 0);
    EXPECT_TRUE(log.ReadAll().contains("ERROR VadApiDevice: the connection profile holds a framing character"));
    EXPECT_FALSE(log.ReadAll().contains("secret"));
    EXPECT_FALSE(log.ReadAll().contains("se\"cret"));
}

TEST_F(VadApiSessionTest, ConnectingHandsTheProfileToTheKit)
{
    StartWithModem();
    device->SetNetworkProfile(Profile("internet"));
    TakeEvents();
    kit.ClearCalls();
    device->StartConnecting(QString());
    EXPECT_EQ(TakeEvents(), QStringList{"Connecting"});
    EXPECT_EQ(kit.Calls().filter("ZT_StartDataSession"),
              QStringList{"ZT_StartDataSession 2 0000 'internet' '*99#' 0 3 0 'user' 'secret' 0"});
    EXPECT_FALSE(log.ReadAll().contains("secret"));
}

struct VadSessionCase
{
    char const* name;
    DEVICE_STATE from;
    std::function<void(FakeVadKit&)> script;
    std::function<void(VadApiSessionTest&)> action;
    QStringList events;
    int sessionStarts;
};

void SessionConnect(VadApiSessionTest& test)
{
    test.device->StartConnecting(QString());
}

std::function<void(VadApiSessionTest&)> SessionReport(unsigned long state)
{
    return [state](VadApiSessionTest& test) { test.kit.RaiseSessionStateOnOwnThread(state, 0); };
}

std::function<void(FakeVadKit&)> SessionAddress(unsigned int address)
{
    return [address](FakeVadKit& k) { k.ipAddress = address; };
}

TEST_F(VadApiSessionTest, SessionStartsAndReportsGiveTheStatesAndFailures)
{
    auto const none = [](FakeVadKit&) {};
    VadSessionCase const cases[] = {
        {"Absent: no kit call", DEVICE_STATE_Absent, none, SessionConnect, {}, 0},
        {"about to sleep: no kit call", DEVICE_STATE_Scanning, none,
         [](VadApiSessionTest& test) {
             test.device->ProcessSleep();
             test.device->SetDeviceState(DEVICE_STATE_Scanning);
             test.TakeEvents();
             SessionConnect(test);
             test.device->ClearIsAboutToSleepFlag();
         },
         {}, 0},
        {"refused start", DEVICE_STATE_Scanning,
         [](FakeVadKit& k) { k.Queue("ZT_StartDataSession", UNI_ERROR_NO_SERVICE); }, SessionConnect,
         {"failed Unknown", "Scanning"}, 1},
        {"accepted start", DEVICE_STATE_Scanning, none, SessionConnect, {"Connecting"}, 1},
        {"state 1 while Connecting", DEVICE_STATE_Connecting, none, SessionReport(1), {"failed Unknown", "Scanning"}, 0},
        {"state 1 while Connected", DEVICE_STATE_Connected, none, SessionReport(1), {"Scanning"}, 0},
        {"state 2 with 10.0.0.5", DEVICE_STATE_Connecting, SessionAddress(SessionTenZeroZeroFive), SessionReport(2), {"Connected"},
         0},
        {"state 2 with 169.254.3.4", DEVICE_STATE_Connecting, SessionAddress((169u << 24) | (254u << 16) | (3u << 8) | 4),
         SessionReport(2), {"ObtainingIp"}, 0},
        {"state 2 without an address", DEVICE_STATE_Connecting,
         [](FakeVadKit& k) { k.Queue("ZT_GetIPAddress", UNI_ERROR_DATA_DISCONNECTED); }, SessionReport(2), {"ObtainingIp"},
         0},
        {"state 2 with 0.0.0.0", DEVICE_STATE_Connecting, SessionAddress(0), SessionReport(2), {"ObtainingIp"}, 0},
        {"state 3 changes nothing", DEVICE_STATE_Connecting, none, SessionReport(3), {}, 0},
        {"a report while Absent", DEVICE_STATE_Absent, none, SessionReport(2), {}, 0},
    };
    StartWithModem();
    for (VadSessionCase const& c : cases)
    {
        SCOPED_TRACE(c.name);
        kit.ClearCalls();
        kit.ipAddress = 0;
        c.script(kit);
        device->SetDeviceState(c.from);
        TakeEvents();
        c.action(*this);
        EXPECT_EQ(TakeEvents(), c.events);
        EXPECT_EQ(kit.CountOf("ZT_StartDataSession"), c.sessionStarts);
    }
}

TEST_F(VadApiSessionTest, ReportsAreLoggedExceptWhileAbsentAndARefusedStartNamesItsCode)
{
    StartWithModem();
    device->SetDeviceState(DEVICE_STATE_Connecting);
    kit.RaiseSessionStateOnOwnThread(3, 7);
    TakeEvents();
    EXPECT_TRUE(log.ReadAll().contains(
        "VadApiDevice::Invoker_ProcessSessionStateChanged(family = IPv4, state = 3, sessionEndReason = 7)"));
    device->SetDeviceState(DEVICE_STATE_Absent);
    int const mark = log.ReadAll().size();
    kit.RaiseSessionStateOnOwnThread(1, 0);
    TakeEvents();
    EXPECT_FALSE(log.ReadAll().mid(mark).contains("Invoker_ProcessSessionStateChanged"));

    device->SetDeviceState(DEVICE_STATE_Scanning);
    kit.Queue("ZT_StartDataSession", UNI_ERROR_NO_SERVICE);
    device->StartConnecting(QString());
    TakeEvents();
    EXPECT_TRUE(log.ReadAll().contains("ERROR VadApiDevice: ZT_StartDataSession returned an error: 10 (UNI_ERROR_NO_SERVICE)"));
}

TEST_F(VadApiSessionTest, ADualStackSessionStaysConnectedWhileEitherFamilyIsUp)
{
    StartWithModem();
    kit.ipAddress = SessionTenZeroZeroFive;
    device->StartConnecting(QString());
    kit.RaiseSessionStateOnOwnThread(2, 0);
    EXPECT_EQ(TakeEvents(), (QStringList{"Connecting", "Connected"}));
    // The IPv6 half falls away: the IPv4 link still works.
    kit.RaiseIpv6SessionStateOnOwnThread(1, 0);
    EXPECT_TRUE(TakeEvents().isEmpty());
    EXPECT_EQ(device->GetDeviceState(), DEVICE_STATE_Connected);
    EXPECT_TRUE(log.ReadAll().contains("Invoker_ProcessSessionStateChanged(family = IPv6, state = 1"));
    kit.RaiseSessionStateOnOwnThread(1, 0);
    EXPECT_EQ(TakeEvents(), QStringList{"Scanning"});

    // Both up, IPv4 down first: still connected over IPv6 until it goes too.
    device->StartConnecting(QString());
    kit.RaiseSessionStateOnOwnThread(2, 0);
    kit.RaiseIpv6SessionStateOnOwnThread(2, 0);
    kit.RaiseSessionStateOnOwnThread(1, 0);
    EXPECT_EQ(TakeEvents(), (QStringList{"Connecting", "Connected"}));
    kit.RaiseIpv6SessionStateOnOwnThread(1, 0);
    EXPECT_EQ(TakeEvents(), QStringList{"Scanning"});
}

TEST_F(VadApiSessionTest, AProfileWithAFramingCharacterFailsTheConnectionWithoutAKitCall)
{
    StartWithModem();
    for (QString const field : {"apn", "number", "userName", "password"})
    {
        SCOPED_TRACE(field.toStdString());
        NetworkProfile profile = Profile("internet");
        QString& text = field == "apn"      ? profile.apn
                        : field == "number" ? profile.number
                        : field == "userName" ? profile.userName
                                              : profile.password;
        text += "\r";
        device->SetNetworkProfile(profile);
        device->SetDeviceState(DEVICE_STATE_Scanning);
        TakeEvents();
        device->StartConnecting(QString());
        EXPECT_EQ(TakeEvents(), (QStringList{"failed Unknown", "Scanning"}));
        EXPECT_EQ(kit.CountOf("ZT_StartDataSession"), 0);
    }
}

TEST_F(VadApiSessionTest, DisconnectingAsksTheKitAndARefusalReturnsToScanning)
{
    StartWithModem();
    device->SetDeviceState(DEVICE_STATE_Connected);
    TakeEvents();
    EXPECT_TRUE(device->StartDisconnecting());
    EXPECT_TRUE(TakeEvents().isEmpty());
    kit.Queue("ZT_StopDataSession", UNI_ERROR_DATA_DISCONNECTED);
    EXPECT_FALSE(device->StartDisconnecting());
    EXPECT_EQ(TakeEvents(), QStringList{"Scanning"});
    EXPECT_EQ(kit.CountOf("ZT_StopDataSession"), 2);
    EXPECT_FALSE(device->TurnOn());
    EXPECT_FALSE(device->TurnOff());
}

TEST_F(VadApiSessionTest, StartScanningLeavesTheSimStatesAloneAndRaisesScanningAgain)
{
    StartWithModem();
    device->SetDeviceState(DEVICE_STATE_PasswordRequired);
    TakeEvents();
    device->StartScanning();
    EXPECT_TRUE(TakeEvents().isEmpty());
    device->SetDeviceState(DEVICE_STATE_Scanning);
    device->StartScanning();
    EXPECT_EQ(TakeEvents(), QStringList{"Scanning"});
}

} // namespace
