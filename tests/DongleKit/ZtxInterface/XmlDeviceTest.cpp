// The XML variant's device life cycle, identity, SIM and PIN against the fake modem.
#include "tests/DongleKit/ZtxInterface/XmlVariantFixture.h"

#include <cstring>

using namespace DongleKit;
using Zorv::Testing::XmlVariantTest;

namespace {

// Checks how the kit attaches, opens and starts the device, reads identities and handles PINs,
// with a fake modem answering over HTTP. A test starts the modem with StartModem, changes it with
// ChangeModem and compares results, output buffers and the state level with what the modem was
// told. Modem steps merge: a PIN given at the start stays valid until a call changes it. Requests
// are counted in the modem's journal, after SyncJournal has brought it up to date. The kit keeps
// its state between calls, so the fixture's TearDown closes, detaches and forgets it.
constexpr unsigned long kUntouched = 99;

TEST_F(XmlVariantTest, LifeCycleRefusesCallsOutOfOrderAndKeepsTheFirstName)
{
    StartModem();
    unsigned long mode = kUntouched;
    // Asked before attaching, yet the answer is "not supported" and not "not attached"; the output
    // keeps its 99.
    EXPECT_EQ(ZTS_GetNetworkSelectionMode(&mode), static_cast<ZtResult>(UNI_ERROR_NOT_SUPPORTED));
    EXPECT_EQ(mode, kUntouched);
    EXPECT_EQ(ZTS_SdkDetach(), static_cast<ZtResult>(UNI_ERROR_NOT_ATTACHED));
    EXPECT_EQ(ZTS_OpenDevice("RNDIS"), static_cast<ZtResult>(UNI_ERROR_NOT_ATTACHED));
    EXPECT_EQ(ZTS_SdkAttach(), 0u);
    EXPECT_EQ(ZTS_SdkAttach(), static_cast<ZtResult>(UNI_ERROR_SDK_ATTAACHED));
    EXPECT_EQ(ZTS_OpenDevice(nullptr), static_cast<ZtResult>(UNI_ERROR_INVALID_PARAMETER));
    // The longest name taken has 255 characters: 256 is refused and the level stays at kAttached,
    // while 255 opens the device below.
    EXPECT_EQ(ZTS_OpenDevice(std::string(256, 'n').c_str()), static_cast<ZtResult>(UNI_ERROR_INVALID_PARAMETER));
    EXPECT_EQ(GetStateLevel(), kAttached);
    EXPECT_EQ(ZTS_StartDevice(), static_cast<ZtResult>(UNI_ERROR_DEVICE_NOT_OPENED));
    EXPECT_EQ(ZTS_OpenDevice(std::string(255, 'n').c_str()), 0u);
    EXPECT_EQ(ZTS_CloseDevice(), 0u);
    EXPECT_EQ(ZTS_OpenDevice("RNDIS"), 0u);
    // A refused second open must not replace the name: the reads below still give RNDIS.
    EXPECT_EQ(ZTS_OpenDevice("Other"), static_cast<ZtResult>(UNI_ERROR_DEVICE_OPENED));
    char name[8] = {};
    // The size counts characters without the terminator: 3 gives RND, and a size beyond the name's
    // length gives the whole name.
    EXPECT_EQ(ZTS_GetCurrentDevice(3, name), 0u);
    EXPECT_STREQ(name, "RND");
    EXPECT_EQ(ZTS_GetCurrentDevice(255, name), 0u);
    EXPECT_STREQ(name, "RNDIS");
    EXPECT_EQ(ZTS_GetCurrentDevice(5, nullptr), static_cast<ZtResult>(UNI_ERROR_INVALID_PARAMETER));
    // The steps are undone in reverse order: an open device blocks the detach and stays open, so
    // the close that follows still succeeds.
    EXPECT_EQ(ZTS_SdkDetach(), static_cast<ZtResult>(UNI_ERROR_DEVICE_NOT_CLOSED));
    EXPECT_EQ(ZTS_CloseDevice(), 0u);
    EXPECT_EQ(GetStateLevel(), kAttached);
    EXPECT_EQ(ZTS_CloseDevice(), static_cast<ZtResult>(UNI_ERROR_DEVICE_NOT_OPENED));
    char version[16] = {};
    EXPECT_EQ(ZTS_GetSDKVersion(3, version), 0u);
    EXPECT_STREQ(version, "3.0");
    EXPECT_EQ(ZTS_GetSDKVersion(sizeof version - 1, version), 0u);
    EXPECT_STREQ(version, "3.0.0.5");
    EXPECT_EQ(ZTS_SdkDetach(), 0u);
    EXPECT_EQ(GetStateLevel(), kNotAttached);
}

TEST_F(XmlVariantTest, StartDeviceTurnsTheRadioOnAndMapsTheSimStatus)
{
    StartModem();
    struct Case
    {
        // A step changes only the keys it names, so the last three cases run with the protection
        // that the third one switched on. Moving rows changes what they test.
        char const* modem;
        ZtResult result;
        // With the radio on and the SIM not usable the device counts as online, although the start
        // itself returns an error.
        int level;
    } const cases[] = {
        {R"({"sim": "Accessable", "protection": true})", UNI_ERROR_SUCCESS, kPinReady},
        // Protection off counts as ready whatever the SIM's state.
        {R"({"sim": "Unknown", "protection": false})", UNI_ERROR_SUCCESS, kPinReady},
        {R"({"sim": "Unknown", "protection": true})", UNI_ERROR_SIM_UNKNOWN, kDeviceOnline},
        {R"({"sim": "PinRequired"})", UNI_ERROR_SIM_PIN_REQUIRED, kDeviceOnline},
        {R"({"sim": "PukRequired"})", UNI_ERROR_SIM_PUK_REQUIRED, kDeviceOnline},
        {R"({"sim": "NoSim"})", UNI_ERROR_SIM_NOT_INSERTED, kDeviceOnline},
    };
    for (Case const& c : cases)
    {
        ChangeModem(c.modem);
        EXPECT_EQ(OpenAndStart(), c.result) << c.modem;
        EXPECT_EQ(GetStateLevel(), c.level) << c.modem;
        // Attaching or opening twice is an error, so each pass must undo both before the next
        // OpenAndStart.
        EXPECT_EQ(ZTS_CloseDevice(), 0u);
        EXPECT_EQ(ZTS_SdkDetach(), 0u);
    }
    SyncJournal();
    EXPECT_EQ(CountRequests("<Device><Request><Update><Radio>Enabled</Radio>"), 6);
    EXPECT_EQ(CountRequests("<SIM><Request><Select>"), 6);

    // A refused power request is the answer: the SIM is not asked.
    ChangeModem(R"({"errors": {"Update": 5}})");
    // The modem's error number is not passed on: 5 becomes the general failure. The level stays at
    // kDeviceOpened, and the SIM queries stay at the 6 of the loop.
    EXPECT_EQ(OpenAndStart(), static_cast<ZtResult>(UNI_ERROR_FALSE));
    EXPECT_EQ(GetStateLevel(), kDeviceOpened);
    SyncJournal();
    EXPECT_EQ(CountRequests("<SIM><Request><Select>"), 6);
}

TEST_F(XmlVariantTest, IdentitiesAndTriesComeFromTheModemAndBadRepliesFailCleanly)
{
    // The tries differ from the 3 and 10 that a modem started without them reports in the PIN
    // test, so values that ignore the modem cannot pass.
    StartModem({R"({"sim": "PinRequired", "pinTries": 2, "pukTries": 9})"});
    char text[64] = {};
    EXPECT_EQ(ZTS_GetIMEI(sizeof text - 1, text), static_cast<ZtResult>(UNI_ERROR_DEVICE_NOT_OPENED));
    EXPECT_EQ(OpenAndStart(), static_cast<ZtResult>(UNI_ERROR_SIM_PIN_REQUIRED));
    unsigned long status = kUntouched, pinTries = kUntouched, pukTries = kUntouched;
    EXPECT_EQ(ZTS_GetPINStatus(0, &status, &pinTries, &pukTries), 0u);
    EXPECT_EQ(status, 4u);
    EXPECT_EQ(pinTries, 2u);
    EXPECT_EQ(pukTries, 9u);
    EXPECT_EQ(ZTS_GetPINStatus(0, &status, nullptr, &pukTries), static_cast<ZtResult>(UNI_ERROR_INVALID_PARAMETER));
    // The IMSI has to wait for the PIN, while the IMEI below is readable with the SIM still
    // locked.
    EXPECT_EQ(ZTS_GetIMSI(sizeof text - 1, text), static_cast<ZtResult>(UNI_ERROR_SIM_NOT_READY));
    EXPECT_EQ(ZTS_GetIMEI(sizeof text - 1, text), 0u);
    EXPECT_STREQ(text, "351234567890123");
    // The buffer is reused, so it is cleared to keep the text of the call before out of the
    // comparison. "Velanta" fills the given 7 characters exactly.
    std::memset(text, 0, sizeof text);
    EXPECT_EQ(ZTS_GetManufacturer(7, text), 0u);
    EXPECT_STREQ(text, "Velanta");
    std::memset(text, 0, sizeof text);
    EXPECT_EQ(ZTS_GetModelID(sizeof text - 1, text), 0u);
    EXPECT_STREQ(text, "VX-100");
    // This call succeeds without writing anything: the marks put in beforehand must survive it.
    std::memset(text, '#', 4);
    text[4] = 0;
    EXPECT_EQ(ZTS_GetProductType(sizeof text - 1, text), 0u);
    EXPECT_STREQ(text, "####");
    EXPECT_EQ(ZTS_SetLockCode("12345678"), static_cast<ZtResult>(UNI_ERROR_NOT_SUPPORTED));
    int lockTries = -1;
    // A null pointer is accepted here, unlike in ZTS_GetPINStatus. The 5 is neither of the modem's
    // two counts, 2 and 9.
    EXPECT_EQ(ZTS_GetLockLefttimes(nullptr), 0u);
    EXPECT_EQ(ZTS_GetLockLefttimes(&lockTries), 0u);
    EXPECT_EQ(lockTries, 5);

    ChangeModem(R"({"sim": "Accessable"})");
    // The SIM became accessible without a new start; after this query the level has moved from
    // kDeviceOnline to kPinReady.
    EXPECT_EQ(ZTS_GetPINStatus(0, &status, &pinTries, &pukTries), 0u);
    EXPECT_EQ(GetStateLevel(), kPinReady);
    std::memset(text, 0, sizeof text);
    EXPECT_EQ(ZTS_GetICCID(sizeof text - 1, text), 0u);
    EXPECT_STREQ(text, "8970199123456789012");

    // Another root name is still the modem's reply; without "ErrorCode", cut or garbage it is not.
    ChangeModem(R"({"root": "Reply"})");
    std::memset(text, 0, sizeof text);
    EXPECT_EQ(ZTS_GetIMSI(sizeof text - 1, text), 0u);
    EXPECT_STREQ(text, "250991234567890");
    ChangeModem(R"({"root": "RovezOvudo", "omitErrorCode": true})");
    EXPECT_EQ(ZTS_GetIMSI(sizeof text - 1, text), static_cast<ZtResult>(UNI_ERROR_FALSE));
    ChangeModem(R"({"omitErrorCode": false})");
    // The polling thread shares the path: each fault lasts until it is cleared.
    int cleared = 0;
    for (char const* fault : {"garbage", "drop", "empty"})
    {
        modem_->Send(QString(R"({"path": "/api/client/post", "fault": "%1", "always": true})").arg(fault));
        // The journal line shows that the fault is in force. A call made earlier could still get a
        // good reply.
        ASSERT_EQ(modem_->WaitForLines(QString("# fault ") + fault, 1).size(), 1);
        EXPECT_EQ(ZTS_GetIMSI(sizeof text - 1, text), static_cast<ZtResult>(UNI_ERROR_FALSE)) << fault;
        modem_->Send(R"({"path": "/api/client/post", "clear": true})");
        // The journal keeps the earlier lines, so the number to wait for grows with each round: 1,
        // 2, 3.
        ++cleared;
        ASSERT_EQ(modem_->WaitForLines("# clear", cleared).size(), cleared);
    }
    EXPECT_EQ(ZTS_GetIMSI(sizeof text - 1, text), 0u);
    // One failure from the missing error code and three from the faults make 4. The first refusal,
    // with the SIM not ready, has another result and is not counted.
    EXPECT_EQ(KitLogLines().filter("FUN:ZTS_GetIMSI Result:1,UNI_ERROR_FALSE").size(), 4);
    // Identities are personal: the trace shows none of them.
    EXPECT_TRUE(KitLogLines().filter("250991234567890").isEmpty());
}

TEST_F(XmlVariantTest, PinOperationsWaitForTheirOutcomeAndWriteTheTries)
{
    StartModem({R"({"sim": "PinRequired", "pin": "1234", "puk": "87654321"})"});
    EXPECT_EQ(OpenAndStart(), static_cast<ZtResult>(UNI_ERROR_SIM_PIN_REQUIRED));
    unsigned long pinTries = kUntouched, pukTries = kUntouched;
    // Malformed PINs and PUKs, and changes before the PIN, never reach the modem.
    for (char const* pin : {"", "123", "123456789", "12a4", "12 4"})
        EXPECT_EQ(ZTS_VerifyPIN(0, pin, &pinTries, &pukTries), static_cast<ZtResult>(UNI_ERROR_INVALID_PARAMETER))
            << pin;
    EXPECT_EQ(ZTS_VerifyPIN(0, nullptr, &pinTries, &pukTries), static_cast<ZtResult>(UNI_ERROR_INVALID_PARAMETER));
    // The new PIN is well formed, as the modem takes 1234 below, so it is the four-digit PUK that
    // is refused.
    EXPECT_EQ(ZTS_UnblockPIN(0, "1234", "1234", &pinTries, &pukTries),
              static_cast<ZtResult>(UNI_ERROR_INVALID_PARAMETER));
    EXPECT_EQ(ZTS_ChangePIN(0, "1234", "5678", &pinTries, &pukTries), static_cast<ZtResult>(UNI_ERROR_SIM_NOT_READY));
    SyncJournal();
    // The text is left open at its end to match any operation whose name begins with Enter,
    // EnterPIN included.
    EXPECT_EQ(CountRequests("<SIM><Request><Enter"), 0);
    EXPECT_EQ(CountRequests("<SIM><Request><ChangePIN>"), 0);

    // A wrong PIN fails at the first check after the modem reports it; the tries stay unwritten.
    EXPECT_EQ(ZTS_VerifyPIN(0, "0000", &pinTries, &pukTries), static_cast<ZtResult>(UNI_ERROR_FALSE));
    EXPECT_EQ(pinTries, kUntouched);
    EXPECT_EQ(GetStateLevel(), kDeviceOnline);
    EXPECT_EQ(ZTS_VerifyPIN(0, "1234", &pinTries, &pukTries), 0u);
    EXPECT_EQ(pinTries, 3u);
    EXPECT_EQ(pukTries, 10u);
    EXPECT_EQ(GetStateLevel(), kPinReady);

    // The order matters: from here on the PIN is 5678, and the protection call below must give the
    // new one.
    EXPECT_EQ(ZTS_ChangePIN(0, "1234", "5678", &pinTries, &pukTries), 0u);
    EXPECT_EQ(ZTS_SetPINProtection("SC", 1, "5678", 0, 0, &pinTries, &pukTries), 0u);
    unsigned long status = kUntouched;
    EXPECT_EQ(ZTS_GetPINStatus(0, &status, &pinTries, &pukTries), 0u);
    EXPECT_EQ(status, 1u);
    EXPECT_EQ(ZTS_SetPINProtection("SC", 0, "0000", 0, 0, &pinTries, &pukTries), static_cast<ZtResult>(UNI_ERROR_FALSE));

    // The PUK is still the one given at the start. With the tries set to 0, the 3 expected below
    // must have been read after the unblocking.
    ChangeModem(R"({"sim": "PukRequired", "pinTries": 0})");
    EXPECT_EQ(ZTS_UnblockPIN(0, "87654321", "4321", &pinTries, &pukTries), 0u);
    EXPECT_EQ(pinTries, 3u);
    EXPECT_EQ(GetStateLevel(), kPinReady);
    SyncJournal();
    // PINs and PUKs never reach the journal or the trace.
    EXPECT_TRUE(modem_->GetLines("request").filter("87654321").isEmpty());
    EXPECT_TRUE(KitLogLines().filter("87654321").isEmpty());
    EXPECT_TRUE(KitLogLines().filter("5678").isEmpty());
}

TEST_F(XmlVariantTest, APinWaitTakesOnlyNewsFetchedAfterTheRequestAndEndsWithoutOutcome)
{
    // Before any news record arrives a wait has nothing to read. Three full waits: a kit second is 33 ms.
    StartModem({R"({"sim": "PinRequired", "pin": "1234", "newsFails": true, "delayMs": 50})"}, 30);
    EXPECT_EQ(OpenAndStart(), static_cast<ZtResult>(UNI_ERROR_SIM_PIN_REQUIRED));
    unsigned long pinTries = kUntouched, pukTries = kUntouched;
    // The PIN is right, but the kit learns the outcome from the news alone, so without news the
    // call fails.
    EXPECT_EQ(ZTS_VerifyPIN(0, "1234", &pinTries, &pukTries), static_cast<ZtResult>(UNI_ERROR_FALSE));
    // The SIM is made to ask for its PIN again, so the next call repeats the same request with the
    // news working.
    ChangeModem(R"({"newsFails": false, "sim": "PinRequired"})");
    EXPECT_EQ(ZTS_VerifyPIN(0, "1234", &pinTries, &pukTries), 0u);

    // The last record holds that "Success"; no news arrives after the wrong PIN is accepted.
    ChangeModem(R"({"newsFails": true, "sim": "PinRequired"})");
    EXPECT_EQ(ZTS_VerifyPIN(0, "0000", &pinTries, &pukTries), static_cast<ZtResult>(UNI_ERROR_FALSE));

    // The modem never finishes: the wait ends after its 60 checks.
    ChangeModem(R"({"newsFails": false, "delayMs": 600000})");
    // The delay is ten minutes, far longer than the wait.
    EXPECT_EQ(ZTS_VerifyPIN(0, "1234", &pinTries, &pukTries), static_cast<ZtResult>(UNI_ERROR_FALSE));
    SyncJournal();
    // Four calls, four requests: a wait that sees no outcome does not send the PIN again, which
    // could use up tries.
    EXPECT_EQ(CountRequests("<SIM><Request><EnterPIN>"), 4);
}

} // namespace
