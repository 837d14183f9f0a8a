// The form variant's data session: callbacks from start, polls, stop and
// close, addresses, transfer totals from the modem's and the host's counters,
// and the default profile, against the real fake modem web server.
#include "DongleKit/ZtjInterface/RateRing.h"
#include "tests/DongleKit/ZtjInterface/FormVariantFixture.h"

#include <QFile>
#include <mutex>
#include <vector>

namespace Zorv {
namespace Testing {
namespace {

// What the session callbacks received, in order: 4 for the IPv4 callback, 6 for the IPv6 one.
std::mutex sessionEventsLock;
std::vector<std::pair<int, unsigned long>> sessionEvents;

void OnIpv4Session(unsigned long state, unsigned long endReason)
{
    std::lock_guard<std::mutex> guard(sessionEventsLock);
    sessionEvents.emplace_back(4, state * 10 + endReason);
}

void OnIpv6Session(unsigned long state, unsigned long endReason)
{
    std::lock_guard<std::mutex> guard(sessionEventsLock);
    sessionEvents.emplace_back(6, state * 10 + endReason);
}

class FormDataTest : public FormVariantTest
{
protected:
    // Opened, started and the data service up with both callbacks set.
    void StartData()
    {
        ASSERT_EQ(OpenAndStart(), 0u);
        ASSERT_EQ(ZTJ_SetSessionStateCallback(&OnIpv4Session), 0u);
        ASSERT_EQ(ZTJ_SetSessionStateCallbackIpv6(&OnIpv6Session), 0u);
        ASSERT_EQ(ZTJ_InitDataService(1), 0u);
    }

    // Waits until the callbacks have received this many events in all; the events.
    static std::vector<std::pair<int, unsigned long>> WaitForSessionEvents(size_t count)
    {
        return WaitForItems(sessionEventsLock, sessionEvents, count);
    }

    // A session started; its first state reported by a poll.
    void Connect()
    {
        ASSERT_EQ(ZTJ_StartDataSession(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr, nullptr),
                  0u);
        WaitForSessionEvents(3);
    }

    static std::pair<int, unsigned long> Event(int callback, unsigned long state) { return {callback, state * 10}; }

    void TearDown() override
    {
        if (modem_)
            ZTJ_UninitDataService();
        FormVariantTest::TearDown();
    }
};

TEST_F(FormDataTest, CallbacksFollowTheSessionOfEachFamily)
{
    if (!EnterModemHost())
        return;
    EXPECT_EQ(ZTJ_InitDataService(1), 3u);
    ASSERT_NO_FATAL_FAILURE(StartData());
    EXPECT_EQ(ZTJ_InitDataService(8), 13u);
    EXPECT_EQ(ZTJ_InitDataService(0), 13u);
    EXPECT_EQ(ZTJ_InitDataService(1), 601u);
    EXPECT_EQ(ZTJ_InitDataService(2), 800u);
    EXPECT_EQ(ZTJ_StopDataSession(), 11u);

    // Start: both receive 3 at once; the poll that shows the IPv4 session gives the IPv4 callback 2 only.
    unsigned long reason = 9;
    EXPECT_EQ(ZTJ_StartDataSession(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, &reason),
              0u);
    EXPECT_EQ(reason, 0u);
    auto events = WaitForSessionEvents(3);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], Event(4, 3));
    EXPECT_EQ(events[1], Event(6, 3));
    EXPECT_EQ(events[2], Event(4, 2));
    EXPECT_EQ(DongleKit::GetStateLevel(), DongleKit::kConnected);

    unsigned int address = 0, mask = 9, server = 9, gateway = 9;
    unsigned long dhcp = 9;
    char mac[4] = "xyz";
    ASSERT_EQ(ZTJ_GetIPAddress(sizeof mac, mac, &address, &mask, &dhcp, &server, &gateway), 0u);
    EXPECT_EQ(address, (10u << 24) | (64u << 16) | 2u);
    EXPECT_EQ(mask + server + gateway + dhcp, 0u);
    EXPECT_STREQ(mac, "");

    // Dual stack, then back to IPv4 only: the IPv6 callback hears its family go.
    ChangeModem(R"({"sessionNow": "ipv4_ipv6_connected"})");
    events = WaitForSessionEvents(5);
    ChangeModem(R"({"sessionNow": "ppp_connected"})");
    events = WaitForSessionEvents(6);
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[3], Event(4, 2));
    EXPECT_EQ(events[4], Event(6, 2));
    EXPECT_EQ(events[5], Event(6, 1));

    // Stop: both hear 4, then 1 from the poll that shows the end.
    EXPECT_EQ(ZTJ_StopDataSession(), 0u);
    events = WaitForSessionEvents(10);
    ASSERT_EQ(events.size(), 10u);
    EXPECT_EQ(events[6], Event(4, 4));
    EXPECT_EQ(events[7], Event(6, 4));
    EXPECT_EQ(events[8], Event(4, 1));
    EXPECT_EQ(events[9], Event(6, 1));
    EXPECT_EQ(ZTJ_GetIPAddress(0, nullptr, &address, nullptr, nullptr, nullptr, nullptr), 11u);
    EXPECT_LT(DongleKit::GetStateLevel(), DongleKit::kConnected);
    EXPECT_EQ(Commands(), QStringList({"goformId=CONNECT_NETWORK", "goformId=DISCONNECT_NETWORK"}));
}

TEST_F(FormDataTest, ClosingDuringASessionReportsItDown)
{
    if (!EnterModemHost({R"({"session": "ipv6"})"}))
        return;
    ASSERT_NO_FATAL_FAILURE(StartData());
    ASSERT_EQ(ZTJ_StartDataSession(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr),
              0u);
    auto events = WaitForSessionEvents(3);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2], Event(6, 2));
    EXPECT_EQ(ZTJ_CloseDevice(), 0u);
    events = WaitForSessionEvents(4);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[3], Event(6, 1));
    QStringList closing = KitLogLines().filter("_ZTJ_WDS_OnCloseDevice");
    ASSERT_EQ(closing.size(), 5);
    EXPECT_TRUE(closing[2].endsWith("WDS_OnCloseDevice WDS_OnCloseDevice"));
}

TEST_F(FormDataTest, ModemCountersNeverGoBackwards)
{
    AddConfiguration("GetStatisticType=1\n");
    if (!EnterModemHost({R"({"values": {"realtime_tx_bytes": "5000", "realtime_rx_bytes": "90000"}})"}))
        return;
    ASSERT_NO_FATAL_FAILURE(StartData());
    unsigned long sent = 0, received = 0;
    EXPECT_EQ(ZTJ_GetByteTotals(&sent, &received), 11u);
    ASSERT_NO_FATAL_FAILURE(Connect());
    WaitForPolls();
    ASSERT_EQ(ZTJ_GetByteTotals(&sent, &received), 0u);
    EXPECT_EQ(sent, 5000u);
    EXPECT_EQ(received, 90000u);
    EXPECT_EQ(ZTJ_GetByteTotals(nullptr, &received), 13u);
    // The modem's counter restarts lower: the higher total stays until it is passed.
    ChangeModem(R"({"values": {"realtime_tx_bytes": "100", "realtime_rx_bytes": "95000"}})");
    WaitForPolls();
    ASSERT_EQ(ZTJ_GetByteTotals(&sent, &received), 0u);
    EXPECT_EQ(sent, 5000u);
    EXPECT_EQ(received, 95000u);
    ChangeModem(R"({"values": {"realtime_tx_bytes": "7000"}})");
    WaitForPolls();
    ASSERT_EQ(ZTJ_GetByteTotals(&sent, &received), 0u);
    EXPECT_EQ(sent, 7000u);
}

// Occasions of the polling thread: each runs the data-transfer step twice (the
// modem's counters asked) and a poll when one is due (the counters asked again after it).
TEST_F(FormDataTest, TrafficOnAnIpv4SessionThinsThePolls)
{
    AddConfiguration("GetStatisticType=1\n");
    if (!EnterModemHost({R"({"values": {"realtime_rx_thrpt": "300000"}})"}))
        return;
    ASSERT_NO_FATAL_FAILURE(StartData());
    ASSERT_NO_FATAL_FAILURE(Connect());
    auto occasionsPerPoll = [this] {
        QString const counters = "request POST /goform/goform_get_cmd_process cmd=total_tx_bytes";
        WaitForPolls(1);
        int const polls = PollRequests();
        int const asks = modem_->GetLines(counters).size();
        WaitForPolls(4);
        int const newPolls = PollRequests() - polls;
        int const occasions = (modem_->GetLines(counters).size() - asks - newPolls) / 2;
        return static_cast<double>(occasions) / newPolls;
    };
    // 300,000 bytes a second on an IPv4 session: a poll on every 5th occasion.
    double const thinned = occasionsPerPoll();
    EXPECT_GE(thinned, 4.0);
    EXPECT_LE(thinned, 6.0);
    // The same traffic on a dual-stack session: every occasion.
    ChangeModem(R"({"sessionNow": "ipv4_ipv6_connected"})");
    WaitForSessionEvents(5);
    double const everyOccasion = occasionsPerPoll();
    EXPECT_GE(everyOccasion, 0.75);
    EXPECT_LE(everyOccasion, 1.5);
}

TEST(FormRateRingTest, TheFirstDeltaIsTheFirstRateAndLaterOnesAverageOverFour)
{
    DongleKit::Ztj::RateRing ring;
    struct Step
    {
        uint64_t received;
        uint64_t sent;
        uint64_t receivedRate;
        uint64_t sentRate;
    } const steps[] = {{4000, 100, 4000, 100}, {0, 100, 3000, 100}, {8000, 0, 4000, 75},
                       {0, 0, 3000, 50},       {0, 0, 2000, 25},    {0, 0, 2000, 0}};
    for (Step const& step : steps)
    {
        ring.Add(step.received, step.sent);
        EXPECT_EQ(ring.ReceivedRate(), step.receivedRate) << step.received;
        EXPECT_EQ(ring.SentRate(), step.sentRate) << step.received;
    }
    ring.Clear();
    ring.Add(40, 8);
    EXPECT_EQ(ring.ReceivedRate(), 40u);
    EXPECT_EQ(ring.SentRate(), 8u);
}

TEST_F(FormDataTest, HostCountersGiveTotalsAndRatesSinceTheConnection)
{
    if (!EnterModemHost())
        return;
    ASSERT_NO_FATAL_FAILURE(StartData());
    ASSERT_NO_FATAL_FAILURE(Connect());
    // The interface's counters as the prepared device tree shows them.
    QFile counter(qEnvironmentVariable("UMOCKDEV_DIR") +
                  "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.0/net/usb1/statistics/rx_bytes");
    ASSERT_TRUE(counter.open(QIODevice::WriteOnly | QIODevice::Truncate));
    counter.write("4000\n");
    counter.close();
    QDeadlineTimer const deadline(kEventWaitMilliseconds);
    uint64_t sentRate = 0, receivedRate = 0;
    while (DongleKit::Ztj::ZTJ_WDS_GetSessionState(sentRate, receivedRate) == 2 && receivedRate == 0 &&
           !deadline.hasExpired())
        QThread::msleep(kLogCheckMilliseconds);
    // 4000 when the first step saw it, else the mean of a ring already holding a 0.
    EXPECT_TRUE(receivedRate == 4000u || receivedRate == 1000u) << receivedRate;
    EXPECT_EQ(sentRate, 0u);
    unsigned long sent = 0, received = 0;
    ASSERT_EQ(ZTJ_GetByteTotals(&sent, &received), 0u);
    EXPECT_EQ(received, 4000u);
}

TEST_F(FormDataTest, DefaultProfileAndAutomaticConnection)
{
    if (!EnterModemHost())
        return;
    ASSERT_NO_FATAL_FAILURE(StartData());
    unsigned long pdp = 0;
    EXPECT_EQ(ZTJ_SetDefaultProfile(0, &pdp, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr),
              0u);
    pdp = 3;
    unsigned long dns = (8u << 24) | (8u << 16) | (4u << 8) | 4u;
    unsigned long chap = 2;
    EXPECT_EQ(ZTJ_SetDefaultProfile(0, &pdp, nullptr, &dns, nullptr, &chap, "Work & Play", "internet", "*99***1#",
                                    "user", "p+ss=w&rd"),
              0u);
    unsigned long setting = 9;
    EXPECT_EQ(ZTJ_GetAutoconnectState(&setting), 0u);
    EXPECT_EQ(setting, 0u);
    EXPECT_EQ(ZTJ_SetAutoconnectState(1), 0u);
    EXPECT_EQ(ZTJ_GetAutoconnectState(&setting), 0u);
    EXPECT_EQ(setting, 1u);
    EXPECT_EQ(ZTJ_SetAutoconnectState(2), 1u);
    EXPECT_EQ(ZTJ_GetAutoconnectState(nullptr), 13u);

    QStringList const commands = Commands();
    ASSERT_EQ(commands.size(), 5);
    EXPECT_TRUE(commands[0].contains("&profile_name=default&")) << commands[0].toStdString();
    EXPECT_TRUE(commands[0].contains("&wan_dial=%2A99%23&")) << commands[0].toStdString();
    EXPECT_TRUE(commands[0].contains("&pdp_type=IP&")) << commands[0].toStdString();
    EXPECT_TRUE(commands[1].endsWith("&pdp_type=IP&index=0")) << commands[1].toStdString();
    EXPECT_TRUE(commands[2].contains("profile_name=Work%20%26%20Play&wan_dial=%2A99%2A%2A%2A")) << commands[2].toStdString();
    EXPECT_TRUE(commands[2].contains("&pdp_type=IPv4v6&")) << commands[2].toStdString();
    EXPECT_TRUE(commands[2].contains("&ppp_auth_mode=chap&ppp_username=***&ppp_passwd=***&")) << commands[2].toStdString();
    EXPECT_TRUE(commands[2].contains("&prefer_dns_manual=8.8.4.4&")) << commands[2].toStdString();
    EXPECT_TRUE(commands[2].contains("&ipv6_ppp_passwd=***&")) << commands[2].toStdString();
    EXPECT_EQ(commands[4], "goformId=SET_CONNECTION_MODE&ConnectionMode=auto_dial");
    for (QString const& line : KitLogLines())
        EXPECT_FALSE(line.contains("p+ss")) << line.toStdString();
}

} // namespace
} // namespace Testing
} // namespace Zorv
