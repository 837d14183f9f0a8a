// The Beceem device's chipset messages and LED patterns over the fake library,
// whose journal lists the messages the chipset received.
#include "ModemLink/Network/Private/Wimax/BeceemMessages.h"
#include "tests/ModemLink/Network/Private/Wimax/WimaxFixture.h"

#include <QThread>

using namespace Zorv;
using namespace Zorv::Network;
using namespace Zorv::Testing;

namespace {

using BeceemLedTest = WimaxFixture;
using Private::BeceemMessages;

QByteArray CounterAnswer(quint64 counterId, quint64 value)
{
    QByteArray answer(62, '\0');
    answer[0] = 24;
    answer[2] = 2;
    std::memcpy(answer.data() + 4, &counterId, sizeof counterId);
    std::memcpy(answer.data() + 54, &value, sizeof value);
    return answer;
}

QByteArray OptionsAnswer(quint64 status)
{
    QByteArray answer(13, '\0');
    answer[0] = 29;
    answer[2] = 1;
    std::memcpy(answer.data() + 5, &status, sizeof status);
    return answer;
}

// The journal's lines from the first one on.
QStringList Head(QStringList const& lines, int count)
{
    return lines.mid(0, count);
}

// Puts the LEDs to rest, waits until they are, and forgets the messages so far.
void RestLedsAndClear(WimaxFixture& fixture)
{
    fixture.device->TurnOff();
    fixture.ClearJournal();
}

TEST_F(BeceemLedTest, AnAttachedCardIsDescribedByItsChipsetAndGetsItsLedMode)
{
    StartWithCard();
    DeviceInfo const info = device->GetDeviceInfo();
    EXPECT_EQ(info.firmwareVersion, "5.2.81");
    EXPECT_EQ(info.driverVersion, "5.2");
    EXPECT_EQ(info.modelName, "Tandry");
    EXPECT_EQ(info.deviceModel, DEVICE_MODEL_Beceem);
    EXPECT_EQ(info.macAddress, "00:1D:E1:01:02:03");
    EXPECT_EQ(info.supportedNetworkTechnologies, NETWORK_TECHNOLOGIES(NETWORK_TECHNOLOGY_Wimax));
    EXPECT_EQ(Control<int (*)()>("FakeWimax_GetLastPowerState")(), 0);
    // The first listing closed what was not there yet, resting the LEDs.
    EXPECT_EQ(WaitJournal(4), QStringList({"gpio 13 1", "gpio 15 1", "deviceinfo", "led on"}));
    QString const text = log.ReadAll();
    EXPECT_TRUE(text.contains("BeceemDevice::CheckVersions()"));
    EXPECT_FALSE(text.contains("versions are different"));
}

TEST_F(BeceemLedTest, AChipsetThatNeverAnswersCostsTheWaitAndAWarning)
{
    Private::WimaxTimeBase::Default.deviceInfoWaitMilliseconds = 50;
    Install();
    SetDeviceInfoAnswer(QByteArray());
    SetCards({1});
    SetDeviceStatus(READY, 7);
    Register();
    manager.Start();
    EXPECT_EQ(device->GetDeviceState(), DEVICE_STATE_Ready);
    EXPECT_TRUE(device->GetDeviceInfo().firmwareVersion.isEmpty());
    EXPECT_TRUE(log.ReadAll().contains("WARN  BeceemDevice: the chipset did not answer the device information request "
                                       "within 50 ms; the card goes on without it"));
}

// The library's stated length is no bound of the buffer: only what is read is copied.
TEST_F(BeceemLedTest, AMessageIsCopiedNoFurtherThanItsLongestReadingWhateverTheStatedLength)
{
    StartWithCard();
    Control<void (*)(uint32_t)>("FakeWimax_SetStatedLength")(0xFFFFFFFFu);
    ASSERT_TRUE(ReportChipsetMessage(DeviceInfoAnswer(6, 0, 1, "6.0")));
    Control<void (*)(uint32_t)>("FakeWimax_SetStatedLength")(0);
    EXPECT_EQ(device->GetDeviceInfo().firmwareVersion, "6.0.1");
}

TEST_F(BeceemLedTest, ChipsetMessagesTooShortForTheirFieldsAreIgnored)
{
    StartWithCard();
    QByteArray const info = DeviceInfoAnswer(6, 0, 1, "6.0").left(217);
    struct Case
    {
        char const* name;
        QByteArray message;
    } const cases[] = {
        {"device information", info},
        {"packet counter", CounterAnswer(1670, 5).left(61)},
        {"options", OptionsAnswer(0).left(12)},
        {"header", QByteArray("\x07", 1)},
    };
    for (Case const& test : cases)
        ASSERT_TRUE(ReportChipsetMessage(test.message)) << test.name;
    EXPECT_EQ(device->GetDeviceInfo().firmwareVersion, "5.2.81");
    QString const text = log.ReadAll();
    EXPECT_TRUE(text.contains("WARN  BeceemDevice: a device information answer of 217 bytes is too short"));
    EXPECT_TRUE(text.contains("WARN  BeceemDevice: a packet counter answer of 61 bytes is too short"));
    EXPECT_TRUE(text.contains("WARN  BeceemDevice: a WiMAX options answer of 12 bytes is too short"));
    EXPECT_TRUE(text.contains("WARN  BeceemDevice: a chipset message of 1 bytes is ignored"));
}

TEST_F(BeceemLedTest, TheSplitEapSwitchIsAskedOnConnectAndItsAnswerOnlyLogged)
{
    StartWithCard();
    RestLedsAndClear(*this);
    device->StartConnecting("Velanta");
    EXPECT_TRUE(WaitJournal(3).contains("options split-eap"));
    ASSERT_TRUE(ReportChipsetMessage(OptionsAnswer(3)));
    ASSERT_TRUE(ReportChipsetMessage(OptionsAnswer(0)));
    EXPECT_EQ(device->GetDeviceState(), DEVICE_STATE_Ready);
    QString const text = log.ReadAll();
    EXPECT_TRUE(text.contains("BeceemDevice::BeceemProprietaryCallbackRoutine(msg.usType = TYPE_SET_WIMAX_OPTIONS, "
                              "msg.usSubType = SUBTYPE_SET_WIMAX_OPTIONS_RESP)"));
    EXPECT_TRUE(text.contains("ERROR BeceemDevice: Switching to Split EAP Supplicant mode failed"));
    EXPECT_TRUE(text.contains("BeceemDevice: Switching to Split EAP Supplicant mode succeeded"));
}

TEST_F(BeceemLedTest, EachPatternWritesItsLinesTickByTick)
{
    struct Case
    {
        char const* name;
        int status;
        QStringList lines;
    } const cases[] = {
        {"connecting", CONNECTING,
         {"gpio 13 1", "gpio 15 1", "gpio 13 1", "gpio 13 0", "gpio 13 1", "gpio 13 0"}},
        {"connected with traffic once", DATA_CONNECTED,
         {"gpio 13 1", "gpio 15 1", "counter 1670", "counter 1669", "gpio 15 0", "counter 1670", "counter 1669",
          "gpio 15 1", "counter 1670", "counter 1669", "counter 1670", "counter 1669"}},
    };
    StartWithCard();
    Control<void (*)(uint64_t, uint64_t)>("FakeWimax_AnswerCounters")(10, 5);
    for (Case const& test : cases)
    {
        RestLedsAndClear(*this);
        ASSERT_TRUE(ReportStatus(1, test.status, 0, 0)) << test.name;
        EXPECT_EQ(Head(WaitJournal(test.lines.size()), test.lines.size()), test.lines) << test.name;
    }
}

TEST_F(BeceemLedTest, NoNetworkAlternatesTheTwoLines)
{
    StartWithCard();
    RestLedsAndClear(*this);
    ASSERT_TRUE(ReportSearch(1, QByteArray(), 100));
    QStringList const expected = {"gpio 13 1", "gpio 15 1", "gpio 13 1", "gpio 15 0", "gpio 13 0", "gpio 15 1"};
    EXPECT_EQ(Head(WaitJournal(expected.size()), expected.size()), expected);
}

TEST_F(BeceemLedTest, CountersCountOnlyByTheirIdsAndAFallCountsAsTraffic)
{
    StartWithCard();
    // No counter answers: ticks only ask.
    RestLedsAndClear(*this);
    ASSERT_TRUE(ReportStatus(1, DATA_CONNECTED));
    QStringList const quiet = {"gpio 13 1",    "gpio 15 1",    "counter 1670",
                               "counter 1669", "counter 1670", "counter 1669"};
    EXPECT_EQ(Head(WaitJournal(6), 6), quiet);
    struct Case
    {
        char const* name;
        quint64 counterId;
        quint64 value;
        bool traffic;
    } const cases[] = {
        {"unknown id", 1234, 99, false},
        {"received packets", 1670, 99, true},
        {"received packets fell", 1670, 3, true},
        {"transmitted packets", 1669, 7, true},
    };
    for (Case const& test : cases)
    {
        // Each case starts from the rested phase with the counters already seen.
        RestLedsAndClear(*this);
        ASSERT_TRUE(ReportStatus(1, DATA_CONNECTED));
        WaitJournal(4);
        ASSERT_TRUE(ReportChipsetMessage(CounterAnswer(test.counterId, test.value))) << test.name;
        // Two whole ticks after the answer are enough to see it used.
        int const sent = WaitJournal(0).size();
        QStringList const lines = WaitJournal(sent + 6);
        EXPECT_EQ(lines.contains("gpio 15 0"), test.traffic) << test.name << ": " << qPrintable(lines.join(','));
    }
}

TEST_F(BeceemLedTest, LedModeOffRestsTheLinesAndSilencesTheTicks)
{
    StartWithCard();
    RestLedsAndClear(*this);
    device->SetLedMode(false);
    EXPECT_EQ(WaitJournal(3), QStringList({"gpio 13 1", "gpio 15 1", "led off"}));
    ClearJournal();
    ASSERT_TRUE(ReportStatus(1, CONNECTING, 0, 0));
    EXPECT_EQ(WaitJournal(2), QStringList({"gpio 13 1", "gpio 15 1"}));
    // Twenty steps of the pattern would have blinked by now.
    QThread::msleep(20 * Private::WimaxTimeBase::Default.slowBlinkMilliseconds);
    device->SetLedMode(true);
    EXPECT_EQ(Head(WaitJournal(3), 3), QStringList({"gpio 13 1", "gpio 15 1", "led on"}));
}

TEST_F(BeceemLedTest, EveryUninitialisedStatusRestsTheLedsAgain)
{
    StartWithCard();
    RestLedsAndClear(*this);
    QString const rest = "BeceemDevice::BlinkInvoker_SetState(state = BLINK_INVOKER_STATE_None)";
    int const rested = log.ReadAll().count(rest);
    // The card says the same when the device looks again.
    SetDeviceStatus(0, 7);
    ASSERT_TRUE(ReportStatus(1, 0));
    ASSERT_TRUE(ReportStatus(1, 0));
    EXPECT_EQ(WaitJournal(4), QStringList({"gpio 13 1", "gpio 15 1", "gpio 13 1", "gpio 15 1"}));
    EXPECT_EQ(log.ReadAll().count(rest), rested + 2);
}

TEST(BeceemMessagesTest, RequestsHaveTheirLayouts)
{
    struct Case
    {
        QByteArray message;
        QByteArray expected;
    } const cases[] = {
        {BeceemMessages::MakeDeviceInfoRequest(), QByteArray("\x07\x00\x01\x00", 4)},
        {BeceemMessages::MakeGpioWrite(13, 1), QByteArray("\x16\x00\x01\x00\x0d\x00\x00\x00\x01\x00\x00\x00", 12)},
        {BeceemMessages::MakeLedConfiguration(true),
         QByteArray("\x16\x00\x03\x00", 4) + QByteArray(8, '\0') +
             QByteArray("\x81\x04\x02\x7f\x00\x00\x7f\x00\x00\x7f\x00\x00", 12)},
        {BeceemMessages::MakeLedConfiguration(false),
         QByteArray("\x16\x00\x03\x00", 4) + QByteArray(8, '\0') +
             QByteArray("\x81\x00\x00\x82\x00\x00\x83\x00\x00\x84\x00\x00", 12)},
        {BeceemMessages::MakePacketCounterRequest(1670),
         QByteArray("\x18\x00\x02\x00\x86\x06\x00\x00\x00\x00\x00\x00", 12) + QByteArray(50, '\0')},
        {BeceemMessages::MakeSplitEapOptionsRequest(),
         QByteArray("\x1d\x00\x01\x00\x10\x01\x00\x00\x00\x00\x00\x00\x00", 13)},
    };
    for (Case const& test : cases)
        EXPECT_EQ(test.message.toHex(), test.expected.toHex());
}

} // namespace
