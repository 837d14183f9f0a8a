// The maker-API controller against the real fake modem web server: the
// status counter, the keys it sets itself, the commands' replies, the trace,
// and the address check behind a USB modem (a sysfs fixture, and once the
// kernel's own routes in a network namespace of the test's own).
#include "Basis/Network/NetworkInterfaceFiles.h"
#include "Basis/System/PlainTextProperties.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/ZorvHttpCommandController.h"
#include "tests/ModemLink/Network/Private/HttpBased/Facilities/ControllerFakeFixture.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PrivateNetwork.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

using namespace Zorv;
using namespace Zorv::Network;
using namespace Zorv::Network::Private::Facilities;
using System::PlainTextProperties;

namespace {

// A sysfs tree with USB network interfaces of the given vendor and product ids
// and a PCI card, "eth0".
class UsbSysfs
{
public:
    UsbSysfs() : sys_(root_.GetPath() + "/sys")
    {
        Link(sys_ + "/devices/pci0/0000:00:1f.6", "eth0");
        NetworkInterfaceFiles::SetSysfsRoot(sys_);
    }
    ~UsbSysfs() { NetworkInterfaceFiles::SetSysfsRoot(QString()); }

    void AddUsbInterface(QString const& name, QByteArray const& vendorId, QByteArray const& productId)
    {
        QString const device = sys_ + "/devices/usb1/1-" + QString::number(++devices_);
        Testing::WriteTestFile(device + "/idVendor", vendorId + "\n");
        Testing::WriteTestFile(device + "/idProduct", productId + "\n");
        Link(device + "/" + QFileInfo(device).fileName() + ":1.0", name);
    }

private:
    void Link(QString const& device, QString const& name)
    {
        QDir().mkpath(device);
        QDir().mkpath(sys_ + "/class/net/" + name);
        QFile::link(device, sys_ + "/class/net/" + name + "/device");
    }

    Testing::TestRoot root_;
    QString sys_;
    int devices_ = 0;
};

class ZorvHttpCommandControllerTest : public Testing::ControllerFakeFixture<ZorvHttpCommandController>
{
protected:
    void StartMaker(QString const& maker, QStringList const& steps = {})
    {
        StartFake(QStringList{R"({"modem": {"maker": {)" + maker + "}}}"} + steps);
    }
};

using MakerOperation = std::function<bool(ZorvHttpCommandController&, System::HttpTimeouts const&)>;

} // namespace

TEST_F(ZorvHttpCommandControllerTest, EachStatusRequestCarriesTheNextNumberAndReplacesTheProperties)
{
    EXPECT_EQ(controller_.GetHostAddress().toStdString(), "10.0.0.1");
    StartMaker("", {R"({"path": "/status", "fault": "status", "status": 500, "always": true, "when": "/status"})"});
    Testing::LogCapture log;
    PlainTextProperties properties;
    properties.Merge("Stale", "1");
    EXPECT_TRUE(controller_.TryFetchPolledProperties(properties, timeouts_, true));
    EXPECT_EQ(properties.GetString("DeviceName", QString()).toStdString(), "Velanta LTE Stick");
    EXPECT_FALSE(properties.Contains("Stale"));

    // The step after the first answer makes every later request fail.
    fake_->WaitForLine("# fault status /status");
    properties.Merge("Kept", "1");
    EXPECT_FALSE(controller_.TryFetchPolledProperties(properties, timeouts_, true));
    EXPECT_TRUE(properties.Contains("Kept"));
    EXPECT_TRUE(log.ReadAll().contains("WARN") &&
                log.ReadAll().contains("ZorvHttpCommandController: Status request failed. Reason: "));
    // Detection asks without reports: nothing logged, nothing traced.
    EXPECT_FALSE(controller_.TryFetchPolledProperties(properties, timeouts_, false));
    EXPECT_EQ(log.ReadAll().count("Status request failed"), 1);

    EXPECT_EQ(Requests(), (QStringList{"request GET /status?0 ", "request GET /status?1 ", "request GET /status?2 "}));
    QString const origin = fake_->Url();
    ASSERT_EQ(polling_.size(), 2);
    EXPECT_TRUE(polling_[0].startsWith(origin + "/status?0 succeeded|"));
    EXPECT_TRUE(polling_[0].contains("State=Connected"));
    EXPECT_TRUE(polling_[1].startsWith(origin + "/status?1 failed. Reason: "));
}

TEST(ZorvHttpStatusTest, TheControllerSetsTwoKeysItself)
{
    struct
    {
        char const* reply;
        char const* supportsLte; // null: absent
    } const cases[] = {
        {"InterfaceType=lte\nNewSmsAvailable=1", "1"},
        {"InterfaceType=LTE\nSupportsLte=0", "0"},
        {"InterfaceType=lte\nSupportsLte=0", "1"},
        {"InterfaceType=umts\nSupportsLte=1", "1"},
        {"DeviceName=x", nullptr},
    };
    for (auto const& testCase : cases)
    {
        SCOPED_TRACE(testCase.reply);
        PlainTextProperties properties;
        ZorvHttpCommandController::ReadStatus(testCase.reply, properties);
        EXPECT_EQ(properties.GetString("SupportsLte", "<absent>").toStdString(),
                  testCase.supportsLte ? testCase.supportsLte : "<absent>");
        EXPECT_EQ(properties.GetString("NewSmsAvailable", QString()).toStdString(), "0");
    }
}

TEST_F(ZorvHttpCommandControllerTest, CommandsSucceedOnRepliesThatBeginWithOk)
{
    using T = System::HttpTimeouts;
    struct
    {
        char const* action;
        char const* name;
        MakerOperation call;
    } const commands[] = {
        {"start-update", "StartFirmwareUpdate", [](ZorvHttpCommandController& c, T const& t) {
             return c.TryStartFirmwareUpdate(t);
         }},
        {"connect", "StartConnecting", [](ZorvHttpCommandController& c, T const& t) {
             return c.TryStartConnecting(t);
         }},
        {"enable-connect", "TurnOn", [](ZorvHttpCommandController& c, T const& t) { return c.TryTurnOn(t); }},
        {"disable-connect", "TurnOff", [](ZorvHttpCommandController& c, T const& t) { return c.TryTurnOff(t); }},
        {"enable-relaxation", "EnableRelaxation", [](ZorvHttpCommandController& c, T const& t) {
             return c.TryEnableRelaxation(t);
         }},
        {"disable-relaxation", "DisableRelaxation", [](ZorvHttpCommandController& c, T const& t) {
             return c.TryDisableRelaxation(t);
         }},
    };
    struct
    {
        char const* reply;
        bool done;
    } const replies[] = {{"OK", true}, {"OKAY", true}, {"OK\\r\\n", true}, {"ok", false}, {"ERROR", false}};
    for (auto const& reply : replies)
    {
        StartMaker(QString(R"("replies": {)") + R"("start-update": ")" + reply.reply + R"(", "connect": ")" +
                   reply.reply + R"(", "enable-connect": ")" + reply.reply + R"(", "disable-connect": ")" +
                   reply.reply + R"(", "enable-relaxation": ")" + reply.reply + R"(", "disable-relaxation": ")" +
                   reply.reply + R"("})");
        for (auto const& command : commands)
        {
            SCOPED_TRACE(std::string(command.name) + " " + reply.reply);
            Testing::LogCapture log;
            polling_.clear();
            EXPECT_EQ(command.call(controller_, timeouts_), reply.done);
            EXPECT_EQ(Requests(), QStringList{QString("request GET /cmd?action=") + command.action + " "});
            EXPECT_EQ(log.ReadAll().contains(QString("ZorvHttpCommandController: ") + command.name + " succeeded"),
                      reply.done);
            EXPECT_EQ(polling_.size(), reply.done ? 1 : 0);
        }
    }

    StartMaker("", {R"({"path": "/cmd", "fault": "status", "status": 503})"});
    Testing::LogCapture log;
    polling_.clear();
    EXPECT_FALSE(controller_.TryStartConnecting(timeouts_));
    EXPECT_TRUE(log.ReadAll().contains("ZorvHttpCommandController:  StartConnecting failed. Reason: "));
    ASSERT_EQ(polling_.size(), 1);
    EXPECT_TRUE(polling_[0].contains("/cmd?action=connect failed. Reason: "));
}

TEST_F(ZorvHttpCommandControllerTest, OperationsTheApiLacksSendNothingAndLeaveTheListsAlone)
{
    using T = System::HttpTimeouts;
    MakerOperation const operations[] = {
        [](ZorvHttpCommandController& c, T const& t) { return c.TryStartDisconnecting(t); },
        [](ZorvHttpCommandController& c, T const& t) { return c.TryEnterPassword(t, "1234"); },
        [](ZorvHttpCommandController& c, T const& t) { return c.TryResetPassword(t, "12345678", "1234"); },
        [](ZorvHttpCommandController& c, T const& t) { return c.TryChangePassword(t, "1234", "4321"); },
        [](ZorvHttpCommandController& c, T const& t) { return c.TryEnablePassword(t, "1234"); },
        [](ZorvHttpCommandController& c, T const& t) { return c.TryDisablePassword(t, "1234"); },
        [](ZorvHttpCommandController& c, T const& t) { return c.TryEnterCardUnlockCode(t, "1234"); },
        [](ZorvHttpCommandController& c, T const& t) {
            return c.TrySetConnectionModePreference(t, DEVICE_CONNECTION_MODE_PREFERENCE_3gOnly);
        },
        [](ZorvHttpCommandController& c, T const& t) {
            return c.TrySendSms(t, QSharedPointer<Messages::OutgoingSmsMessage>(new Messages::OutgoingSmsMessage()));
        },
        [](ZorvHttpCommandController& c, T const& t) { return c.TrySelectNetwork(t, 25001, 2); },
        [](ZorvHttpCommandController& c, T const& t) { return c.TrySetAutoNetworkSelection(t); },
    };
    StartMaker("");
    Testing::LogCapture log;
    for (MakerOperation const& operation : operations)
        EXPECT_FALSE(operation(controller_, timeouts_));
    QList<QSharedPointer<Messages::IncomingSimpleSmsMessage>> messages{
        QSharedPointer<Messages::IncomingSimpleSmsMessage>(new Messages::IncomingSimpleSmsMessage())};
    EXPECT_FALSE(controller_.TryReadSmses(timeouts_, messages));
    EXPECT_EQ(messages.size(), 1);
    QList<NetworkInfo> networks{NetworkInfo{1, 2, "kept"}};
    EXPECT_FALSE(controller_.TryRetrieveNetworkList(timeouts_, networks));
    ASSERT_EQ(networks.size(), 1);
    EXPECT_EQ(networks[0].name.toStdString(), "kept");
    EXPECT_TRUE(Requests().isEmpty());
    EXPECT_FALSE(log.ReadAll().contains("ZorvHttpCommandController"));
}

TEST_F(ZorvHttpCommandControllerTest, TheTraceShowsTheLastStatusReply)
{
    Testing::LogCapture log;
    controller_.TraceLastContent();
    EXPECT_EQ(log.ReadAll().count("ZorvHttpCommandController: "), 1);
    EXPECT_TRUE(log.ReadAll().contains("ZorvHttpCommandController: Content:"));

    StartMaker(R"("status": {"FirmwareVersion": null, "IP": null, "3GPP.RSRP": null, "3GPP.PLMN": null})");
    PlainTextProperties properties;
    ASSERT_TRUE(controller_.TryFetchPolledProperties(properties, timeouts_, true));
    Testing::LogCapture after;
    controller_.TraceLastContent();
    EXPECT_EQ(after.ReadAll().count("ZorvHttpCommandController: "), 4);
    for (char const* line : {"DeviceName=Velanta LTE Stick", "InterfaceType=lte", "State=Connected"})
        EXPECT_TRUE(after.ReadAll().contains(QString("ZorvHttpCommandController: ") + line)) << line;
}

TEST_F(ZorvHttpCommandControllerTest, AResolvedAddressIsAdoptedOnlyBehindASupportedUsbModemThatAnswers)
{
    struct
    {
        char const* name;
        QString route;
        QString maker;
        bool adopted;
        bool statusAsked;
    } const cases[] = {
        {"maker's modem", "usb0", "", true, true},
        {"partner's modem", "usb1", "", true, true},
        {"partner's other product", "usb2", "", false, false},
        {"another maker's stick", "usb3", "", false, false},
        {"network card", "eth0", "", false, false},
        {"no route", "", "", false, false},
        {"status without a device name", "usb0", R"("status": {"DeviceName": null})", false, true},
        {"device name without a value", "usb0", R"("status": {"DeviceName": ""})", false, true},
        {"status without a state", "usb0", R"("status": {"State": null})", false, true},
    };
    UsbSysfs sysfs;
    sysfs.AddUsbInterface("usb0", "1076", "7f01");
    sysfs.AddUsbInterface("usb1", "216f", "0044");
    sysfs.AddUsbInterface("usb2", "216f", "0045");
    sysfs.AddUsbInterface("usb3", "12d1", "1506");
    for (auto const& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        StartMaker(testCase.maker);
        QString const address = controller_.GetHostAddress();
        controller_.SetHostAddress("10.0.0.1");
        controller_.SetHostResolver([&address](QString const& name) {
            return name == ZorvHttpCommandController::HOST_NAME ? address : QString();
        });
        QStringList routed;
        controller_.SetRouteCheck([&routed, &testCase](QString const& candidate) {
            routed << candidate;
            return testCase.route;
        });
        Testing::LogCapture log;
        controller_.PerformHostResolution(timeouts_);
        EXPECT_EQ(routed, QStringList{address});
        EXPECT_EQ(controller_.GetHostAddress() == address, testCase.adopted);
        EXPECT_EQ(log.ReadAll().contains("ZorvHttpCommandController: changed host address to " + address),
                  testCase.adopted);
        EXPECT_EQ(Requests(), testCase.statusAsked ? QStringList{"request GET /status "} : QStringList());
        EXPECT_EQ(log.ReadAll().contains("not a supported USB modem"), !testCase.statusAsked);
    }

    StartMaker("", {R"({"path": "/status", "fault": "status", "status": 500})"});
    controller_.SetRouteCheck([](QString const&) { return QString("usb0"); });
    Testing::LogCapture log;
    EXPECT_FALSE(controller_.IsAddressValid(controller_.GetHostAddress(), timeouts_));
    EXPECT_TRUE(log.ReadAll().contains(
        "ZorvHttpCommandController: Cannot request status on the new host address. Reason: "));
}

// The kernel's own route decides: an address on the link of a veth that the
// sysfs fixture shows as the maker's USB modem is checked by its status page,
// the same address behind another maker's stick is not.
TEST(ZorvHttpAddressInPrivateNetworkTest, TheKernelsRouteMustLeaveThroughTheModem)
{
    // No namespace for this process: the child says so with this code.
    int const NoNamespace = 77;
    for (QByteArray const vendor : {"1076", "12d1"})
    {
        SCOPED_TRACE(vendor.constData());
        Testing::ForkedChild child([&vendor, NoNamespace](Testing::ChildChannel&) {
            QString reason;
            if (!Testing::PrivateNetwork::Enter(reason))
                return NoNamespace;
            if (!Testing::PrivateNetwork::AddVethPair("usbm0", "usbm1") ||
                !Testing::PrivateNetwork::SetLinkUp("usbm0", true) ||
                !Testing::PrivateNetwork::SetLinkUp("usbm1", true) ||
                !Testing::PrivateNetwork::SetIpv4Address("usbm0", "10.77.0.2"))
                return 2;
            UsbSysfs sysfs;
            sysfs.AddUsbInterface("usbm0", vendor, "0001");
            ZorvHttpCommandController controller{HttpBasedCommandController::PollingLogDelegate()};
            Testing::LogCapture log;
            // Nothing answers there: a short connect time-out ends the status request.
            bool const valid = controller.IsAddressValid("10.77.0.9", System::HttpTimeouts(1000, 1000, 1000, 1000));
            bool const statusAsked = log.ReadAll().contains("Cannot request status on the new host address");
            bool const refused = log.ReadAll().contains("its route leaves through usbm0, not a supported USB modem");
            if (valid)
                return 3;
            return (vendor == "1076" ? statusAsked && !refused : refused && !statusAsked) ? 0 : 4;
        });
        int const code = child.Wait(60000);
        if (code == NoNamespace)
            GTEST_SKIP() << "this process may not make a network namespace (needs root and namespaces)";
        EXPECT_EQ(code, 0);
    }
}
