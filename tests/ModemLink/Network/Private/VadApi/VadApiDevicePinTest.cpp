// The kit-bound device's PIN, PUK, protection and unlock-code operations.
#include "tests/ModemLink/Network/Private/VadApi/VadApiFixture.h"

using namespace Zorv;
using namespace Zorv::Network;
using namespace Zorv::Testing;

namespace {

// The device asks for the PIN status again after an operation, and the fake does not change that
// status by itself. A test therefore sets kit.pinStatus to the wanted outcome before the call: 1
// is ready with protection on, 2 protection off, 4 waiting for the PIN and 5 waiting for the PUK.
class VadApiPinTest : public VadApiFixture
{
public:
    // A modem waiting for its PIN.
    void StartLocked()
    {
        // Set before the start, because the first SIM check derives the device state from it.
        kit.pinStatus = 4;
        StartWithModem();
        ASSERT_EQ(device->GetDeviceState(), DEVICE_STATE_PasswordRequired);
    }
};

TEST_F(VadApiPinTest, OnAnUninitialisedDeviceNothingHappens)
{
    kit.Queue("ZT_SdkAttach", 2);
    Start();
    device->EnterPassword("1234");
    device->EnterCardUnlockCode("1234");
    EXPECT_EQ(kit.Calls(), QStringList{"ZT_SdkAttach"});
}

// The two sources of the tries get different numbers: ZT_VerifyPIN writes 2 and the status query
// after it 1. The statistics end at 1, so the later answer wins. The PIN itself must not appear in
// the log.
TEST_F(VadApiPinTest, AWrongPinStoresTheKitsTriesThenTheStatusQueryTakesOver)
{
    StartLocked();
    kit.Queue("ZT_VerifyPIN", UNI_ERROR_SETTING_CPIN_INCORRECT_PASS);
    kit.operationPinTries = 2;
    kit.pinTries = 1;
    device->EnterPassword("1111");
    EXPECT_EQ(TakeEvents(), QStringList{"enter 0"});
    EXPECT_EQ(kit.Calls().mid(0, 2), (QStringList{"ZT_VerifyPIN 1 1111", "ZT_GetPINStatus 1"}));
    EXPECT_EQ(Statistics().pinTriesRemained, 1);
    EXPECT_EQ(device->GetDeviceState(), DEVICE_STATE_PasswordRequired);
    EXPECT_FALSE(log.ReadAll().contains("1111"));
}

TEST_F(VadApiPinTest, TheRightPinLeadsToScanning)
{
    StartLocked();
    // The status now reads as unlocked, so the query after the entry moves the device on. The
    // completion event comes before the new state.
    kit.pinStatus = 1;
    device->EnterPassword("1234");
    EXPECT_EQ(TakeEvents(), (QStringList{"enter 1", "Scanning", "info"}));
    EXPECT_EQ(Statistics().passwordProtectionMode, PASSWORD_PROTECTION_MODE_On);
}

TEST_F(VadApiPinTest, ThePukUnblocksWithTheNewPin)
{
    kit.pinStatus = 5;
    StartWithModem();
    kit.pinStatus = 1;
    device->ResetPassword("12345678", "4321");
    EXPECT_EQ(TakeEvents(), (QStringList{"reset 1", "Scanning", "info"}));
    // The PUK goes first and the new PIN second; swapped, the attempt would use up one of the PUK
    // tries.
    EXPECT_EQ(kit.Calls()[0], "ZT_UnblockPIN 1 12345678 4321");
}

// A refused code costs no try on the SIM, yet the caller still gets exactly one completion event,
// with 0. The rows cover PINs of 3 and 9 characters, a PUK of 7, an unlock code of 17 and
// characters that are not digits.
TEST_F(VadApiPinTest, MalformedCodesNeverReachTheKit)
{
    StartLocked();
    struct Case
    {
        std::function<void()> call;
        char const* event;
    };
    Case const cases[] = {
        {[this] { device->EnterPassword(""); }, "enter 0"},
        {[this] { device->EnterPassword("123"); }, "enter 0"},
        {[this] { device->EnterPassword("123456789"); }, "enter 0"},
        {[this] { device->EnterPassword("12a4"); }, "enter 0"},
        {[this] { device->ResetPassword("1234567", "1234"); }, "reset 0"},
        {[this] { device->ResetPassword("12345678", "12"); }, "reset 0"},
        {[this] { device->ChangePassword("1234", "12\"4"); }, "change 0"},
        {[this] { device->EnablePassword("12\r\n"); }, "enable 0"},
        {[this] { device->DisablePassword("*123#"); }, "disable 0"},
        {[this] { device->EnterCardUnlockCode(""); }, "unlock 0"},
        {[this] { device->EnterCardUnlockCode("12345678901234567"); }, "unlock 0"},
        {[this] { device->EnterCardUnlockCode("1234-"); }, "unlock 0"},
    };
    for (Case const& c : cases)
    {
        c.call();
        EXPECT_EQ(TakeEvents(), QStringList{c.event});
    }
    EXPECT_TRUE(kit.Calls().isEmpty()) << qPrintable(kit.Calls().join(", "));
    QString const text = log.ReadAll();
    // One warning for each of the twelve rows, so a new row needs a new count. The warnings must
    // not quote the refused code.
    EXPECT_EQ(text.count("WARN  VadApiDevice: "), 12);
    EXPECT_FALSE(text.contains("12345678901234567"));
}

// ZT_ChangePIN itself succeeds here; the failing query after it is enough to report the change as
// failed.
TEST_F(VadApiPinTest, AChangeWhoseStatusQueryFailsCompletesWithFalse)
{
    kit.pinStatus = 1;
    StartWithModem();
    kit.Queue("ZT_GetPINStatus", 8);
    device->ChangePassword("1234", "4321");
    EXPECT_EQ(TakeEvents(), QStringList{"change 0"});
    EXPECT_TRUE(log.ReadAll().contains("ERROR VadApiDevice: ZT_GetPINStatus returned an error: 8"));
}

TEST_F(VadApiPinTest, AChangeAfterWhichThePukIsAskedForRunsTheSimCheck)
{
    kit.pinStatus = 1;
    StartWithModem();
    kit.Queue("ZT_ChangePIN", UNI_ERROR_SETTING_CPIN_INCORRECT_PASS);
    // The kit now asks for the PUK with no PIN tries left, so the failed change also has to move
    // the device to the reset state. The completion is raised first.
    kit.pinStatus = 5;
    kit.pinTries = 0;
    device->ChangePassword("1234", "4321");
    EXPECT_EQ(TakeEvents(), (QStringList{"change 0", "PasswordResetRequired"}));
    EXPECT_EQ(Statistics().pinTriesRemained, 0);
}

// The stored mode comes from the status query and not from the request: status 2 gives Off after
// the disabling, status 1 gives On after the enabling.
TEST_F(VadApiPinTest, SwitchingProtectionStoresTheModeTheSimReports)
{
    kit.pinStatus = 1;
    StartWithModem();
    kit.pinStatus = 2;
    device->DisablePassword("1234");
    EXPECT_EQ(TakeEvents(), QStringList{"disable 1"});
    EXPECT_EQ(kit.Calls()[0], "ZT_SetPINProtection SC 0 1234 7");
    EXPECT_EQ(Statistics().passwordProtectionMode, PASSWORD_PROTECTION_MODE_Off);
    kit.pinStatus = 1;
    device->EnablePassword("1234");
    EXPECT_EQ(TakeEvents(), QStringList{"enable 1"});
    EXPECT_EQ(Statistics().passwordProtectionMode, PASSWORD_PROTECTION_MODE_On);
}

// Here the state event precedes the completion, the reverse of a change. Status 4 does not tell
// whether the switch took effect, so the mode becomes Unknown although the kit accepted the call.
TEST_F(VadApiPinTest, ASwitchWhileTheSimAsksForThePinRunsTheSimCheckAndLeavesTheModeUnknown)
{
    kit.pinStatus = 1;
    StartWithModem();
    kit.pinStatus = 4;
    device->EnablePassword("1234");
    EXPECT_EQ(TakeEvents(), (QStringList{"PasswordRequired", "enable 1"}));
    EXPECT_EQ(Statistics().passwordProtectionMode, PASSWORD_PROTECTION_MODE_Unknown);
}

TEST_F(VadApiPinTest, TheUnlockCodeGoesToTheKitAndTheSimCheckFollows)
{
    kit.pinStatus = 1;
    kit.lockState = 4;
    StartWithModem();
    ASSERT_EQ(device->GetDeviceState(), DEVICE_STATE_CardUnlockCodeRequired);
    // Lifted before the code is entered, since the SIM check that follows reads the lock again and
    // would otherwise ask for the code once more.
    kit.lockState = 0;
    device->EnterCardUnlockCode("12345678");
    EXPECT_EQ(TakeEvents(), (QStringList{"unlock 1", "Scanning", "info"}));
    EXPECT_EQ(kit.Calls()[0], "ZT_SetLockCode 12345678");
}

} // namespace
