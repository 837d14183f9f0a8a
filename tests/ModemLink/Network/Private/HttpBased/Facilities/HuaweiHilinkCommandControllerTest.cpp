// The HiLink controller as the device sees it, through the base interface,
// against the real fake modem web server.
#include "Basis/System/PlainTextProperties.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/HuaweiHilinkCommandController.h"
#include "tests/ModemLink/Network/Private/HttpBased/Facilities/ControllerFakeFixture.h"
#include "tests/ModemLink/Network/Private/HttpBased/Facilities/HilinkFakeFixture.h"
#include "tests/support/LogCapture.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Zorv;
using namespace Zorv::Network;
using namespace Zorv::Network::Private::Facilities;
using Testing::HilinkCommandLine;

namespace {

using HuaweiHilinkCommandControllerTest = Testing::ControllerFakeFixture<HuaweiHilinkCommandController>;

} // namespace

TEST_F(HuaweiHilinkCommandControllerTest, TheModemKeepsItsOwnAddressWhateverTheNameResolvesTo)
{
    EXPECT_EQ(controller_.GetHostAddress().toStdString(), "192.168.1.1");
    EXPECT_FALSE(controller_.GetHostName().isEmpty());
    QStringList resolvedNames;
    controller_.SetHostResolver([&resolvedNames](QString const& name) {
        resolvedNames << name;
        return QString("10.1.2.3");
    });
    Testing::LogCapture log;
    controller_.PerformHostResolution(timeouts_);
    controller_.PerformHostResolution(timeouts_);
    EXPECT_EQ(resolvedNames, (QStringList{controller_.GetHostName(), controller_.GetHostName()}));
    EXPECT_EQ(controller_.GetHostAddress().toStdString(), "192.168.1.1");
    EXPECT_EQ(log.ReadAll().count("HuaweiHilinkCommandController: trying to change host address to 10.1.2.3"), 2);
    EXPECT_FALSE(log.ReadAll().contains("changed host address"));
}

TEST_F(HuaweiHilinkCommandControllerTest, OperationsTheInterfaceLacksSendAndLogNothing)
{
    using Operation = std::function<bool(HttpBasedCommandController&, System::HttpTimeouts const&)>;
    std::pair<char const*, Operation> const operations[] = {
        {"firmware update", [](HttpBasedCommandController& c, System::HttpTimeouts const& t) {
             return c.TryStartFirmwareUpdate(t);
         }},
        {"turn on", [](HttpBasedCommandController& c, System::HttpTimeouts const& t) { return c.TryTurnOn(t); }},
        {"turn off", [](HttpBasedCommandController& c, System::HttpTimeouts const& t) { return c.TryTurnOff(t); }},
        {"relaxation on", [](HttpBasedCommandController& c, System::HttpTimeouts const& t) {
             return c.TryEnableRelaxation(t);
         }},
        {"relaxation off", [](HttpBasedCommandController& c, System::HttpTimeouts const& t) {
             return c.TryDisableRelaxation(t);
         }},
        {"card unlock", [](HttpBasedCommandController& c, System::HttpTimeouts const& t) {
             return c.TryEnterCardUnlockCode(t, "12345678");
         }},
    };
    StartFake({});
    Testing::LogCapture log;
    for (auto const& operation : operations)
    {
        SCOPED_TRACE(operation.first);
        EXPECT_FALSE(operation.second(controller_, timeouts_));
    }
    EXPECT_TRUE(Requests().isEmpty());
    EXPECT_FALSE(log.ReadAll().contains("HuaweiHilinkCommandController"));
    EXPECT_TRUE(polling_.isEmpty());
}

TEST_F(HuaweiHilinkCommandControllerTest, TheDeviceDrivesTheModemThroughTheBaseInterface)
{
    StartFake({R"({"modem": {"hilink": {"loginRequired": true}}})"});
    HttpBasedCommandController& device = controller_;
    Testing::LogCapture log;

    System::PlainTextProperties properties;
    EXPECT_TRUE(device.TryFetchPolledProperties(properties, timeouts_, true));
    EXPECT_EQ(properties.GetString("State", QString()).toStdString(), "Connected");
    EXPECT_EQ(Requests().size(), 8);

    EXPECT_TRUE(device.TryStartDisconnecting(timeouts_));
    QStringList const command = Requests();
    ASSERT_EQ(command.size(), 4);
    EXPECT_EQ(command[2].toStdString(), HilinkCommandLine("dialup/dial", "<Action>0</Action>").toStdString());
    EXPECT_TRUE(log.ReadAll().contains("HuaweiHilinkCommandController: Disconnect succeeded"));

    QList<NetworkInfo> networks;
    EXPECT_TRUE(device.TryRetrieveNetworkList(timeouts_, networks));
    ASSERT_EQ(networks.size(), 2);
    EXPECT_EQ(networks[1].networkCode, 25001u);
    EXPECT_TRUE(device.TrySelectNetwork(timeouts_, networks[1].networkCode, networks[1].radioTechnology));
    EXPECT_TRUE(device.TrySetConnectionModePreference(timeouts_, DEVICE_CONNECTION_MODE_PREFERENCE_3gOnly));
    EXPECT_FALSE(device.TryEnterPassword(timeouts_, "9999"));
    EXPECT_TRUE(device.TryResetPassword(timeouts_, "12345678", "4321"));
    EXPECT_TRUE(device.TryChangePassword(timeouts_, "4321", "1234"));
    EXPECT_TRUE(device.TryEnablePassword(timeouts_, "1234"));
    EXPECT_TRUE(device.TryDisablePassword(timeouts_, "1234"));
    EXPECT_TRUE(device.TrySetAutoNetworkSelection(timeouts_));
    EXPECT_TRUE(device.TryStartConnecting(timeouts_));

    device.TraceLastContent();
    EXPECT_TRUE(log.ReadAll().contains("HuaweiHilinkCommandController: Pin Status:"));
    EXPECT_TRUE(log.ReadAll().contains("HuaweiHilinkCommandController: <SimState>257</SimState>"));
}
