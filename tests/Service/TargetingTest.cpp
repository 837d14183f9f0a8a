/*
 * Checks which subscriber and device identities are chosen for a network technology and when the
 * service stores them in its settings. The first test calls TargetingIdentities::For directly with
 * a table of technologies. The others run the service's network statistics update with a fake
 * modem in a given connection mode and compare the cached values before and after.
 */
#include "tests/Service/ConnectionControlFixture.h"

#include "Service/TargetingIdentities.h"
#include "tests/support/AssertRecorder.h"

namespace ConnectionControlTesting {

namespace {

Network::DeviceInfo TargetingDevice(QString const& iccid)
{
    Network::DeviceInfo information;
    information.imsi = "262019876543210";
    information.imei = "356938035643809";
    information.iccid = iccid;
    // Mixed case on purpose: the expected values show that the colons are removed and the letters
    // keep their case.
    information.macAddress = "00:1A:2b:3C:4d:5E";
    return information;
}

class TargetingTest : public ConnectionControlFixture
{
protected:
    // The mode has to be set before the update is queued, since the update reads it from the
    // modem.
    void UpdateWithMode(Network::DEVICE_CONNECTION_MODE mode)
    {
        modem_->connectionMode = mode;
        OnQueue(&MainService::Invoker_UpdateNetworkStatistics);
    }

    static QStringList Cached()
    {
        QStringList values;
        // The same order as the expected lists: IMSI, IMEI, ICCID, MAC, short device id.
        for (char const* key : {"cached_imsi", "cached_imei", "cached_iccid", "cached_mac", "cached_short_device_id"})
            values << ServiceSettings::GetCachedTargetingParameter(key);
        return values;
    }
};

} // namespace

TEST(TargetingIdentitiesTest, TheTechnologyChoosesTheIdentities)
{
    struct Case
    {
        char const* name;
        int technology;
        QString iccid;
        QStringList expected; // IMSI, IMEI, ICCID, MAC, short device id
        bool hasService;
    };
    QString const imsi = "262019876543210";
    QString const imei = "356938035643809";
    // For LTE the short id is the ten digits before the ICCID's last one: 20 digits ending in
    // 01234567890 give 0123456789, and the 19-digit number gives 0012345678. With only ten digits
    // there are not enough before the last, and the whole ICCID is used. 3G takes the IMSI and
    // WiMAX the bare MAC. CDMA2000 has no identities but still counts as service, unlike
    // technology 0.
    Case const cases[] = {
        {"Lte20", Network::NETWORK_TECHNOLOGY_Lte, "89490200001234567890",
         {imsi, imei, "89490200001234567890", "", "0123456789"}, true},
        {"Lte19", Network::NETWORK_TECHNOLOGY_Lte, "8949020000123456789",
         {imsi, imei, "8949020000123456789", "", "0012345678"}, true},
        {"Lte10", Network::NETWORK_TECHNOLOGY_Lte, "8949020000", {imsi, imei, "8949020000", "", "8949020000"}, true},
        {"ThreeG", Network::NETWORK_TECHNOLOGY_3g, "8949", {imsi, imei, "8949", "", imsi}, true},
        {"Wimax", Network::NETWORK_TECHNOLOGY_Wimax, "8949", {"", "", "", "001A2b3C4d5E", "001A2b3C4d5E"}, true},
        {"Cdma2000", Network::NETWORK_TECHNOLOGY_Cdma2000, "8949", {"", "", "", "", ""}, true},
        {"NoService", 0, "8949", {"", "", "", "", ""}, false},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        TargetingIdentities const identities = TargetingIdentities::For(c.technology, TargetingDevice(c.iccid));
        EXPECT_EQ((QStringList{identities.imsi, identities.imei, identities.iccid, identities.mac,
                               identities.shortDeviceId}),
                  c.expected);
        EXPECT_EQ(identities.hasService, c.hasService);
    }
    Testing::AssertRecorder asserts;
    // Wi-Fi is not answered with empty identities as technology 0 is: the call throws an int,
    // which a caller has to catch.
    EXPECT_THROW(TargetingIdentities::For(Network::NETWORK_TECHNOLOGY_Wifi, TargetingDevice("8949")), int);
}

TEST_F(TargetingTest, ATechnologyChangeStoresTheIdentitiesAndNoServiceKeepsThem)
{
    Start();
    modem_->SetDeviceInfo(TargetingDevice("89490200001234567890"));
    AdoptModem(Network::DEVICE_STATE_Connected);
    UpdateWithMode(Network::DEVICE_CONNECTION_MODE_Lte);
    QStringList const lte{"262019876543210", "356938035643809", "89490200001234567890", "", "0123456789"};
    EXPECT_EQ(Cached(), lte);
    // Without service the chosen identities are all empty, so storing them would wipe the cache;
    // the LTE values must remain.
    UpdateWithMode(Network::DEVICE_CONNECTION_MODE_NoService);
    EXPECT_EQ(Cached(), lte);
}

TEST_F(TargetingTest, AWifiModeAbandonsOnlyTheTargetingUpdate)
{
    Start();
    modem_->SetDeviceInfo(TargetingDevice("89490200001234567890"));
    AdoptModem(Network::DEVICE_STATE_Connected);
    UpdateWithMode(Network::DEVICE_CONNECTION_MODE_Umts);
    // A successful 3G update fills the cache first, so that an unchanged cache afterwards means
    // something.
    QStringList const umts = Cached();
    Testing::AssertRecorder asserts;
    // The mode is set outside CallsOf, so that only the update's own calls are recorded. The
    // exception for Wi-Fi must end just the targeting step: all three statistics are still passed
    // on, and the service stays connected.
    modem_->connectionMode = Network::DEVICE_CONNECTION_MODE_Wifi;
    EXPECT_EQ(Briefs(CallsOf([this] { OnQueue(&MainService::Invoker_UpdateNetworkStatistics); })),
              (QStringList{"SetNetworkStatisticsMain", "SetNetworkStatisticsWifi", "SetNetworkStatisticsFixed"}));
    EXPECT_EQ(Cached(), umts);
    EXPECT_EQ(service_->GetState(), Network::STATE_Connected);
}

} // namespace ConnectionControlTesting
