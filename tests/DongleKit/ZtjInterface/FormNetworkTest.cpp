// The form variant's network service: the cache the polls fill, scan,
// registration and preference, against the real fake modem web server.
#include "tests/DongleKit/ZtjInterface/FormVariantFixture.h"

#include <cstring>
#include <future>

namespace Zorv {
namespace Testing {
namespace {

using FormNetworkTest = FormVariantTest;

TEST(FormNetworkTypeTest, NetworkTypeTextsGiveRadioInterfaceAndSignalKind)
{
    struct Case
    {
        char const* text;
        unsigned long radioInterface;
        int signalKind;
    } const cases[] = {
        {"LTE", 21, 2},         {"HSPA+", 18, 1},      {"UMTS", 7, 1},     {"EDGE", 6, 0},
        {"GSM", 5, 0},          {"GPRS", 12, 0},       {"HSDPA", 17, 1},   {"HSUPA", 17, 1},
        {"WCDMA", 19, 3},       {"DC-SPA+", 0, 1},     {"2G", 20, 3},      {"3G", 19, 3},
        {"4G", 18, 3},          {"NO_SERVICE", 0, 3},  {"NO SERVICE", 0, 3}, {"UNKNOWN", 0, 3},
        {"LIMITED_SERVICE", 1, 3}, {"LIMITED SERVICE", 1, 3}, {"TD-SCDMA", 0, 3}, {"", 0, 3},
    };
    for (Case const& c : cases)
    {
        EXPECT_EQ(DongleKit::Ztj::RadioInterfaceOf(c.text), c.radioInterface) << c.text;
        EXPECT_EQ(DongleKit::Ztj::SignalKindOf(c.text), c.signalKind) << c.text;
    }
}

struct Serving
{
    unsigned long registration = 9, cs = 9, ps = 9, ran = 9, roaming = 9, roamType = 9;
    unsigned short mcc = 0, mnc = 0;
    char name[40] = {};
    char operatorName[100] = {};
};

ZtResult ReadServing(Serving& s)
{
    return ZTJ_GetServingNetwork(&s.registration, &s.cs, &s.ps, &s.ran, &s.roaming, &s.mcc, &s.mnc, sizeof s.name,
                                 s.name, sizeof s.operatorName, s.operatorName, &s.roamType);
}

TEST_F(FormNetworkTest, EachPollFillsTheCache)
{
    if (!EnterModemHost())
        return;
    ASSERT_EQ(OpenAndStart(), 0u);
    Serving serving;
    EXPECT_EQ(ReadServing(serving), 33u);
    ASSERT_EQ(ZTJ_InitNetWorkService(), 0u);
    EXPECT_EQ(ZTJ_InitNetWorkService(), 601u);
    WaitForPolls();
    ASSERT_EQ(ReadServing(serving), 0u);
    EXPECT_EQ(serving.registration, 1u);
    EXPECT_EQ(serving.cs, 1u);
    EXPECT_EQ(serving.ps, 1u);
    EXPECT_EQ(serving.ran, 2u);
    EXPECT_EQ(serving.roaming, 1u);
    EXPECT_EQ(serving.mcc, 250);
    EXPECT_EQ(serving.mnc, 99);
    EXPECT_STREQ(serving.name, "LTE");
    EXPECT_STREQ(serving.operatorName, "Velanta");
    EXPECT_EQ(DongleKit::GetStateLevel(), DongleKit::kNetServiceReady);
    ZtSignalDetail detail{};
    ASSERT_EQ(ZTJ_GetZRSSIInfo(&detail), 0u);
    EXPECT_EQ(detail.cellKind, 2);
    EXPECT_EQ(detail.rssi, -65);
    EXPECT_EQ(detail.rsrq, -10);
    EXPECT_EQ(detail.rsrp, -95);
    EXPECT_EQ(detail.snr, 12);
    ZtRegistrationRecord record{};
    ASSERT_EQ(ZTJ_GetCregMode(&record), 0u);
    EXPECT_STREQ(record.locationAreaCode, "3C4D");
    EXPECT_STREQ(record.cellIdentity, "1A2B");
    EXPECT_EQ(ZTJ_GetCregMode(nullptr), 13u);

    // A WCDMA cell keeps the LTE fields it does not name; the rscp comes doubled.
    ChangeModem(R"({"values": {"network_type": "UMTS", "domain_stat": "PS_ONLY", "simcard_roam": "International",)"
                R"( "wan_csq": "300"}})");
    WaitForPolls();
    ASSERT_EQ(ReadServing(serving), 0u);
    EXPECT_EQ(serving.cs, 2u);
    EXPECT_EQ(serving.ps, 1u);
    EXPECT_EQ(serving.roaming, 0u);
    ASSERT_EQ(ZTJ_GetZRSSIInfo(&detail), 0u);
    EXPECT_EQ(detail.cellKind, 1);
    EXPECT_EQ(detail.rssi, -70);
    EXPECT_EQ(detail.rscp, -90);
    EXPECT_STREQ(detail.ecio, "-6");
    EXPECT_EQ(detail.rsrp, -95);
    signed char signal = 0, unused = 1;
    unsigned long radio = 0;
    ASSERT_EQ(ZTJ_GetSignalStrength(&signal, &unused, &radio), 0u);
    EXPECT_EQ(signal, static_cast<signed char>(300 & 0xFF));
    EXPECT_EQ(unused, 0);
    EXPECT_EQ(radio, 7u);

    // No service: not registered, no domains, the level below network service ready.
    ChangeModem(R"({"values": {"network_type": "NO_SERVICE", "domain_stat": "UnknownState", "simcard_roam": "x"}})");
    WaitForPolls();
    ASSERT_EQ(ReadServing(serving), 0u);
    EXPECT_EQ(serving.registration, 0u);
    EXPECT_EQ(serving.cs, 0u);
    EXPECT_EQ(serving.ps, 0u);
    EXPECT_EQ(serving.roaming, 1u);
    EXPECT_EQ(DongleKit::GetStateLevel(), DongleKit::kPinReady);
    ASSERT_EQ(ZTJ_GetZRSSIInfo(&detail), 0u);
    EXPECT_EQ(detail.cellKind, 3);
    EXPECT_EQ(detail.rsrp, 0);
}

TEST_F(FormNetworkTest, IceraModemsReportDomainsFromTheRegistration)
{
    AddConfiguration("DeviceTypeIsIcera=1\n");
    if (!EnterModemHost({R"({"values": {"domain_stat": "PS_ONLY"}})"}))
        return;
    ASSERT_EQ(OpenAndStart(), 0u);
    ASSERT_EQ(ZTJ_InitNetWorkService(), 0u);
    WaitForPolls();
    Serving serving;
    ASSERT_EQ(ReadServing(serving), 0u);
    EXPECT_EQ(serving.cs, 1u);
    EXPECT_EQ(serving.ps, 1u);
}

TEST_F(FormNetworkTest, HomeNetworkIsReadFromTheSimOnce)
{
    if (!EnterModemHost({R"({"values": {"hmcc": null}})"}))
        return;
    ASSERT_EQ(OpenAndStart(), 0u);
    ASSERT_EQ(ZTJ_InitNetWorkService(), 0u);
    unsigned short mcc = 7, mnc = 7;
    char name[50] = "untouched";
    // The SIM query lacks a key: 0, nothing written.
    EXPECT_EQ(ZTJ_GetHomeNetwork(&mcc, &mnc, sizeof name, name), 0u);
    EXPECT_EQ(mcc, 7);
    EXPECT_STREQ(name, "untouched");
    ChangeModem(R"({"values": {"hmcc": "262", "hmnc": "01", "hplmn": "Home Net"}})");
    EXPECT_EQ(ZTJ_GetHomeNetwork(&mcc, &mnc, sizeof name, name), 0u);
    EXPECT_EQ(mcc, 262);
    EXPECT_EQ(mnc, 1);
    EXPECT_STREQ(name, "Home");
    ChangeModem(R"({"values": {"hmcc": "999"}})");
    EXPECT_EQ(ZTJ_GetHomeNetwork(&mcc, &mnc, sizeof name, name), 0u);
    EXPECT_EQ(mcc, 262);
    EXPECT_EQ(Bodies("/goform/goform_get_cmd_process").filter("cmd=hplmn").size(), 2);
}

TEST_F(FormNetworkTest, PreferenceAndSelectionMode)
{
    if (!EnterModemHost())
        return;
    ASSERT_EQ(OpenAndStart(), 0u);
    unsigned long value = 7;
    EXPECT_EQ(ZTJ_GetNetworkPreference(&value), 33u);
    ASSERT_EQ(ZTJ_InitNetWorkService(), 0u);
    EXPECT_EQ(ZTJ_SetNetworkPreference(9), 0u);
    EXPECT_EQ(ZTJ_GetNetworkPreference(&value), 0u);
    EXPECT_EQ(value, 9u);
    // Outside the table: refused without a request.
    EXPECT_EQ(ZTJ_SetNetworkPreference(5), 13u);
    EXPECT_EQ(ZTJ_SetNetworkPreference(10), 13u);
    EXPECT_EQ(ZTJ_GetNetworkPreference(nullptr), 13u);
    EXPECT_EQ(ZTJ_GetNetworkSelectionMode(&value), 0u);
    EXPECT_EQ(value, 0u);
    ChangeModem(R"({"values": {"net_select_mode": "manual_select"}})");
    EXPECT_EQ(ZTJ_GetNetworkSelectionMode(&value), 0u);
    EXPECT_EQ(value, 5u);
    ChangeModem(R"({"values": {"net_select_mode": null}})");
    EXPECT_EQ(ZTJ_GetNetworkSelectionMode(&value), 1u);
    EXPECT_EQ(value, 0u);
    QStringList const commands = Commands();
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(commands[0], "goformId=SET_BEARER_PREFERENCE&BearerPreference=Only_LTE");
}

TEST_F(FormNetworkTest, AScanFillsTheRoomItHas)
{
    QString networks;
    for (int i = 0; i < 30; ++i)
        networks += QString("%1,Operator%2,250%3,%4;").arg(i % 4).arg(i).arg(i, 2, 10, QChar('0')).arg(i % 2 ? 7 : 2);
    if (!EnterModemHost({R"({"networks": ")" + networks + "\"}"}))
        return;
    ASSERT_EQ(ZTJ_SdkAttach(), 0u);
    ASSERT_EQ(ZTJ_OpenDevice("RNDIS"), 0u);
    ASSERT_EQ(ZTJ_SetPower(1), 0u);
    ASSERT_EQ(ZTJ_InitNetWorkService(), 0u);
    ZtNetworkEntry entries[20];
    unsigned int count = 20;
    EXPECT_EQ(ZTJ_ScanNetwork(entries, &count), 9u);
    unsigned long status = 0, pinTries = 0, pukTries = 0;
    ASSERT_EQ(ZTJ_GetPINStatus(1, &status, &pinTries, &pukTries), 0u);
    std::memset(entries, 0x55, sizeof entries);
    ASSERT_EQ(ZTJ_ScanNetwork(entries, &count), 0u);
    ASSERT_EQ(count, 20u);
    EXPECT_STREQ(entries[0].numericCode, "25000");
    EXPECT_STREQ(entries[0].shortName, "Operator0");
    EXPECT_EQ(entries[0].index, 0u);
    EXPECT_EQ(entries[0].status, 0u);
    EXPECT_EQ(entries[0].accessTechnology, 2u);
    EXPECT_STREQ(entries[19].numericCode, "25019");
    EXPECT_EQ(entries[19].status, 3u);
    EXPECT_EQ(entries[19].accessTechnology, 7u);
    // The long name is the caller's.
    EXPECT_EQ(static_cast<unsigned char>(entries[0].longName[0]), 0x55);
}

TEST_F(FormNetworkTest, AScanThatNeverEndsIsBoundedAndTheOnlyOne)
{
    if (!EnterModemHost({R"({"scanAnswers": false})"}))
        return;
    ASSERT_EQ(OpenAndStart(), 0u);
    ASSERT_EQ(ZTJ_InitNetWorkService(), 0u);
    auto scan = [] {
        ZtNetworkEntry entries[4];
        unsigned int count = 4;
        ZtResult const result = ZTJ_ScanNetwork(entries, &count);
        return std::make_pair(result, count);
    };
    // The limit's 180 kit seconds pass in 1.8 s.
    DongleKit::KitClock::SetSpeedUp(100);
    std::future<std::pair<ZtResult, unsigned int>> first = std::async(std::launch::async, scan);
    ASSERT_TRUE(modem_->WaitForLine("request POST /goform/goform_set_cmd_process goformId=SCAN_NETWORK"));
    // A second scan or registration while one waits: 1 at once.
    EXPECT_EQ(scan().first, 1u);
    EXPECT_EQ(ZTJ_SetNetworkRegistrationMode(1, "25099", 0, 7), 1u);
    // The waiting scan gives up at the limit: 1 with no entries.
    std::pair<ZtResult, unsigned int> const result = first.get();
    EXPECT_EQ(result.first, 1u);
    EXPECT_EQ(result.second, 0u);
}

TEST_F(FormNetworkTest, UninitialisingReleasesAWaitingScan)
{
    if (!EnterModemHost({R"({"scanAnswers": false})"}))
        return;
    ASSERT_EQ(OpenAndStart(), 0u);
    ASSERT_EQ(ZTJ_InitNetWorkService(), 0u);
    std::future<ZtResult> scan = std::async(std::launch::async, [] {
        ZtNetworkEntry entries[4];
        unsigned int count = 4;
        return ZTJ_ScanNetwork(entries, &count);
    });
    ASSERT_TRUE(modem_->WaitForLine("request POST /goform/goform_set_cmd_process goformId=SCAN_NETWORK"));
    EXPECT_EQ(ZTJ_UninitNetWorkService(), 0u);
    EXPECT_EQ(scan.get(), 1u);
    EXPECT_EQ(ZTJ_UninitNetWorkService(), 33u);
}

TEST_F(FormNetworkTest, RegistrationWaitsForTheModemsResult)
{
    if (!EnterModemHost())
        return;
    ASSERT_EQ(OpenAndStart(), 0u);
    ASSERT_EQ(ZTJ_InitNetWorkService(), 0u);
    EXPECT_EQ(ZTJ_SetNetworkRegistrationMode(1, "25099", 0, 7), 0u);
    EXPECT_EQ(ZTJ_SetNetworkRegistrationMode(1, "26201", 0, 7), 1u);
    EXPECT_EQ(ZTJ_SetNetworkRegistrationMode(0, "", 0, 0), 0u);
    EXPECT_EQ(ZTJ_SetNetworkRegistrationMode(2, "25099", 0, 7), 1u);
    QStringList const commands = Commands();
    ASSERT_EQ(commands.size(), 3);
    EXPECT_EQ(commands[0], "goformId=SET_NETWORK&NetworkNumber=25099&Rat=7");
    EXPECT_EQ(commands[2], "goformId=SET_BEARER_PREFERENCE&BearerPreference=NETWORK_auto");

    // A result the modem never reports: 1 after the 65th check.
    ChangeModem(R"({"registerResult": "none"})");
    auto checks = [this] { return Bodies("/goform/goform_get_cmd_process").filter("cmd=m_netselect_result").size(); };
    int const before = checks();
    // The 65 one-second checks pass in 3.3 s, well inside the wait's limit of 180 kit seconds
    // even when a loaded machine makes every read slow.
    DongleKit::KitClock::SetSpeedUp(20);
    EXPECT_EQ(ZTJ_SetNetworkRegistrationMode(1, "25099", 0, 7), 1u);
    EXPECT_TRUE(WaitForKitLogLine("no registration result after 65 checks"));
    // One read per check at most.
    EXPECT_LE(checks() - before, 65);
}

} // namespace
} // namespace Testing
} // namespace Zorv
