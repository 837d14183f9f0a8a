#include "tests/ModemLink/Network/Private/Facilities/AtCommandControllerFixture.h"

using namespace Zorv::Network;
using namespace Zorv::Network::Private::Facilities;
using namespace Zorv::Testing;

namespace {

// Unsolicited lines reach the controller during its next exchange: ZjtMarlo
// modems are asked for their SIM on every tick.
class DispatchTest : public AtControllerTest
{
protected:
    DispatchTest() : AtControllerTest("pexa-zjtmarlo") {}

    void SetUp() override
    {
        AtControllerTest::SetUp();
        // No technology from the poll: the unsolicited reports alone set it.
        ASSERT_TRUE(modem_.Do("set qcnst -"));
        ASSERT_TRUE(Open(AT_DEVICE_MODEL_ZjtMarlo));
    }

    // Sends the lines, then a marker line whose log entry shows they were all dispatched.
    void Send(QString const& lines)
    {
        static int marker = 0;
        QString const end = QString("END-%1").arg(++marker);
        ASSERT_TRUE(modem_.Do("send " + lines + " | " + end));
        QString const logged = "AtCommandController::Invoker_ProcessComString(str = " + end + ")";
        for (int tick = 0; tick < 100 && !log_.ReadAll().contains(logged); ++tick)
        {
            ASSERT_TRUE(modem_.Do("journal-clear"));
            ASSERT_TRUE(modem_.Await("^AT\\+CPIN\\?$"));
        }
        ASSERT_TRUE(log_.ReadAll().contains(logged));
    }
};

TEST_F(DispatchTest, PduLinesFollowTheirHeaders)
{
    Send("+CBM: 88 | 0011000A | +CDS: 25 | 07919471 | +CBM: 88 | +CDS: 25 | 0202");
    EXPECT_EQ(events_.Get(), (QStringList{"CbsReceived(0011000A)", "SmsReceived(07919471)", "CbsReceived(0202)",
                                          "SmsReceived(0202)"}));
    QString const log = log_.ReadAll();
    EXPECT_TRUE(log.contains("AtCommandController: CBS received: 0011000A"));
    EXPECT_TRUE(log.contains("AtCommandController: CDS started"));
    EXPECT_TRUE(log.contains("AtCommandController: Status report received: 07919471"));
    // A cell broadcast PDU is also logged as a leftover line.
    EXPECT_TRUE(log.contains("AtCommandController::Invoker_ProcessComString(str = 0011000A)"));
}

TEST_F(DispatchTest, LeftoversEchoAndNetworkState)
{
    Send("0791947106 | at+cpin? | %NWSTATE: 1,2 | %NWSTATE: 1,2,3G-HSDPA | %NWSTATE: 1,2,2G");
    EXPECT_TRUE(events_.Get().isEmpty());
    QString const log = log_.ReadAll();
    EXPECT_TRUE(log.contains("AtCommandController::Invoker_ProcessComString(str = 0791947106)"));
    EXPECT_FALSE(log.contains("str = at+cpin?"));
    EXPECT_TRUE(log.contains("AtCommandController: Connection mode changed: %NWSTATE: 1,2\n"));
    EXPECT_TRUE(log.contains("WARN  AtCommandController: Unknown value from NWSTATE: 2G"));
    EXPECT_EQ(controller_->GetConnectionMode(), DEVICE_CONNECTION_MODE_Unknown);
    Send("%NWSTATE: 1,2,3G-HSDPA");
    EXPECT_EQ(controller_->GetConnectionMode(), DEVICE_CONNECTION_MODE_Hsdpa);
}

TEST_F(DispatchTest, PdusWithoutSubscriberAreDroppedWithAWarning)
{
    controller_->CloseDevice(true);
    // A fresh port: the answer to a command cut short by the close must not reach the next controller.
    ASSERT_TRUE(modem_.Do("unplug"));
    ASSERT_TRUE(modem_.Do("plug"));
    AtCommandController bare({});
    ASSERT_TRUE(bare.OpenDevice(modem_.GetPortPath(), AT_DEVICE_MODEL_ZjtMarlo));
    Send("+CDS: 25 | 0202 | +CBM: 1 | 0303");
    bare.Dispose();
    QString const log = log_.ReadAll();
    EXPECT_TRUE(log.contains("WARN  Sms received, but no recepient is available"));
    EXPECT_TRUE(log.contains("WARN  CBS received, but no recepient is available"));
}

TEST_F(DispatchTest, SimPulledWhileReady)
{
    ASSERT_TRUE(modem_.Do("set sim absent"));
    ASSERT_TRUE(events_.Await("AtOperationStateChanged"));
    EXPECT_EQ(controller_->GetOperationState(), AT_DEVICE_OPERATION_STATE_SimMissing);
    EXPECT_TRUE(log_.ReadAll().contains("AtCommandController: SIM is missing"));
    ASSERT_TRUE(modem_.Do("set sim ready"));
    events_.Clear();
    ASSERT_TRUE(events_.Await("AtOperationStateChanged"));
    EXPECT_EQ(controller_->GetOperationState(), AT_DEVICE_OPERATION_STATE_Ready);
}

TEST_F(DispatchTest, FailedTriesQueryIsRetriedByTheNextReadyTick)
{
    ASSERT_TRUE(modem_.Do("fault AT+CPINR cme 14"));
    controller_->EnablePin("0000");
    ASSERT_TRUE(events_.Await("EnablePinCompleted(false)"));
    // The try was spent, but the count could not be read: unknown, not the old count.
    EXPECT_EQ(controller_->GetPinTries(), -1);
    ASSERT_TRUE(modem_.Do("journal-clear"));
    ASSERT_TRUE(modem_.Await("^AT\\+CPINR$"));
    ASSERT_TRUE(modem_.Do("clear-faults"));
    AwaitPoll();
    EXPECT_EQ(controller_->GetPinTries(), 2);
}

} // namespace
