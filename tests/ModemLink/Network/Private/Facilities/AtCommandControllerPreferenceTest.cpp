/*
 * Checks how the controller changes, reads back and resets the connection mode preference on a
 * fake Huawei modem. A change is stored at once and sent to the modem, its outcome arrives as a
 * PreferenceChanged event, and later polls replace the stored value with what the modem reports.
 * The settings given by SetConnectionModePreferenceSettings take effect at the next opening, so
 * they have to be set before Open. PreferenceTest records the outcome in events_, beside the
 * events of the base fixture.
 */
#include "tests/ModemLink/Network/Private/Facilities/AtCommandControllerFixture.h"

using namespace Zorv::Network;
using namespace Zorv::Network::Private::Facilities;
using namespace Zorv::Testing;

namespace {

class PreferenceTest : public AtControllerTest
{
protected:
    explicit PreferenceTest(QString const& family = "huawei") : AtControllerTest(family) {}

    void SetUp() override
    {
        AtControllerTest::SetUp();
        controller_->ConnectionModePreferenceChangeCompleted.Add([this](bool isSucceeded) {
            events_.Record(QString("PreferenceChanged(%1)").arg(isSucceeded ? "true" : "false"));
        });
        // Every choice offered: no reset at opening.
        controller_->SetConnectionModePreferenceSettings(true, true);
    }
};

TEST_F(PreferenceTest, HuaweiFallsBackToSyscfgAndThePollReadsItBack)
{
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Huawei));
    EXPECT_EQ(controller_->GetConnectionModePreference(), DEVICE_CONNECTION_MODE_PREFERENCE_LtePreferred);
    ASSERT_TRUE(modem_.Do("fault AT^SYSCFGEX* error"));
    controller_->SetConnectionModePreference(DEVICE_CONNECTION_MODE_PREFERENCE_3gOnly);
    // Checked before the outcome is awaited: the getter shows the wanted value while the change is
    // still under way.
    EXPECT_EQ(controller_->GetConnectionModePreference(), DEVICE_CONNECTION_MODE_PREFERENCE_3gOnly);
    ASSERT_TRUE(events_.Await("PreferenceChanged(true)"));
    // With ^SYSCFGEX failing, the value held for the older ^SYSCFG shows that the second command
    // was tried and accepted.
    EXPECT_EQ(modem_.Control("get syscfg").value(0), "14,2,3fffffff,2,4");
    AwaitPoll();
    EXPECT_EQ(controller_->GetConnectionModePreference(), DEVICE_CONNECTION_MODE_PREFERENCE_3gOnly);

    // A refused change: the next poll puts back what the modem holds.
    ASSERT_TRUE(modem_.Do("fault AT^SYSCFG=* error"));
    // The ^SYSCFGEX fault from above still stands, and the new pattern with its "=" covers only
    // ^SYSCFG, so both ways fail and the answer is false.
    controller_->SetConnectionModePreference(DEVICE_CONNECTION_MODE_PREFERENCE_2gOnly);
    ASSERT_TRUE(events_.Await("PreferenceChanged(false)"));
    AwaitPoll();
    EXPECT_EQ(controller_->GetConnectionModePreference(), DEVICE_CONNECTION_MODE_PREFERENCE_3gOnly);
}

TEST_F(PreferenceTest, OutOfRangeAndNoFamilyFailAtOnce)
{
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Huawei));
    for (int value : {7, -1})
    {
        events_.Clear();
        controller_->SetConnectionModePreference(static_cast<DEVICE_CONNECTION_MODE_PREFERENCE>(value));
        // No wait comes before this, so the refusal must be raised before the call returns. The
        // values lie on both sides of the valid range.
        EXPECT_EQ(events_.Get(), QStringList{"PreferenceChanged(false)"});
    }
    EXPECT_TRUE(log_.ReadAll().contains("WARN  AtCommandController: Connection mode preference out of range: 7"));
    EXPECT_EQ(controller_->GetConnectionModePreference(), DEVICE_CONNECTION_MODE_PREFERENCE_LtePreferred);
    // The readings still store: nothing was counted.
    ASSERT_TRUE(modem_.Do("set syscfgex \"02\",3fffffff,1,2,7fffffffffffffff"));
    // The modem now reports "02", and the poll must store it as 3G only; a refused call may not
    // hold back later readings.
    AwaitPoll();
    EXPECT_EQ(controller_->GetConnectionModePreference(), DEVICE_CONNECTION_MODE_PREFERENCE_3gOnly);

    controller_->CloseDevice(true);
    // The same modem opened as an unknown model: without a family there is no command for the
    // preference, so even a valid value is refused and the getter stays at Unknown.
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Unknown));
    events_.Clear();
    controller_->SetConnectionModePreference(DEVICE_CONNECTION_MODE_PREFERENCE_LteOnly);
    EXPECT_EQ(events_.Get(), QStringList{"PreferenceChanged(false)"});
    EXPECT_EQ(controller_->GetConnectionModePreference(), DEVICE_CONNECTION_MODE_PREFERENCE_Unknown);
}

TEST_F(PreferenceTest, ChangeQueuedAcrossAClosingCountsNothingAfterIt)
{
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Huawei));
    // The change waits behind a slow exchange, then the port closes.
    ASSERT_TRUE(modem_.Do("fault AT+CSQ silence"));
    // Cleared after the fault is set, so the AT+CSQ awaited next is one that gets no answer and
    // keeps the following change waiting.
    ASSERT_TRUE(modem_.Do("journal-clear"));
    ASSERT_TRUE(modem_.Await("^AT\\+CSQ$"));
    controller_->SetConnectionModePreference(DEVICE_CONNECTION_MODE_PREFERENCE_2gOnly);
    controller_->CloseDevice(true);
    ASSERT_TRUE(modem_.Do("clear-faults"));
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Huawei));
    // A change cut off by the closing still owes its caller an answer, and the answer is false.
    ASSERT_TRUE(events_.Await("PreferenceChanged(false)"));
    controller_->SetConnectionModePreference(DEVICE_CONNECTION_MODE_PREFERENCE_3gPreferred);
    ASSERT_TRUE(events_.Await("PreferenceChanged(true)"));
    ASSERT_TRUE(modem_.Do("set syscfgex \"01\",3fffffff,1,2,7fffffffffffffff"));
    AwaitPoll();
    // The last change asked for 3G preferred, so 2G only can come from the poll alone: neither the
    // lost change nor the finished one keeps readings from being stored.
    EXPECT_EQ(controller_->GetConnectionModePreference(), DEVICE_CONNECTION_MODE_PREFERENCE_2gOnly);
}

struct ResetCase
{
    bool preferredAllowed;
    bool onlyAllowed;
    char const* syscfgex;
    bool isReset;
};

TEST_F(PreferenceTest, ResetAtInitialisationByTheSettings)
{
    // With only the single modes allowed, "020301" is rewritten while "01" and "030201" stay. With
    // only the preferred ones allowed, "03" is rewritten and "010302" stays. With neither, even
    // "030201" is sent again, and with both nothing is touched.
    ResetCase const cases[] = {
        {false, true, "\"020301\"", true},  {false, true, "\"01\"", false}, {false, true, "\"030201\"", false},
        {false, false, "\"030201\"", true}, {true, false, "\"03\"", true},  {true, false, "\"010302\"", false},
        {true, true, "\"01\"", false},
    };
    for (ResetCase const& c : cases)
    {
        SCOPED_TRACE(c.syscfgex);
        controller_->SetConnectionModePreferenceSettings(c.preferredAllowed, c.onlyAllowed);
        ASSERT_TRUE(modem_.Do(QString("set syscfgex %1,3fffffff,1,2,7fffffffffffffff").arg(c.syscfgex)));
        ASSERT_TRUE(modem_.Do("journal-clear"));
        // One controller serves the whole table, so an event from the case before must not pass
        // for this one's reset.
        events_.Clear();
        ASSERT_TRUE(Open(AT_DEVICE_MODEL_Huawei));
        if (c.isReset)
        {
            ASSERT_TRUE(events_.Await("PreferenceChanged(true)"));
            EXPECT_TRUE(modem_.GetJournal().contains("AT^SYSCFGEX=\"030201\",3fffffff,1,2,7fffffffffffffff,\"\",\"\""));
        }
        else
        {
            // There is no event to wait for when nothing is reset, so a whole poll goes by before
            // its absence is checked.
            AwaitPoll();
            EXPECT_FALSE(events_.Get().contains("PreferenceChanged(true)"));
        }
        controller_->CloseDevice(true);
    }
}

} // namespace
