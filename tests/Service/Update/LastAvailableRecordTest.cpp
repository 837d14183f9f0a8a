/*
 * Checks the record of the last available update: a set stores the whole context and tells each
 * connected agent, while a clear turns off the flag alone. Two raw pipe peers play the agents; a
 * test calls the manager's static methods, then reads the calls from both pipes in order and
 * compares their argument bytes. Unread calls stay queued, so the order and number of reads must
 * match the calls sent. The clock is a variable the tests move, which makes the recorded times
 * predictable.
 */
#include "Service/Update/UpdatesManager.h"
#include "tests/Service/AgentPipeFixture.h"
#include "tests/support/WireBytes.h"

namespace LastAvailableRecordTesting {

using namespace Zorv;
using namespace Zorv::Testing;
using Update::UpdatesManager;

// Read by TestClock at each call, so assigning it moves the service's time at once. SetUp puts it
// back, as the tests leave it changed.
qint64 clockSeconds = 1700000000;

qint64 TestClock()
{
    return clockSeconds;
}

// The arguments of the next "SetLastCheckUpdateAvailable" the agent receives.
QByteArray NextRecordCall(RawPipePeer& agent)
{
    // Other frames the agent gets are skipped. A negative kind ends the search, and the text
    // returned then matches no expected arguments, so the comparison fails instead of looping on.
    for (;;)
    {
        AgentPipeFrame const frame = AgentPipeParse(agent.WaitForFrame());
        if (frame.kind < 0)
            return "no call";
        if (frame.kind == RemoteInvoker::OneWayCall && frame.name == "SetLastCheckUpdateAvailable")
            return frame.arguments;
    }
}

// The order and widths here are the wire layout of the call: flag, type, seconds, old version, new
// version, model. The seconds are narrowed to 32 bits, which 1700000000 still fits.
QByteArray RecordBytes(bool isSet, int type, qint64 seconds, QString const& oldVersion, QString const& newVersion,
                       int deviceModel)
{
    return WireBytes().Bool(isSet).I32(type).I32(int32_t(seconds)).Str(oldVersion).Str(newVersion).I32(deviceModel);
}

class LastAvailableRecordTest : public AgentPipeTest
{
protected:
    void SetUp() override
    {
        AgentPipeTest::SetUp();
        // The settings outlive a test.
        ServiceSettings::SetLastCheckUpdateAvailable(false);
        clockSeconds = 1700000000;
        System::DateTime::SetNowSource(&TestClock);
        agents_[0] = AgentPipeAdmitted();
        agents_[1] = AgentPipeAdmitted();
        // Both agents must be listed before a test sets a record, or a call could go out before
        // one of them is there to receive it.
        ASSERT_TRUE(AgentPipeListedBecomes(2));
    }

    void TearDown() override
    {
        // The peers are members and would otherwise live until the fixture's destructor, after the
        // base class has already torn down.
        agents_[0].reset();
        agents_[1].reset();
        System::DateTime::SetNowSource(nullptr);
        AgentPipeTest::TearDown();
    }

    // Takes one call from each agent, so two sets in a row need two of these. Hex keeps the bytes
    // readable when they differ.
    void ExpectEveryAgentReceives(QByteArray const& arguments)
    {
        for (auto& agent : agents_)
            EXPECT_EQ(NextRecordCall(*agent).toHex(), arguments.toHex());
    }

    static void ExpectContext(Update::UPDATE_TYPE type, qint64 seconds, QString const& oldVersion,
                              QString const& newVersion, Network::DEVICE_MODEL deviceModel)
    {
        // The type starts as Unknown, which no test here expects, so a read that leaves it
        // untouched fails.
        Update::UPDATE_TYPE storedType = Update::UPDATE_TYPE_Unknown;
        System::DateTime storedTime;
        QString storedOld;
        QString storedNew;
        Network::DEVICE_MODEL storedModel = Network::DEVICE_MODEL_Unknown;
        UpdatesManager::GetLastCheckUpdateAvailableContext(storedType, storedTime, storedOld, storedNew, storedModel);
        EXPECT_EQ(storedType, type);
        EXPECT_EQ(storedTime.GetSeconds(), seconds);
        EXPECT_EQ(storedOld, oldVersion);
        EXPECT_EQ(storedNew, newVersion);
        EXPECT_EQ(storedModel, deviceModel);
    }

    std::unique_ptr<RawPipePeer> agents_[2];
};

TEST_F(LastAvailableRecordTest, EverySetIsStoredWholeAndToldToEveryAgent)
{
    EXPECT_FALSE(UpdatesManager::IsLastCheckUpdateAvailable());

    UpdatesManager::TrySetLastCheckUpdateAvailable(Update::UPDATE_TYPE_Firmware, "2.3.5", "2.3.6",
                                                   Network::DEVICE_MODEL_Huawei);
    ExpectEveryAgentReceives(RecordBytes(true, 2, 1700000000, "2.3.5", "2.3.6", Network::DEVICE_MODEL_Huawei));
    EXPECT_TRUE(UpdatesManager::IsLastCheckUpdateAvailable());
    ExpectContext(Update::UPDATE_TYPE_Firmware, 1700000000, "2.3.5", "2.3.6", Network::DEVICE_MODEL_Huawei);

    // The same kind of record again replaces the whole context and is told again.
    clockSeconds = 1700000600;
    // Two identical sets at the same clock time: nothing is held back as a duplicate, so each
    // agent has two equal calls to read below.
    UpdatesManager::TrySetLastCheckUpdateAvailable(Update::UPDATE_TYPE_Application, "", "",
                                                   Network::DEVICE_MODEL_Unknown);
    UpdatesManager::TrySetLastCheckUpdateAvailable(Update::UPDATE_TYPE_Application, "", "",
                                                   Network::DEVICE_MODEL_Unknown);
    ExpectEveryAgentReceives(RecordBytes(true, 1, 1700000600, "", "", 0));
    ExpectEveryAgentReceives(RecordBytes(true, 1, 1700000600, "", "", 0));
    ExpectContext(Update::UPDATE_TYPE_Application, 1700000600, "", "", Network::DEVICE_MODEL_Unknown);
}

TEST_F(LastAvailableRecordTest, AClearResetsTheFlagAloneAndAClearOfAClearRecordSendsNothing)
{
    UpdatesManager::TryClearLastCheckUpdateAvailable();
    UpdatesManager::TrySetLastCheckUpdateAvailable(Update::UPDATE_TYPE_Firmware, "1.0", "1.1",
                                                   Network::DEVICE_MODEL_Huawei);
    // The first call each agent hears is the set: the clear before it was silent.
    ExpectEveryAgentReceives(RecordBytes(true, 2, 1700000000, "1.0", "1.1", Network::DEVICE_MODEL_Huawei));

    clockSeconds = 1700000900;
    // The second clear finds the flag already off. Each agent therefore hears one clear, and its
    // next call is the set that follows.
    UpdatesManager::TryClearLastCheckUpdateAvailable();
    UpdatesManager::TryClearLastCheckUpdateAvailable();
    UpdatesManager::TrySetLastCheckUpdateAvailable(Update::UPDATE_TYPE_Application, "", "",
                                                   Network::DEVICE_MODEL_Unknown);
    // A clear is sent with type 0, the minimum time, empty versions and model 0, not with the
    // context that remains in the settings.
    ExpectEveryAgentReceives(RecordBytes(false, 0, System::DateTime::MinValueSeconds, "", "", 0));
    ExpectEveryAgentReceives(RecordBytes(true, 1, 1700000900, "", "", 0));
}

TEST_F(LastAvailableRecordTest, TheContextOutlivesAClear)
{
    UpdatesManager::TrySetLastCheckUpdateAvailable(Update::UPDATE_TYPE_Firmware, "1.0", "1.1",
                                                   Network::DEVICE_MODEL_Huawei);
    // Moved on by 5000 seconds so that a clear which rewrote the stored time would show: the
    // context must still hold 1700000000.
    clockSeconds = 1700005000;
    UpdatesManager::TryClearLastCheckUpdateAvailable();

    EXPECT_FALSE(UpdatesManager::IsLastCheckUpdateAvailable());
    EXPECT_FALSE(ServiceSettings::IsLastCheckUpdateAvailable());
    ExpectContext(Update::UPDATE_TYPE_Firmware, 1700000000, "1.0", "1.1", Network::DEVICE_MODEL_Huawei);
}

} // namespace LastAvailableRecordTesting
