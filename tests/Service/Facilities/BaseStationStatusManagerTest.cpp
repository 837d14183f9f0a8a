/*
 * Tests the reporting of base station status against a local HTTPS server and a clock the tests
 * move by hand. Tables check the two static functions, which build the request address and decide
 * which cells are reported; the other tests call Update and count the requests reaching the server
 * and the events raised. A request runs apart from the Update that starts it, so a test waits for
 * its end, or destroys the manager, before it reads the result. The server address and the
 * enabling flag live in the global settings and are put in place before a manager is created, or
 * followed by Reset when changed later.
 */
#include "Service/Facilities/BaseStationStatusManager.h"

#include "Basis/System/Environment.h"
#include "Basis/System/Settings.h"
#include "tests/Service/Facilities/OperatorServerFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RunUntil.h"

#include <QMutex>
#include <atomic>
#include <memory>
#include <thread>
#include <gtest/gtest.h>

namespace BaseStationStatusManagerTesting {

using namespace Zorv;
using Facilities::BaseStationStatusManager;
using Network::BaseStationStatus;
using Network::DeviceInfo;
using Network::NetworkStatistics;
using Testing::HttpReply;
using Testing::HttpRequest;
using Testing::LogCapture;

// Starts with 25011, the prefix a cell id needs to be reported, and is also the key for GetStatus.
QString const LteCell = "250110012345";

// The MAC address mixes upper and lower case on purpose: the request drops its colons but keeps
// the case, giving 001e10abCDef.
DeviceInfo Modem()
{
    DeviceInfo device;
    device.deviceModel = Network::DEVICE_MODEL_Huawei;
    device.macAddress = "00:1e:10:ab:CD:ef";
    device.imei = "356938035643809";
    device.iccid = "8970101234567890123";
    device.imsi = "250011234567890";
    return device;
}

NetworkStatistics Lte(QString const& cell = LteCell)
{
    NetworkStatistics statistics;
    statistics.connectionMode = Network::DEVICE_CONNECTION_MODE_Lte;
    statistics.baseStationId = cell;
    statistics.signalQuality = 14;
    statistics.signalStrength = -70;
    statistics.referenceSignalStrength = -95;
    statistics.referenceSignalQuality = -10.5;
    statistics.transmitPower = 23.47;
    statistics.currentIncomingSpeed = 1.5;
    statistics.currentOutgoingSpeed = 0.25;
    return statistics;
}

// Version and bitness depend on the machine running the test, so they are read at run time; the
// name is fixed, so the expected addresses hold on Linux only.
QString Tail()
{
    return "&os_name=Linux&os_version=" + System::Environment::GetOperatingSystemVersion().ToString() +
           "&os_bitness=" + (System::Environment::Is64BitOperatingSystem ? "64" : "32");
}

TEST(BaseStationStatusRequestUrlTest, ParametersFollowTheTechnology)
{
    struct Case
    {
        char const* name;
        char const* serverUrl;
        Network::DEVICE_CONNECTION_MODE mode;
        double transmitPower;
        char const* ipAddress;
        QString expected;
    };
    QString const common = "&model_name=default&cinr_table_version=0&product_version=2.3.5.6606" + Tail();
    // The technology picks the identity and cell parameters: LTE sends imei, iccid, imsi and ecgi,
    // 3G the same identities with cgi but no signal-to-noise value, WiMAX only mac and bsid, and
    // no service none of them. A power of -0.05 gives -0.5 in tenths and is cut to 0 without a
    // sign. The ip parameter appears only when there is an address, and the slash is added only to
    // a server address that is not empty.
    Case const cases[] = {
        {"LTE, a slash added", "https://s/x", Network::DEVICE_CONNECTION_MODE_Lte, 23.47, "",
         "https://s/x/bs_status?action=set_device_status&imei=356938035643809&iccid=8970101234567890123"
         "&imsi=250011234567890&ecgi=250110012345&dl_rssi=-70&dl_sinr=14&dl_rsrp=-95&dl_rsrq10=-105&tx_power10=234" +
             common + "&dl_speed=1536&ul_speed=256"},
        {"WiMAX, MAC and id without colons", "https://s/", Network::DEVICE_CONNECTION_MODE_Wimax, -0.05, "10.0.0.2",
         "https://s/bs_status?action=set_device_status&mac=001e10abCDef&bsid=250110012345&dl_rssi=-70&dl_cinr=14"
         "&tx_power10=0" + common + "&dl_speed=1536&ul_speed=256&ip=10.0.0.2"},
        {"3G", "https://s/", Network::DEVICE_CONNECTION_MODE_Hspa, 0, "",
         "https://s/bs_status?action=set_device_status&imei=356938035643809&iccid=8970101234567890123"
         "&imsi=250011234567890&cgi=250110012345&dl_rssi=-70&tx_power10=0" + common + "&dl_speed=1536&ul_speed=256"},
        {"no technology, no server", "", Network::DEVICE_CONNECTION_MODE_NoService, 0, "",
         "bs_status?action=set_device_status&tx_power10=0" + common + "&dl_speed=1536&ul_speed=256"},
    };
    for (Case const& c : cases)
    {
        NetworkStatistics statistics = Lte();
        statistics.connectionMode = c.mode;
        statistics.transmitPower = c.transmitPower;
        statistics.ipAddress = c.ipAddress;
        EXPECT_EQ(BaseStationStatusManager::MakeNetworkStatusRequestUrl(c.serverUrl, Modem(), statistics), c.expected)
            << c.name;
    }

    // Values are percent-encoded; a hostile id cannot add parameters.
    NetworkStatistics hostile = Lte("25011&ip=1.2.3.4#");
    // The & at both ends shows that the whole id stays one value. Unencoded, its & would begin a
    // second parameter and its # would cut off the rest of the query as a fragment.
    EXPECT_TRUE(BaseStationStatusManager::MakeNetworkStatusRequestUrl("https://s/", Modem(), hostile)
                    .contains("&ecgi=25011%26ip%3D1.2.3.4%23&"));
}

TEST(BaseStationStatusSupportTest, OnlyTheOperatorsCellsAndWimaxAreReported)
{
    struct Case
    {
        Network::DEVICE_CONNECTION_MODE mode;
        char const* cell;
        bool supported;
    };
    // For LTE, EDGE and UMTS the id must begin with 25011; the bare prefix is enough, while 25012
    // or an empty id is refused. WiMAX passes without an id. For the remaining modes even an
    // accepted id does not help.
    Case const cases[] = {
        {Network::DEVICE_CONNECTION_MODE_Lte, "250110012345", true},
        {Network::DEVICE_CONNECTION_MODE_Lte, "250120012345", false},
        {Network::DEVICE_CONNECTION_MODE_Edge, "25011", true},
        {Network::DEVICE_CONNECTION_MODE_Umts, "", false},
        {Network::DEVICE_CONNECTION_MODE_Wimax, "", true},
        {Network::DEVICE_CONNECTION_MODE_Wifi, "250110012345", false},
        {Network::DEVICE_CONNECTION_MODE_Ethernet, "250110012345", false},
        {Network::DEVICE_CONNECTION_MODE_Cdma2000, "250110012345", false},
        {Network::DEVICE_CONNECTION_MODE_NoService, "250110012345", false},
    };
    for (Case const& c : cases)
    {
        NetworkStatistics statistics;
        statistics.connectionMode = c.mode;
        statistics.baseStationId = c.cell;
        EXPECT_EQ(BaseStationStatusManager::IsBaseStationSupported(statistics), c.supported)
            << c.mode << " " << c.cell;
    }
}

class BaseStationStatusManagerTest : public Testing::OperatorServerFixture
{
protected:
    void SetUp() override
    {
        OperatorServerFixture::SetUp();
        // Switched on for each test; the one about the disabled manager turns it off again before
        // creating its manager.
        System::Settings::SetGlobalBoolean("BaseStationStatusEnabled", true);
    }

    // A server answering each path from the table; a path not in it gets 404.
    void Start(QMap<QByteArray, HttpReply> const& replies)
    {
        // The table is copied into the handler, which outlives this call. The key is what precedes
        // "bs_status" in the request: "/a/bs_status?action=..." is looked up as "/a/".
        server_ = Serve([replies](HttpRequest const& request) {
            QByteArray const path = request.target.left(request.target.indexOf("bs_status"));
            return replies.value(path, HttpReply::Make(404));
        });
        // Requests go to /a/ unless a test stores another address.
        ServiceSettings::SetNetworkStatusServerUrl(server_->Url("/a/"));
    }

    int RequestCount() const { return server_->GetRequests().size(); }

    // An update, and the end of the request it may have started.
    static void UpdateAndSettle(BaseStationStatusManager& manager, NetworkStatistics const& statistics)
    {
        // Without the wait a request could still be under way when the test reads counts, cached
        // status or log. Tests call Update alone where they expect no request or want one still
        // running.
        manager.Update(Modem(), statistics);
        manager.WaitForRequests();
    }

    // Counts the StatusUpdated events and keeps the last record.
    void Subscribe(BaseStationStatusManager& manager)
    {
        // The handler holds a pointer to the fixture, so a subscribed manager must not outlive it;
        // the tests keep theirs as locals.
        manager.StatusUpdated.Add(System::Delegate<void(BaseStationStatus)>([this](BaseStationStatus status) {
            QMutexLocker lock(&eventsLock_);
            ++events_;
            lastEvent_ = status;
        }));
    }

    int Events()
    {
        QMutexLocker lock(&eventsLock_);
        return events_;
    }

    std::unique_ptr<Testing::LocalHttpsServer> server_;
    // The events can be raised on another thread than the test body, so the counter is changed and
    // read under this lock.
    QMutex eventsLock_;
    int events_ = 0;
    BaseStationStatus lastEvent_;
};

TEST_F(BaseStationStatusManagerTest, DisabledManagerAsksNothing)
{
    Start({{"/a/", HttpReply::Make(200, "bs_status=2\n")}});
    System::Settings::SetGlobalBoolean("BaseStationStatusEnabled", false);
    {
        // The manager is destroyed before the counts are read. Its destructor waits for a running
        // request, so a late one could not slip past the checks.
        BaseStationStatusManager manager;
        Subscribe(manager);
        manager.Update(Modem(), Lte());
        // A status of -1 means that nothing is known about the cell.
        EXPECT_EQ(manager.GetStatus(LteCell).status, -1);
    }
    EXPECT_EQ(RequestCount(), 0);
    EXPECT_EQ(Events(), 0);
}

TEST_F(BaseStationStatusManagerTest, AFreshStatusIsRaisedAtEachUpdateUntilItExpires)
{
    // The reply is a list of name=value lines. One value is deliberately not a number, to show
    // that it falls back to its default without spoiling the others.
    Start({{"/a/", HttpReply::Make(200, "bs_status=2\nupdate_interval=60\ncinr_min_dl=12\ncinr_max_dl=30\n"
                                        "dl_rr_util_rate_avg=abc\n")}});
    LogCapture log;
    BaseStationStatusManager manager;
    Subscribe(manager);

    UpdateAndSettle(manager, Lte());
    ASSERT_EQ(RequestCount(), 1);
    EXPECT_TRUE(server_->GetRequests().first().target.startsWith("/a/bs_status?action=set_device_status&imei="));
    EXPECT_EQ(Events(), 1); // the reply itself
    BaseStationStatus const status = manager.GetStatus(LteCell);
    EXPECT_EQ(status.status, 2);
    EXPECT_EQ(status.cinrMinDl, 12);
    EXPECT_EQ(status.cinrMaxDl, 30);
    EXPECT_EQ(status.utilRateDl, 80); // not a number: the default
    EXPECT_EQ(status.imsi, "250011234567890");
    EXPECT_TRUE(log.ReadAll().contains("BaseStationStatusManager: Base station baseStationId = 250110012345, status = 2, "
                                       "update_interval = 60 sec, cinr_min_dl = 12, cinr_max_dl = 30, "
                                       "util_rate_dl = 80"))
        << log.ReadAll().toStdString();
    // The interval from the reply is also written to the settings, so it outlasts this manager.
    EXPECT_EQ(ServiceSettings::GetNetworkStatusServerUpdateInterval(), 60u);

    // At 59 of 60 seconds the cached status still counts. Each of the two updates raises it again,
    // which makes 1 + 2 = 3 events, and the server is not asked.
    Advance(59);
    manager.Update(Modem(), Lte());
    manager.Update(Modem(), Lte());
    EXPECT_EQ(Events(), 3);
    EXPECT_EQ(lastEvent_.cinrMinDl, 12);
    EXPECT_EQ(RequestCount(), 1);

    // The age is now exactly 60 seconds, which already counts as expired.
    Advance(1);
    UpdateAndSettle(manager, Lte());
    EXPECT_EQ(RequestCount(), 2);
}

TEST_F(BaseStationStatusManagerTest, AnEmptyBodyIsASuccessWithoutStatus)
{
    Start({{"/a/", HttpReply::Make(200)}});
    BaseStationStatusManager manager;
    Subscribe(manager);
    UpdateAndSettle(manager, Lte());
    // An answer without a status still holds back the next request: 299 seconds later Update sends
    // nothing, and with no status to report it raises no event either.
    Advance(299);
    manager.Update(Modem(), Lte());
    EXPECT_EQ(RequestCount(), 1);
    EXPECT_EQ(Events(), 0);
    EXPECT_EQ(manager.GetStatus(LteCell).status, -1);
}

TEST_F(BaseStationStatusManagerTest, AReplyPastItsCapIsRefusedWithAWarning)
{
    // 12 bytes of a valid status line and 65536 line feeds make 65548 bytes. The status stands at
    // the very front, so a reply merely cut at the cap would still yield 4; the expected -1 shows
    // that the whole reply is dropped.
    Start({{"/a/", HttpReply::Make(200, "bs_status=4\n" + QByteArray(64 * 1024, '\n'))}});
    LogCapture log;
    BaseStationStatusManager manager;
    UpdateAndSettle(manager, Lte());
    EXPECT_EQ(manager.GetStatus(LteCell).status, -1);
    QString const text = log.ReadAll();
    EXPECT_TRUE(text.contains("WARN  BaseStationStatusManager: Refused the reply of " + server_->Url("/a/") +
                              ": Answer larger than 65536 bytes"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Number of fails = 1"));
}

TEST_F(BaseStationStatusManagerTest, TwoRedirectsAreFollowedAndTheThirdFails)
{
    // The address is known only once the server runs, so the handler refers to this variable and
    // sees the value assigned below, before the first request. Declared ahead of the server, it
    // also outlives the handler.
    QString base;
    std::unique_ptr<Testing::LocalHttpsServer> const server = Serve([&base](HttpRequest const& request) {
        for (char const* hop : {"/a/", "/b/", "/c/"})
        {
            // Each hop leads to the next letter: 'a' + 1 is 'b', so /a/ goes to /b/, /b/ to /c/
            // and /c/ to /d/, which matches no hop and gets the status.
            if (request.target.startsWith(hop))
                return HttpReply::Make(301, "", {"Location: " + base.toUtf8() + char(hop[1] + 1) + "/"});
        }
        return HttpReply::Make(200, "bs_status=4\n");
    });
    base = server->Url("/");
    LogCapture log;
    {
        // From /b/ the way to /d/ takes two redirects, which is still allowed.
        ServiceSettings::SetNetworkStatusServerUrl(base + "b/");
        BaseStationStatusManager manager;
        UpdateAndSettle(manager, Lte());
        EXPECT_EQ(manager.GetStatus(LteCell).status, 4);
        // The last redirect's target is the address from now on.
        EXPECT_EQ(ServiceSettings::GetNetworkStatusServerUrl(), base + "d/");
    }
    {
        // From /a/ it takes three. The request fails, and the stored address stays as it was
        // instead of moving to a hop halfway.
        ServiceSettings::SetNetworkStatusServerUrl(base + "a/");
        BaseStationStatusManager manager;
        UpdateAndSettle(manager, Lte("250119999"));
        EXPECT_EQ(manager.GetStatus("250119999").status, -1);
        EXPECT_EQ(ServiceSettings::GetNetworkStatusServerUrl(), base + "a/");
    }
    QString const text = log.ReadAll();
    EXPECT_TRUE(text.contains("BaseStationStatusManager: Base station status request failed. Redirection chain too long"));
    EXPECT_TRUE(text.contains("Base station status request failed. Number of fails = 1"));
    // The identities in the request never reach the log.
    EXPECT_FALSE(text.contains("250011234567890"));
}

TEST_F(BaseStationStatusManagerTest, ARedirectToPlainHttpIsRefused)
{
    Start({{"/a/", HttpReply::Make(302, "", {"Location: http://127.0.0.1:1/x/"})}});
    LogCapture log;
    BaseStationStatusManager manager;
    UpdateAndSettle(manager, Lte());
    // The redirect is not followed, and the refusal counts as a failed request.
    EXPECT_EQ(RequestCount(), 1);
    EXPECT_TRUE(log.ReadAll().contains(
        "ERROR BaseStationStatusManager: Refused a network-status server address that is not https: http://127.0.0.1:1/x/"));
    EXPECT_TRUE(log.ReadAll().contains("Number of fails = 1"));
}

TEST_F(BaseStationStatusManagerTest, ServerAnswersSteerTheNextRequests)
{
    // 401 with a retry time: the wait uses that interval; 503: no request until the next reset.
    Start({{"/a/", HttpReply::Make(401, "", {"Retry-After: 120"})}, {"/b/", HttpReply::Make(503)}});
    BaseStationStatusManager manager;
    UpdateAndSettle(manager, Lte());
    // Retry-After is in seconds: at 119 the manager still waits, and at 120 it asks again.
    Advance(119);
    manager.Update(Modem(), Lte());
    EXPECT_EQ(RequestCount(), 1);
    Advance(1);
    UpdateAndSettle(manager, Lte());
    EXPECT_EQ(RequestCount(), 2);

    ServiceSettings::SetNetworkStatusServerUrl(server_->Url("/b/"));
    // Makes the manager take up the address just stored.
    manager.Reset();
    Advance(300);
    UpdateAndSettle(manager, Lte());
    EXPECT_EQ(RequestCount(), 3);
    // The time is up, so what holds the request back is the 503 alone. The Reset below lifts that,
    // and the next update asks at once, without the clock moving again.
    Advance(300);
    manager.Update(Modem(), Lte());
    EXPECT_EQ(RequestCount(), 3);
    manager.Reset();
    UpdateAndSettle(manager, Lte());
    EXPECT_EQ(RequestCount(), 4);
}

TEST_F(BaseStationStatusManagerTest, ForcedModeAsksAtMostEveryFiveSecondsForItsTries)
{
    Start({{"/a/", HttpReply::Make(500)}});
    BaseStationStatusManager manager;
    // Set before the first update, so that one already uses up a try. The second comes no sooner
    // than 5 seconds later, though the first answer was an error.
    manager.SetForceUpdateTriesCount(2);
    UpdateAndSettle(manager, Lte());
    Advance(4);
    manager.Update(Modem(), Lte());
    EXPECT_EQ(RequestCount(), 1);
    Advance(1);
    UpdateAndSettle(manager, Lte());
    EXPECT_EQ(RequestCount(), 2);
    // The tries are used up: the cached entry is fresh again.
    Advance(5);
    manager.Update(Modem(), Lte());
    EXPECT_EQ(RequestCount(), 2);
}

TEST_F(BaseStationStatusManagerTest, TheCacheKeepsTheFiveLatestBaseStations)
{
    Start({{"/a/", HttpReply::Make(200, "bs_status=1\n")}});
    BaseStationStatusManager manager;
    // Asks for one station more than the cache holds, each settled before the next so that their
    // order is fixed. The first one must then be gone and the rest kept.
    for (int cell = 0; cell < BaseStationStatusManager::MAX_CACHED_STATIONS + 1; ++cell)
    {
        UpdateAndSettle(manager, Lte(LteCell + QString::number(cell)));
    }
    EXPECT_EQ(manager.GetStatus(LteCell + "0").status, -1);
    for (int cell = 1; cell <= BaseStationStatusManager::MAX_CACHED_STATIONS; ++cell)
        EXPECT_EQ(manager.GetStatus(LteCell + QString::number(cell)).status, 1) << cell;
}

TEST_F(BaseStationStatusManagerTest, PlainHttpAndEmptyAddressesAreNeverAsked)
{
    LogCapture log;
    ServiceSettings::SetNetworkStatusServerUrl("http://127.0.0.1:1/");
    {
        // Each address gets a manager of its own with its own failure count, so "Number of fails =
        // 1" is logged twice. Leaving the scope ends any request before the log is read.
        BaseStationStatusManager manager;
        manager.Update(Modem(), Lte());
    }
    ServiceSettings::SetNetworkStatusServerUrl("");
    {
        BaseStationStatusManager manager;
        manager.Update(Modem(), Lte());
    }
    QString const text = log.ReadAll();
    EXPECT_TRUE(text.contains(
        "ERROR BaseStationStatusManager: Refused a network-status server address that is not https: http://127.0.0.1:1/"));
    EXPECT_TRUE(text.contains("BaseStationStatusManager: Base station status request failed: no server address"));
    EXPECT_EQ(text.count("Number of fails = 1"), 2);
}

TEST_F(BaseStationStatusManagerTest, ShutdownWaitsForAStalledRequest)
{
    HttpReply stall;
    stall.ending = HttpReply::StallBeforeAnswer;
    Start({{"/a/", stall}});
    LogCapture log;
    auto manager = std::make_unique<BaseStationStatusManager>();
    manager->Update(Modem(), Lte());
    // The request must have reached the server before the shutdown starts, or there would be
    // nothing to wait for.
    ASSERT_TRUE(Testing::RunUntil([this] { return RequestCount() == 1; }));
    ServiceFacade::SetStopping(true);
    // Written by the stopping thread and read by the test, hence atomic.
    std::atomic<bool> destroyed{false};
    std::thread stopping([&] {
        manager.reset();
        destroyed = true;
    });
    // The manager stays until its request ends, here when the server goes.
    EXPECT_FALSE(destroyed);
    // Has to come before the join: the stalled request ends when its server goes, and only then
    // can the destructor, and with it the thread, finish. The request ends as a failure, as the
    // log shows.
    server_.reset();
    stopping.join();
    EXPECT_TRUE(log.ReadAll().contains("Number of fails = 1")) << log.ReadAll().toStdString();
}

} // namespace BaseStationStatusManagerTesting
