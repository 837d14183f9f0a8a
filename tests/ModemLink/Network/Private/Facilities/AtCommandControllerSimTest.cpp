/*
 * Checks how the controller derives its operation state from the SIM, the card lock and the counts
 * of tries left. The fake modem is given a SIM state or a fault, then Open asks for the PIN state
 * and either stops in a SIM state, goes on to the static data and Ready, or fails and stays
 * closed. Later polls repeat the SIM check, so a SIM inserted afterwards is noticed. Tries are
 * read by a query of each family's own, and -1 stands for a count that is not known.
 */
#include "tests/ModemLink/Network/Private/Facilities/AtCommandControllerFixture.h"
#include "tests/support/CaseName.h"

using namespace Zorv::Network;
using namespace Zorv::Network::Private::Facilities;
using namespace Zorv::Testing;

namespace {

// One answer to the SIM query and what the opening must make of it.
struct OpeningSimCase
{
    // The way AT+CPIN? fails, or null when the modem answers from its SIM state.
    char const* fault;
    char const* sim;
    bool opens;
    AT_DEVICE_OPERATION_STATE state;
    int cardUnlockTries;
};

// What the opening makes of the modem's answer to "AT+CPIN?".
TEST_F(AtControllerTest, SimCheckOnOpening)
{
    // Codes 10, 13 and 15 all give SimMissing, 14 gives SimBusy, and 11 and 12 ask for the PIN or
    // PUK just as the plain replies do. Another lock, such as "PH-NET PIN", counts as CardLocked
    // with 0 tries on this model. Only a plain error and an empty reply make the opening fail.
    OpeningSimCase const cases[] = {
        {"cme 10", "ready", true, AT_DEVICE_OPERATION_STATE_SimMissing, -1},
        {"cme 13", "ready", true, AT_DEVICE_OPERATION_STATE_SimMissing, -1},
        {"cme 15", "ready", true, AT_DEVICE_OPERATION_STATE_SimMissing, -1},
        {"cme 14", "ready", true, AT_DEVICE_OPERATION_STATE_SimBusy, -1},
        {"cme 11", "ready", true, AT_DEVICE_OPERATION_STATE_PinRequired, -1},
        {"cme 12", "ready", true, AT_DEVICE_OPERATION_STATE_PukRequired, -1},
        {"error", "ready", false, AT_DEVICE_OPERATION_STATE_Closed, -1},
        {"lower", "ready", true, AT_DEVICE_OPERATION_STATE_Ready, -1},
        {nullptr, "pin", true, AT_DEVICE_OPERATION_STATE_PinRequired, -1},
        {nullptr, "puk", true, AT_DEVICE_OPERATION_STATE_PukRequired, -1},
        {nullptr, "PH-NET PIN", true, AT_DEVICE_OPERATION_STATE_CardLocked, 0},
        {nullptr, "SIM PIN2", true, AT_DEVICE_OPERATION_STATE_CardLocked, 0},
        {nullptr, "", false, AT_DEVICE_OPERATION_STATE_Closed, -1},
    };
    for (OpeningSimCase const& c : cases)
    {
        SCOPED_TRACE(QString("%1 / %2").arg(c.fault).arg(c.sim).toStdString());
        ASSERT_TRUE(modem_.Do(QString("set sim %1").arg(c.sim)));
        // Faults outlast a closing, so the cases without one must clear what the earlier cases
        // left behind.
        ASSERT_TRUE(modem_.Do(c.fault == nullptr ? QString("clear-faults") : QString("fault AT+CPIN? %1").arg(c.fault)));
        EXPECT_EQ(Open(AT_DEVICE_MODEL_Unknown), c.opens);
        EXPECT_EQ(controller_->GetOperationState(), c.state);
        EXPECT_EQ(controller_->GetCardUnlockTries(), c.cardUnlockTries);
        if (c.state == AT_DEVICE_OPERATION_STATE_PinRequired)
        {
            // A SIM that asks for its PIN must have the protection on, so the mode is known
            // without a query.
            EXPECT_EQ(controller_->GetPinEnabled(), PASSWORD_PROTECTION_MODE_On);
        }
        // The SIM states stop before the static data.
        EXPECT_EQ(controller_->GetImsi().isEmpty(), c.state != AT_DEVICE_OPERATION_STATE_Ready);
        // The same controller runs through the whole table, so each case has to end with the
        // device closed.
        controller_->CloseDevice(true);
    }
    QString const log = log_.ReadAll();
    EXPECT_TRUE(log.contains("AtCommandController: Unknown CPIN failure: 100\n"));
    EXPECT_TRUE(log.contains("WARN  AtCommandController: Strange response for +CPIN: \n"));
    // One for each case that does not open: the plain error, logged as failure 100, and the empty
    // reply, logged as strange.
    EXPECT_EQ(log.count("WARN  AtCommandController: Could not determine SIM/PIN state"), 2);
}

TEST_F(AtControllerTest, NewlyInsertedSimIsPickedUpByThePoll)
{
    ASSERT_TRUE(modem_.Do("set sim absent"));
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Unknown));
    EXPECT_EQ(controller_->GetOperationState(), AT_DEVICE_OPERATION_STATE_SimMissing);
    // A missing SIM does not fail the opening: the device counts as initialised and polling goes
    // on, which the next step relies on.
    EXPECT_TRUE(controller_->IsInitialized());
    ASSERT_TRUE(modem_.Do("set sim ready"));
    ASSERT_TRUE(events_.Await("AtOperationStateChanged"));
    EXPECT_EQ(controller_->GetOperationState(), AT_DEVICE_OPERATION_STATE_Ready);
    // The static data skipped at the opening has to be read when the SIM turns up, or the ICCID
    // would still be empty.
    EXPECT_EQ(controller_->GetIccid(), QString("8970199120000012345"));
}

TEST_F(AtControllerTest, IccidFileStatusRefusedClosesTheModem)
{
    // The reply then holds just the two status values, 148 and 4, and no file data. The ICCID
    // belongs to the data that the opening requires, so the opening fails.
    ASSERT_TRUE(modem_.Do("set crsm.sw1 148"));
    ASSERT_TRUE(modem_.Do("set crsm.sw2 4"));
    EXPECT_FALSE(Open(AT_DEVICE_MODEL_Unknown));
    QString const log = log_.ReadAll();
    EXPECT_TRUE(log.contains("ERROR AtCommandController: Can't get ICCID, size: 2, response: 148; 4"));
    EXPECT_TRUE(log.contains("WARN  AtCommandController: Could not retrieve device static data"));
}

class HuaweiSimTest : public AtControllerTest
{
protected:
    HuaweiSimTest() : AtControllerTest("huawei") {}
};

TEST_F(HuaweiSimTest, CardLockAndTries)
{
    ASSERT_TRUE(modem_.Do("set cardlock.status 1"));
    ASSERT_TRUE(modem_.Do("set cardlock.tries 3"));
    ASSERT_TRUE(modem_.Do("set pin.tries 2"));
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Huawei));
    EXPECT_EQ(controller_->GetOperationState(), AT_DEVICE_OPERATION_STATE_CardLocked);
    EXPECT_EQ(controller_->GetCardUnlockTries(), 3);
    EXPECT_EQ(controller_->GetPinTries(), 2);
    // Not set by this test: 10 is the fake modem's own count, read along with the PIN tries.
    EXPECT_EQ(controller_->GetPukTries(), 10);
    controller_->CloseDevice(true);

    // A status that is not known fails the opening, while a locked card opens in the CardLocked
    // state.
    ASSERT_TRUE(modem_.Do("set cardlock.status 4"));
    EXPECT_FALSE(Open(AT_DEVICE_MODEL_Huawei));
    EXPECT_TRUE(log_.ReadAll().contains("WARN  AtCommandController: Unknown ^CARDLOCK status value: 4"));
}

TEST_F(HuaweiSimTest, UnlockCodeReachesReady)
{
    ASSERT_TRUE(modem_.Do("set cardlock.status 1"));
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Huawei));
    controller_->EnterCardUnlockCode("11111111");
    ASSERT_TRUE(events_.Await("EnterCardUnlockCodeCompleted(false)"));
    EXPECT_EQ(controller_->GetOperationState(), AT_DEVICE_OPERATION_STATE_CardLocked);
    // Read right after the answer, so the spent try must have been fetched before the event was
    // raised.
    EXPECT_EQ(controller_->GetCardUnlockTries(), 9);
    controller_->EnterCardUnlockCode("12345678");
    ASSERT_TRUE(events_.Await("EnterCardUnlockCodeCompleted(true)"));
    EXPECT_EQ(controller_->GetOperationState(), AT_DEVICE_OPERATION_STATE_Ready);
    // Once the lock is gone there is nothing to count, and the tries return to -1.
    EXPECT_EQ(controller_->GetCardUnlockTries(), -1);
}

struct FamilyTriesCase
{
    char const* family;
    AT_DEVICE_MODEL model;
    // A whole modem command, sent last, so it can change the PUK count or the lines of the tries
    // reply.
    char const* setting;
    bool opens;
    int pin;
    int puk;
};

void PrintTo(FamilyTriesCase const& c, std::ostream* out)
{
    *out << c.family << " " << c.setting;
}

class TriesTest : public testing::TestWithParam<FamilyTriesCase>
{
};

TEST_P(TriesTest, TriesPerFamily)
{
    FamilyTriesCase const& c = GetParam();
    // The time base is a shared default. It is shortened here for the fake modem and put back at
    // the end, so that later tests do not run with the short times.
    AtTimeBase::Default = AtTimeBase(50, 500);
    FakeModemProcess modem(c.family);
    ASSERT_TRUE(modem.IsReady());
    ASSERT_TRUE(modem.Do("set sim pin"));
    ASSERT_TRUE(modem.Do("set pin.tries 2"));
    ASSERT_TRUE(modem.Do(c.setting));
    // Declared after the modem, so it is destroyed first and does not outlive the port it uses.
    AtCommandController controller({});
    EXPECT_EQ(controller.OpenDevice(modem.GetPortPath(), c.model), c.opens);
    EXPECT_EQ(controller.GetPinTries(), c.pin);
    EXPECT_EQ(controller.GetPukTries(), c.puk);
    controller.Dispose();
    AtTimeBase::Default = AtTimeBase(500, 1000);
}

// The first three cases read both counts by their family's own query. A reply with only the "SIM
// PIN" line still gives 2 tries, while "SIM PIN2" alone must not be taken for it and fails the
// opening. Vad opens with both counts unknown.
INSTANTIATE_TEST_SUITE_P(
    Families, TriesTest,
    testing::Values(FamilyTriesCase{"huawei", AT_DEVICE_MODEL_Huawei, "set puk.tries 9", true, 2, 9},
                    FamilyTriesCase{"alcatel-onetouch", AT_DEVICE_MODEL_AlcatelOneTouch, "set puk.tries 10", true, 2, 10},
                    FamilyTriesCase{"pexa-zjtmarlo", AT_DEVICE_MODEL_ZjtMarlo, "set puk.tries 10", true, 2, 10},
                    // The PUK line left out: the PIN count still counts.
                    FamilyTriesCase{"pexa-zjtmarlo", AT_DEVICE_MODEL_ZjtMarlo, "set cpinr.codes SIM PIN", true, 2, -1},
                    FamilyTriesCase{"pexa-zjtmarlo", AT_DEVICE_MODEL_ZjtMarlo, "set cpinr.codes SIM PIN2", false, -1, -1},
                    FamilyTriesCase{"vad", AT_DEVICE_MODEL_Vad, "set puk.tries 10", true, -1, -1}));

struct FailedTriesCase
{
    std::string name;
    char const* family;
    AT_DEVICE_MODEL model;
    // The query for the tries that is made to fail; it is a different one for each family.
    char const* query;
};

class FailedTriesTest : public AtControllerTest, public testing::WithParamInterface<FailedTriesCase>
{
protected:
    FailedTriesTest() : AtControllerTest(GetParam().family) {}
};

// After a change of the PIN the tries are asked again: a query that fails
// leaves them unknown, not at the count from before.
TEST_P(FailedTriesTest, LeavesTheTriesUnknown)
{
    ASSERT_TRUE(Open(GetParam().model));
    ASSERT_EQ(controller_->GetOperationState(), AT_DEVICE_OPERATION_STATE_Ready);
    // Makes sure that a count was known before, so that the -1 below is a change and not a value
    // that was never read.
    ASSERT_EQ(controller_->GetPinTries(), 3);
    // Set only after the opening has read the counts, so it hits the query that follows the
    // change.
    ASSERT_TRUE(modem_.Do(QString("fault %1 error").arg(GetParam().query)));
    controller_->ChangePin("1234", "4321");
    // The change itself succeeded, so the answer is true even though the follow-up query fails.
    ASSERT_TRUE(events_.Await("ChangePinCompleted(true)"));
    EXPECT_EQ(controller_->GetPinTries(), -1);
    EXPECT_EQ(controller_->GetPukTries(), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Families, FailedTriesTest,
    testing::Values(FailedTriesCase{"Huawei", "huawei", AT_DEVICE_MODEL_Huawei, "AT^CPIN?"},
                    FailedTriesCase{"Alcatel", "alcatel-onetouch", AT_DEVICE_MODEL_AlcatelOneTouch, "AT+PNNM?"},
                    FailedTriesCase{"ZjtMarlo", "pexa-zjtmarlo", AT_DEVICE_MODEL_ZjtMarlo, "AT+CPINR"}),
    CaseName());

} // namespace
