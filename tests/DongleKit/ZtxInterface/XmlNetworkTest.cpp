// The XML variant's network service against the fake modem.
#include "tests/DongleKit/ZtxInterface/XmlVariantFixture.h"

#include <QRegularExpression>
#include <cstring>
#include <thread>

using namespace DongleKit;
using Zorv::Testing::XmlVariantTest;

namespace {

// Checks what the kit reports about the serving network, and how it scans for networks, registers
// on one and stores a preference. ZTS_InitNetWorkService refreshes a cache once on the caller's
// thread, and a refresh thread then keeps it up to date; ReadServingNetwork takes one snapshot of
// it. A test that changes the modem under a running service must therefore wait with WaitUntil,
// while one that changes it before initialising can read at once. The fields start at 99 and 999,
// so a value the call did not write stands out.
struct ServingNetwork
{
    ZtResult result = 0;
    unsigned long registration = 99, cs = 99, ps = 99, ran = 99, roaming = 99, roamType = 99;
    // Both codes keep their 999 as long as no refresh has succeeded: the call then leaves them
    // alone.
    unsigned short mcc = 999, mnc = 999;
    char name[32] = {};
    char operatorName[32] = {};
};

// The sizes passed are one less than the arrays, which start zeroed, so the last character stays a
// terminator even when a name fills the room.
ServingNetwork ReadServingNetwork()
{
    ServingNetwork network;
    network.result = ZTS_GetServingNetwork(&network.registration, &network.cs, &network.ps, &network.ran,
                                           &network.roaming, &network.mcc, &network.mnc, sizeof network.name - 1,
                                           network.name, sizeof network.operatorName - 1, network.operatorName,
                                           &network.roamType);
    return network;
}

// The networks a scan finds: the current one, a forbidden 2G one and an available one.
char const* const kThreeNetworks =
    R"({"networks": [{"id": 1, "plmn": "25099", "short": "Velanta", "full": "Velanta Mobile", "type": "G3", )"
    R"("state": "Registered"}, {"id": 2, "plmn": "25001", "short": "North", "full": "North Telecom", "type": "G2", )"
    R"("state": "Forbidden"}, {"id": 3, "plmn": "25002", "short": "East", "full": "East Mobile", "type": "G4", )"
    R"("state": "Available"}]})";

TEST_F(XmlVariantTest, RefreshesChooseBearerTextRadioInterfaceAndRegistration)
{
    StartModem();
    ASSERT_EQ(OpenAndStart(), 0u);
    struct Case
    {
        char const* modem;
        char const* name;
        // Read through ZTS_GetSignalStrength. It is coarser than the name: HSPA and HSPA+ both
        // give 7.
        unsigned long radio;
        // A bearer the kit does not know gives 4 even though the modem says Registered, so the
        // state alone does not decide this value.
        unsigned long registration;
        // Expected for both cs and ps; 1 must also make ZTS_IsNetServiceReady true.
        unsigned long domains;
    } const cases[] = {
        {R"({"state": "Registered", "bearer": "HSPA"})", "HSPA", 7, 1, 1},
        {R"({"state": "Registering", "bearer": "HSPA"})", "Limited Service", 1, 0, 0},
        {R"({"state": "Forbidden", "bearer": "GSM"})", "Limited Service", 1, 0, 0},
        {R"({"state": "Registered", "bearer": "GPRS"})", "GPRS", 5, 1, 1},
        {R"({"state": "Registered", "bearer": "EDGE"})", "EDGE", 6, 1, 1},
        {R"({"state": "Registered", "bearer": "EVDO Rev.A"})", "EVDO Rev.A", 3, 1, 1},
        {R"({"state": "Registered", "bearer": "HSPA+"})", "HSPA+", 7, 1, 1},
        {R"({"state": "Registered", "bearer": "TD_SCDMA"})", "UNKNOW", 8, 4, 0},
        {R"({"state": "Registered", "bearer": "EVDO Rev.B"})", "UNKNOW", 8, 4, 0},
        {R"({"state": "Registered", "bearer": "LTE"})", "Limited Service", 1, 0, 0},
    };
    // Each case gets its own pair of Init and Uninit, as a second Init on a running service is
    // refused and would not refresh.
    for (Case const& c : cases)
    {
        // The change has to come before Init, whose refresh then picks it up without any waiting.
        ChangeModem(c.modem);
        // Initialising refreshes once on the caller's thread.
        ASSERT_EQ(ZTS_InitNetWorkService(), 0u);
        ServingNetwork const network = ReadServingNetwork();
        EXPECT_EQ(network.result, 0u);
        EXPECT_STREQ(network.name, c.name) << c.modem;
        EXPECT_EQ(network.registration, c.registration) << c.modem;
        EXPECT_EQ(network.cs, c.domains) << c.modem;
        EXPECT_EQ(network.ps, c.domains) << c.modem;
        EXPECT_EQ(network.ran, 2u);
        EXPECT_EQ(network.roamType, 0u);
        EXPECT_EQ(ZTS_IsNetServiceReady(), c.domains == 1) << c.modem;
        // The start values are the opposite of what is expected, so the 0 in second proves that
        // the call wrote it.
        signed char signal = 0, second = 1;
        unsigned long radio = 0;
        EXPECT_EQ(ZTS_GetSignalStrength(&signal, &second, &radio), 0u);
        EXPECT_EQ(radio, c.radio) << c.modem;
        EXPECT_EQ(signal, 20);
        EXPECT_EQ(second, 0);
        ASSERT_EQ(ZTS_UninitNetWorkService(), 0u);
    }
}

TEST_F(XmlVariantTest, NetworkCacheHoldsOperatorCellAndRoamingAndStaysWhenARefreshFails)
{
    StartModem({R"({"roaming": true})"});
    // The service needs a started device; a modem that merely listens is not enough.
    EXPECT_EQ(ZTS_InitNetWorkService(), static_cast<ZtResult>(UNI_ERROR_DEVICE_NOT_ONLINE));
    ASSERT_EQ(OpenAndStart(), 0u);
    // The first refresh fails: nothing is known yet.
    ChangeModem(R"({"errors": {"Select": 7}})");
    // Init succeeds although its refresh failed: the service runs with an empty cache.
    ASSERT_EQ(ZTS_InitNetWorkService(), 0u);
    EXPECT_EQ(ZTS_InitNetWorkService(), static_cast<ZtResult>(UNI_ERROR_INITIALIZED));
    ServingNetwork before = ReadServingNetwork();
    EXPECT_EQ(before.registration, 0u);
    // Roaming has three values here: 2 while nothing is known, 0 when the modem says true and 1
    // when it says false. The sense is inverted, which is easy to trip over.
    EXPECT_EQ(before.roaming, 2u);
    EXPECT_STREQ(before.name, "");
    EXPECT_EQ(before.mcc, 999);
    EXPECT_EQ(before.mnc, 999);
    // Stopping the service lets the next Init refresh on this thread, so the values below can be
    // read at once.
    ASSERT_EQ(ZTS_UninitNetWorkService(), 0u);

    ChangeModem(R"({"errors": {}})");
    ASSERT_EQ(ZTS_InitNetWorkService(), 0u);
    ServingNetwork const network = ReadServingNetwork();
    EXPECT_EQ(network.mcc, 250);
    EXPECT_EQ(network.mnc, 99);
    EXPECT_EQ(network.roaming, 0u);
    EXPECT_STREQ(network.operatorName, "Velanta");
    unsigned short mcc = 0, mnc = 0;
    char name[4] = {};
    // The size leaves out the terminator: 3 characters of "Velanta" fit the array of 4.
    EXPECT_EQ(ZTS_GetHomeNetwork(&mcc, &mnc, 3, name), 0u);
    EXPECT_STREQ(name, "Vel");
    ZtRegistrationRecord record;
    // Filled with a non-zero byte, the record shows whether the call writes the terminators and
    // the zero field itself.
    std::memset(&record, 0x55, sizeof record);
    EXPECT_EQ(ZTS_GetCregMode(&record), 0u);
    EXPECT_STREQ(record.locationAreaCode, "1A2B");
    EXPECT_STREQ(record.cellIdentity, "0C3D4E");
    EXPECT_EQ(record.zero[0], 0);

    // The refresh thread follows the modem; a failed refresh keeps the picture.
    ChangeModem(R"({"roaming": false})");
    EXPECT_TRUE(modem_->WaitUntil([] { return ReadServingNetwork().roaming == 1u; }));
    // Both changes come in one step, so each wrong outcome shows: a wiped cache would give 2, a
    // refresh taken in spite of the error 0, and the kept one gives 1.
    ChangeModem(R"({"errors": {"Select": 7}, "roaming": true})");
    SyncJournal();
    int const selects = CountRequests("<CurrentNetwork><Request><Select>");
    // Two more requests are awaited because the first may still be in progress when it is counted;
    // by the second, one failed refresh is over.
    EXPECT_TRUE(modem_->WaitUntil([&] { return CountRequests("<CurrentNetwork><Request><Select>") >= selects + 2; }));
    EXPECT_EQ(ReadServingNetwork().roaming, 1u);
    EXPECT_EQ(ReadServingNetwork().mcc, 250);
}

TEST_F(XmlVariantTest, ScanFillsAtMostTheRoomAndSkipsRefreshesWhileItRuns)
{
    // The delay keeps the search running long enough for the watcher to catch it.
    StartModem({kThreeNetworks, R"({"delayMs": 500})"});
    ASSERT_EQ(OpenAndStart(), 0u);
    ZtNetworkEntry entries[4];
    unsigned int count = 4;
    EXPECT_EQ(ZTS_ScanNetwork(entries, &count), static_cast<ZtResult>(UNI_ERROR_NOT_INITIALIZED));
    ASSERT_EQ(ZTS_InitNetWorkService(), 0u);

    // Meanwhile another thread sees the search.
    std::atomic<bool> sawSearching{false};
    std::atomic<bool> scanning{true};
    std::thread watcher([&] {
        while (scanning && !sawSearching)
            sawSearching = ReadServingNetwork().registration == 2u;
    });
    count = 2;
    // EXPECT and not ASSERT: leaving the test here would destroy a thread that is still joinable,
    // which ends the process.
    EXPECT_EQ(ZTS_ScanNetwork(entries, &count), 0u);
    // Cleared before the join, or a watcher that never saw the search would loop forever.
    scanning = false;
    watcher.join();
    EXPECT_TRUE(sawSearching.load());
    // The count goes in as the room and comes out as the number of entries filled: 2 of the 3
    // networks.
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(entries[0].index, 1u);
    EXPECT_STREQ(entries[0].numericCode, "25099");
    EXPECT_STREQ(entries[0].shortName, "Velanta");
    EXPECT_STREQ(entries[0].longName, "Velanta Mobile");
    // G3 and G4 both map to 2 and G2 to 0. The status is 1 for Available, 2 for Registered and 3
    // for Forbidden.
    EXPECT_EQ(entries[0].accessTechnology, 2u);
    EXPECT_EQ(entries[0].status, 2u);
    EXPECT_EQ(entries[1].accessTechnology, 0u);
    EXPECT_EQ(entries[1].status, 3u);
    SyncJournal();
    QStringList const requests = modem_->GetLines("request POST");
    // With a regular expression, indexOf wants the whole line to match, hence the ".*" at both
    // ends.
    int const search = requests.indexOf(QRegularExpression(".*SearchAvailableNetworks.*"));
    int const listing = requests.indexOf(QRegularExpression(".*<Networks><Request><Select>.*"));
    ASSERT_GE(search, 0);
    ASSERT_GT(listing, search);
    // One refresh may have begun before the search; the search lasts two refresh periods.
    EXPECT_LE(requests.mid(search, listing - search).filter("<CurrentNetwork>").size(), 1);

    // The call before overwrote the count with 2, so the room has to be set again.
    count = 4;
    EXPECT_EQ(ZTS_ScanNetwork(entries, &count), 0u);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(entries[2].status, 1u);
    EXPECT_EQ(entries[2].accessTechnology, 2u);
    // A failed search is a failure with nothing found.
    ChangeModem(R"({"errors": {"SearchAvailableNetworks": 3}})");
    count = 4;
    EXPECT_EQ(ZTS_ScanNetwork(entries, &count), static_cast<ZtResult>(UNI_ERROR_FALSE));
    EXPECT_EQ(count, 0u);
}

TEST_F(XmlVariantTest, ManualRegistrationSelectsTheMatchingNetworkOnly)
{
    StartModem({kThreeNetworks});
    ASSERT_EQ(OpenAndStart(), 0u);
    ASSERT_EQ(ZTS_InitNetWorkService(), 0u);
    // The caller's status is only traced.
    EXPECT_EQ(ZTS_SetNetworkRegistrationMode(1, "25001", 77, 0), 0u);
    // The cache follows the modem through the refresh thread: 25001 splits into 250 and 01, which
    // reads as 1.
    EXPECT_TRUE(modem_->WaitUntil([] { return ReadServingNetwork().mcc == 250 && ReadServingNetwork().mnc == 1; }));
    // The right code with another access technology matches nothing: nothing is selected.
    EXPECT_EQ(ZTS_SetNetworkRegistrationMode(1, "25002", 1, 0), static_cast<ZtResult>(UNI_ERROR_FALSE));
    // Here the technology fits network 25002 and only the code is short: a prefix is no match.
    EXPECT_EQ(ZTS_SetNetworkRegistrationMode(1, "2500", 1, 2), static_cast<ZtResult>(UNI_ERROR_FALSE));
    SyncJournal();
    QStringList const updates = modem_->GetLines("request POST").filter("<CurrentNetwork><Request><Update>");
    // Three manual calls, one update: the two without a match sent nothing. The check also guards
    // the index below.
    ASSERT_EQ(updates.size(), 1);
    // The modem is given the id from its own list, not the numeric code.
    EXPECT_TRUE(updates[0].contains("<Network id=\"2\">"));

    // Automatic registration and the preference go through the device's radio technology.
    EXPECT_EQ(ZTS_SetNetworkRegistrationMode(0, nullptr, 0, 0), 0u);
    unsigned long preference = 0;
    EXPECT_EQ(ZTS_GetNetworkPreference(&preference), 0u);
    EXPECT_EQ(preference, 2u);
    EXPECT_EQ(ZTS_SetNetworkPreference(4), 0u);
    EXPECT_EQ(ZTS_GetNetworkPreference(&preference), 0u);
    EXPECT_EQ(preference, 4u);
    ChangeModem(R"({"errors": {"Update": 9}})");
    // A refused change must not be remembered: the preference still reads 4, the last one
    // accepted.
    EXPECT_EQ(ZTS_SetNetworkPreference(3), static_cast<ZtResult>(UNI_ERROR_FALSE));
    EXPECT_EQ(ZTS_GetNetworkPreference(&preference), 0u);
    EXPECT_EQ(preference, 4u);
}

} // namespace
