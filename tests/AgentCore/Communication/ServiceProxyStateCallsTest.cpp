/*
 * Checks how the service's state, statistics, device and capability calls become App properties,
 * mostly by calling the handlers on a proxy without a pipe; the device descriptions also travel
 * through a real link. Tests about notifications make a first call to fill the properties, then
 * start WatchProperties and repeat the call with little or nothing changed, so that changes_ holds
 * the effect of the second call alone. Statistics that are compared in this way first pass through
 * Received, as a repeated call would from the wire.
 */
#include "Basis/Network/DeviceConnectionMode.h"
#include "Basis/System/DateTime.h"
#include "tests/AgentCore/Communication/ServiceLinkFixture.h"

using namespace Zorv;
using namespace Zorv::Testing;
using Network::NetworkStatistics;

namespace {

class ServiceProxyStateCallsTest : public ServiceLinkFixture
{
protected:
    // As the wire gives it: empty texts arrive empty, not null.
    static NetworkStatistics Received(NetworkStatistics const& sent)
    {
        // Written to and read back from the same message, which gives the texts the form they have
        // after a transfer.
        Communication::ProtocolMessage message;
        NetworkStatistics::Serialize(message, sent);
        NetworkStatistics received;
        NetworkStatistics::Deserialize(message, received);
        return received;
    }

    ServiceProxy handlers_;
};

// The clock is a global because SetNowSource is given a plain function, which cannot carry a
// captured value.
qint64 StateTestClock = 0;
qint64 StateTestNow()
{
    return StateTestClock;
}

// An equal figure stays silent on the second call, but the five that carry a no-value mark are
// removed anew and notify even though they are already absent.
TEST_F(ServiceProxyStateCallsTest, RepeatedMainStatisticsNotifyOnlyTheMarkedFigures)
{
    NetworkStatistics sent;
    sent.connectionMode = Network::DEVICE_CONNECTION_MODE_HspaPlus;
    NetworkStatistics const statistics = Received(sent);
    handlers_.SetNetworkStatisticsMain(statistics);
    EXPECT_EQ(App().GetPropertyVariant("NetworkTechnology"), 8);
    // Statistics left at their defaults hold the no-value mark for the signal quality, so the
    // property does not exist after the first call.
    EXPECT_FALSE(App().HasProperty("SignalQuality"));
    WatchProperties("App.Properties");
    handlers_.SetNetworkStatisticsMain(statistics);
    EXPECT_EQ(changes_,
              (QStringList{"SignalQuality=<removed>", "SignalStrength=<removed>", "ReferenceSignalQuality=<removed>",
                           "ReferenceSignalStrength=<removed>", "TransmitPower=<removed>"}));
}

// Certain numbers in the main link's figures mean that there is no value, and the property is then
// removed instead of written.
TEST_F(ServiceProxyStateCallsTest, NoValueMarksRemoveOnlyMainLinkFigures)
{
    // Each case changes one field of otherwise default statistics. The marks are single values,
    // not limits: a transmit power of 44.0 removes the property while 44.5 is stored.
    struct Case
    {
        char const* name;
        std::function<void(NetworkStatistics&)> set;
        char const* property;
        QVariant stored; // invalid: removed
    } const cases[] = {
        {"quality 127", [](NetworkStatistics& s) { s.signalQuality = 127; }, "SignalQuality", QVariant()},
        {"quality 60", [](NetworkStatistics& s) { s.signalQuality = 60; }, "SignalQuality", 60},
        {"strength 127", [](NetworkStatistics& s) { s.signalStrength = 127; }, "SignalStrength", QVariant()},
        {"reference quality 127.0", [](NetworkStatistics& s) { s.referenceSignalQuality = 127.0; },
         "ReferenceSignalQuality", QVariant()},
        {"reference quality 12.5", [](NetworkStatistics& s) { s.referenceSignalQuality = 12.5; },
         "ReferenceSignalQuality", 12.5},
        {"reference strength 127", [](NetworkStatistics& s) { s.referenceSignalStrength = 127; },
         "ReferenceSignalStrength", QVariant()},
        {"transmit power 44.0", [](NetworkStatistics& s) { s.transmitPower = 44.0; }, "TransmitPower", QVariant()},
        {"transmit power 44.5", [](NetworkStatistics& s) { s.transmitPower = 44.5; }, "TransmitPower", 44.5},
        {"limited service", [](NetworkStatistics& s) { s.connectionMode = Network::DEVICE_CONNECTION_MODE(2); },
         "NetworkTechnology", 0},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        NetworkStatistics statistics;
        c.set(statistics);
        handlers_.SetNetworkStatisticsMain(statistics);
        // Reading a removed property gives an invalid QVariant, which is what the removal cases
        // expect.
        EXPECT_EQ(App().GetPropertyVariant(c.property), c.stored);
    }
    NetworkStatistics wifi;
    wifi.signalStrength = 127;
    handlers_.SetNetworkStatisticsWifi(wifi);
    // The same 127 is an ordinary figure for the Wi-Fi link and is stored as it comes.
    EXPECT_EQ(App().GetPropertyVariant("WifiSignalStrength"), 127);
    EXPECT_EQ(App().GetPropertyVariant("PinTriesRemained"), -1);
}

TEST_F(ServiceProxyStateCallsTest, SetStateAfterTheServiceStoppedTurnsTheAppRunningFirst)
{
    // Brings the App to the stopped state first, so that the next SetState has to change AppState
    // as well as MainState.
    ServiceProxy::SetServiceStopped();
    WatchProperties("App.Properties");
    handlers_.SetState(Network::STATE_Connected);
    // The repeated state changes nothing, so the list still holds one entry for each property.
    handlers_.SetState(Network::STATE_Connected);
    EXPECT_EQ(changes_, (QStringList{"AppState=3", "MainState=8"}));
    // Losing the device does not stop the App: AppState follows the service, not the device.
    handlers_.SetState(Network::STATE_DeviceAbsent);
    EXPECT_EQ(App().GetPropertyVariant("AppState"), 3);
    // A state the enumeration does not know is logged by its number and still written.
    LogCapture log;
    handlers_.SetState(Network::STATE(77));
    EXPECT_EQ(App().GetPropertyVariant("MainState"), 77);
    EXPECT_TRUE(log.ReadAll().contains("ServiceProxy::SetState(state = 77)"));
}

// A number of 19 or 20 digits is shortened to ten digits that end just before its last one; other
// lengths are shown whole.
TEST_F(ServiceProxyStateCallsTest, ShortDeviceIdFollowsTheIccidLength)
{
    QString const digits = "8970199123456789012";
    struct Case
    {
        QString iccid;
        QString shortId;
    } const cases[] = {
        {"", ""},
        {digits.left(18), digits.left(18)},
        {digits.left(19), digits.left(19).mid(8, 10)},
        {digits.left(19) + "7", (digits.left(19) + "7").mid(9, 10)},
        {digits.left(19) + "78", digits.left(19) + "78"},
    };
    for (Case const& c : cases)
    {
        Network::DeviceInfo info;
        info.iccid = c.iccid;
        handlers_.SetDeviceInfoMain(info);
        EXPECT_EQ(App().GetPropertyVariant("ShortDeviceId").toString(), c.shortId) << c.iccid.size();
    }
}

TEST_F(ServiceProxyStateCallsTest, DeviceDescriptionsThroughTheWire)
{
    ConnectToService();
    Network::DeviceInfo main;
    main.supportedNetworkTechnologies = Network::NETWORK_TECHNOLOGY_Lte | Network::NETWORK_TECHNOLOGY_3g;
    main.modelName = "E3372";
    Network::DeviceInfo fixed;
    fixed.availableAdapters = {{"eth0", "Wired"}, {"eth1", "Dock"}};
    fixed.isAdapterAutoSelected = true;
    // One buffer for each description, so that each call carries the bytes of its own device
    // alone.
    Communication::ProtocolMessage mainBytes, fixedBytes;
    Network::DeviceInfo::Serialize(mainBytes, main);
    Network::DeviceInfo::Serialize(fixedBytes, fixed);
    Push({Call("SetDeviceInfoMain", QByteArray(mainBytes.GetBuffer(), mainBytes.GetBufferLen())),
          Call("SetDeviceInfoFixed", QByteArray(fixedBytes.GetBuffer(), fixedBytes.GetBufferLen()))});
    QVariant const technologies = App().GetPropertyVariant("SupportedNetworkTechnologies");
    // The property must hold the flags type itself, since a reader that asks for it by type would
    // not be served by a plain number.
    EXPECT_STREQ(technologies.typeName(), "QFlags<Zorv::Network::NETWORK_TECHNOLOGY>");
    EXPECT_EQ(technologies.value<Network::NETWORK_TECHNOLOGIES>(), main.supportedNetworkTechnologies);
    EXPECT_EQ(App().GetPropertyVariant("ModelName"), "E3372");
    // The adapters arrive as a map from id to name.
    EXPECT_EQ(App().GetPropertyVariant("FixedAvailableAdapters"),
              QVariant(QVariantMap{{"eth0", "Wired"}, {"eth1", "Dock"}}));
    EXPECT_EQ(App().GetPropertyVariant("IsFixedAdapterAutoSelected"), true);
}

TEST_F(ServiceProxyStateCallsTest, TrafficSampleDateChangesFirstAfterLocalMidnight)
{
    // Local time is meant: the sample date changes at local midnight, whatever the UTC date is.
    QDateTime const beforeMidnight(QDate(2026, 3, 9), QTime(23, 59, 59));
    StateTestClock = beforeMidnight.toSecsSinceEpoch();
    System::DateTime::SetNowSource(&StateTestNow);
    NetworkStatistics statistics;
    // The first call stores the date of 9 March before the watching starts, so the change to the
    // next day can be seen.
    handlers_.SetNetworkStatisticsFixed(Received(statistics));
    WatchProperties("App.Properties");
    statistics.totalBytesSentToday = 5;
    // Two seconds on from 23:59:59 is 00:00:01 on 10 March.
    StateTestClock += 2;
    handlers_.SetNetworkStatisticsFixed(Received(statistics));
    // The real clock comes back before the first ASSERT, which would leave the test at once on
    // failure and keep the false clock for later tests.
    System::DateTime::SetNowSource(nullptr);
    // The date is written before the new counter, so a reader of the counter already finds the day
    // it belongs to. Figures that stayed equal add no entries.
    ASSERT_EQ(changes_.size(), 2);
    EXPECT_TRUE(changes_[0].startsWith("TrafficSampleDate=2026-03-10T00:00:00")) << changes_[0].toStdString();
    EXPECT_EQ(changes_[1], "FixedTotalBytesSentToday=5");
}

TEST_F(ServiceProxyStateCallsTest, CapabilitiesGoToSixPropertiesAndFiveLogPairs)
{
    LogCapture log;
    // The values alternate so that neighbouring arguments mixed up would show. The fifth, true, is
    // the Wi-Fi switch: it reaches its property but is the one left out of the log line.
    handlers_.SetDeviceCapabilities(true, false, true, false, true, false);
    EXPECT_EQ(App().GetPropertyVariant("IsWifiTurnOffSupported"), true);
    EXPECT_EQ(App().GetPropertyVariant("IsTurnOffSupported"), false);
    EXPECT_EQ(App().GetPropertyVariant("IsFixedTurnOffSupported"), false);
    EXPECT_TRUE(log.ReadAll().contains(
        "ServiceProxy::SetDeviceCapabilities(isReadyToConnectSupported = True, isManualScanSupported = False, "
        "isLedSupported = True, isTurnOffSupported = False, isFixedTurnOffSupported = False)"));
}

} // namespace

namespace {

// Calls still queued when the agent has taken its tree down are dropped.
TEST_F(ServiceProxyStateCallsTest, CallsAfterTheTreeIsGoneAreDropped)
{
    // From here until the tree is created again App() must not be used, as it looks its unit up in
    // the tree.
    GuiUnits::GuiUnitsTree::DeleteInstance();
    LogCapture log;
    handlers_.SetState(Network::STATE_Connected);
    ServiceProxy::SetServiceStopped();
    EXPECT_TRUE(
        log.ReadAll().contains("WARN  ServiceProxy::SetState: the App properties are gone, the call is dropped"));
    EXPECT_TRUE(log.ReadAll().contains("WARN  ServiceProxy::SetServiceStopped: the App properties are gone"));
    // Puts a tree back for the fixture's destructor, which deletes one itself. The new tree lacks
    // the properties units, which nothing reads after this point.
    GuiUnits::GuiUnitsTree::CreateInstance();
}

} // namespace
