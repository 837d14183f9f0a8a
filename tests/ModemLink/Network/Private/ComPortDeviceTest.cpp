#include "tests/ModemLink/Network/Private/ComPortDeviceFixture.h"

#include <future>

namespace {

TEST_F(ComPortDeviceTest, PinRequiredThenReadySendsThePdpContext)
{
    FakeModemProcess modem("huawei");
    ASSERT_TRUE(modem.Do("set sim pin"));
    NetworkProfile profile;
    profile.apn = "internet.test";
    device_->SetNetworkProfile(profile);
    ASSERT_TRUE(Plug(modem));
    ASSERT_TRUE(Await("PasswordRequired"));
    EXPECT_EQ(device_->GetPortName(), modem.GetPortPath("at"));
    EXPECT_FALSE(QFileInfo::exists(device_->GetPollingLogFilePath()));
    ASSERT_TRUE(modem.Do("set sim ready"));
    ASSERT_TRUE(Await("Scanning"));
    EXPECT_TRUE(modem.Await("AT\\+CGDCONT=1,\"IP\",\"internet.test\""));
    EXPECT_FALSE(States().contains("SimAbsent"));
}

TEST_F(ComPortDeviceTest, MissingSimIsReportedAfterTheDelay)
{
    FakeModemProcess modem("huawei");
    ASSERT_TRUE(modem.Do("set sim absent"));
    ASSERT_TRUE(Plug(modem));
    ASSERT_TRUE(Await("SimAbsent"));
    EXPECT_FALSE(States().contains("Scanning"));
    EXPECT_TRUE(log_.ReadAll().contains("ComPortDevice::Invoker_SimMissingDelayTimerRoutine()"));
}

// The delay lasts 5 s here: the SIM becomes ready well within it.
TEST_F(ComPortDeviceTest, BusySimThatBecomesReadyIsNeverAbsent)
{
    ComPortDevice::SetSecondMilliseconds(1000);
    FakeModemProcess modem("huawei");
    ASSERT_TRUE(modem.Do("set sim busy"));
    ASSERT_TRUE(Plug(modem));
    ASSERT_TRUE(modem.Await("AT\\+CPIN\\?"));
    ASSERT_TRUE(modem.Do("set sim ready"));
    ASSERT_TRUE(Await("Scanning"));
    EXPECT_FALSE(States().contains("SimAbsent"));
}

struct ComPortReadyCase
{
    char const* family;
    DEVICE_MODEL model;
    int technologies;
};

void PrintTo(ComPortReadyCase const& readyCase, std::ostream* out)
{
    *out << readyCase.family;
}

class ComPortDeviceReadyTest : public ComPortDeviceTest, public testing::WithParamInterface<ComPortReadyCase>
{
};

TEST_P(ComPortDeviceReadyTest, ReadyModemScansWithItsDescription)
{
    FakeModemProcess modem(GetParam().family);
    ASSERT_TRUE(Plug(modem));
    ASSERT_TRUE(Await("Scanning"));
    DeviceInfo const info = device_->GetDeviceInfo();
    EXPECT_EQ(info.deviceModel, GetParam().model);
    EXPECT_EQ(int(info.supportedNetworkTechnologies), GetParam().technologies);
    EXPECT_FALSE(info.imei.isEmpty());
    EXPECT_FALSE(info.modelName.isEmpty());
    EXPECT_TRUE(log_.ReadAll().contains("ComPortDevice: Using ModemDialer as Connector"));
    EXPECT_FALSE(States().contains("SimAbsent"));
}

INSTANTIATE_TEST_SUITE_P(Families, ComPortDeviceReadyTest,
                         testing::Values(ComPortReadyCase{"huawei", DEVICE_MODEL_Huawei, 14},
                                         ComPortReadyCase{"velanta-zjtmarlo", DEVICE_MODEL_VelantaZjtMarlo, 14},
                                         ComPortReadyCase{"alcatel-onetouch", DEVICE_MODEL_AlcatelOneTouch, 12}),
                         [](testing::TestParamInfo<ComPortReadyCase> const& info) {
                             return QString(info.param.family).remove('-').toStdString();
                         });

struct ComPortConnectorCase
{
    char const* family;
    char const* networkDriver;
    char const* connector;
};

void PrintTo(ComPortConnectorCase const& connectorCase, std::ostream* out)
{
    *out << connectorCase.family;
}

class ComPortDeviceConnectorTest : public ComPortDeviceTest, public testing::WithParamInterface<ComPortConnectorCase>
{
};

// Opened twice: each opening's connector, the controller included, runs the
// device's handler once per event.
TEST_P(ComPortDeviceConnectorTest, ChosenConnectorIsSubscribedOnce)
{
    if (*GetParam().networkDriver != '\0')
    {
        AddInterface("usb0", GetParam().networkDriver);
    }
    FakeModemProcess modem(GetParam().family);
    ASSERT_TRUE(Plug(modem));
    ASSERT_TRUE(Await("Scanning"));
    QString const connectorName = GetParam().connector;
    EXPECT_TRUE(log_.ReadAll().contains("ComPortDevice: Using " + connectorName + " as Connector"));
    if (connectorName == "ModemDialer")
    {
        EXPECT_TRUE(log_.ReadAll().contains("ModemDialer: Device opened: " + modem.GetPortPath("modem")));
    }
    ASSERT_TRUE(device_->TryClose());
    device_->Refresh(false);
    // Written under the device lock that the connector is stored under.
    ASSERT_TRUE(AwaitLog("ComPortDevice: Using " + connectorName + " as Connector", 2));

    auto const connector = device_->GetConnector();
    ASSERT_FALSE(connector.isNull());
    QString const handlers[] = {"Connected", "Disconnected", "ConnectionFailed", "DisconnectionFailed"};
    auto runs = [this](QString const& handler) {
        return log_.ReadAll().count("ComPortDevice::Connector_" + handler + "()");
    };
    int before[4];
    for (int i = 0; i < 4; ++i)
        before[i] = runs(handlers[i]);
    connector->Connected();
    connector->Disconnected();
    connector->ConnectionFailed();
    connector->DisconnectionFailed();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(runs(handlers[i]) - before[i], 1) << handlers[i].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Families, ComPortDeviceConnectorTest,
                         testing::Values(ComPortConnectorCase{"huawei", "", "ModemDialer"},
                                         ComPortConnectorCase{"velanta-zjtmarlo", "", "ModemDialer"},
                                         ComPortConnectorCase{"alcatel-lte-onetouch", "cdc_ether",
                                                              "AtCommandController"}),
                         [](testing::TestParamInfo<ComPortConnectorCase> const& info) {
                             return QString(info.param.family).remove('-').toStdString();
                         });

TEST_F(ComPortDeviceTest, AlcatelLteWithoutItsInterfaceStaysAbsent)
{
    FakeModemProcess modem("alcatel-lte-onetouch");
    ASSERT_TRUE(Plug(modem));
    ASSERT_TRUE(AwaitLog("Couldn't retrieve ethernet adapter"));
    EXPECT_TRUE(device_->GetConnector().isNull());
    EXPECT_EQ(device_->GetDeviceState(), DEVICE_STATE_Absent);
}

TEST_F(ComPortDeviceTest, AlcatelLteWithItsInterfaceUsesTheController)
{
    AddInterface("usb0", "cdc_ether");
    FakeModemProcess modem("alcatel-lte-onetouch");
    ASSERT_TRUE(Plug(modem));
    ASSERT_TRUE(Await("Scanning"));
    EXPECT_TRUE(log_.ReadAll().contains("ComPortDevice: Using AtCommandController as Connector"));
    EXPECT_EQ(device_->GetAdapterId(), "usb0");
    EXPECT_EQ(int(device_->GetDeviceInfo().supportedNetworkTechnologies), 14);
}

TEST_F(ComPortDeviceTest, HuaweiNdisWithoutTheLibraryCannotConnect)
{
    AddInterface("wwan0", "huawei_cdc_ncm");
    FakeModemProcess modem("huawei");
    ASSERT_TRUE(modem.Do("set dialmode 1"));
    ASSERT_TRUE(Plug(modem));
    ASSERT_TRUE(AwaitLog("Couldn't initialize connector in HuaweiNdisManager"));
    EXPECT_TRUE(device_->GetConnector().isNull());
    EXPECT_EQ(device_->GetDeviceState(), DEVICE_STATE_Absent);
}

// 200 presence ticks of 1 ms on a port another process holds; the device then
// tries once a minute (60 ms here) and opens the modem once the holder quits.
TEST_F(ComPortDeviceTest, HeldPortEndsInPermissionDeniedUntilItIsLetGo)
{
    ComPortDevice::SetSecondMilliseconds(1);
    FakeModemProcess modem("huawei");
    std::unique_ptr<ForkedChild> const holder = HoldPort(modem);
    ListPortsOnce(modem);
    ASSERT_TRUE(Plug(modem));
    ASSERT_TRUE(Await("PermissionDenied"));
    EXPECT_TRUE(modem.GetJournal().isEmpty());
    // The manager's own refresh keeps it; a full one searches again from Absent.
    int const absent = Count("Absent");
    manager_.RefreshAllDevices(false);
    EXPECT_EQ(device_->GetDeviceState(), DEVICE_STATE_PermissionDenied);
    EXPECT_EQ(Count("Absent"), absent);
    device_->Refresh(true);
    ASSERT_TRUE(Await("Absent", absent + 1));
    ASSERT_TRUE(Await("PermissionDenied", 2));
    holder->GetChannel().Send('q');
    EXPECT_EQ(holder->Wait(), 0);
    ASSERT_TRUE(Await("Scanning"));
}

struct ComPortHeldCase
{
    int failedOpens;
    bool isPermissionDenied;
};

void PrintTo(ComPortHeldCase const& heldCase, std::ostream* out)
{
    *out << heldCase.failedOpens;
}

class ComPortDeviceHeldTest : public ComPortDeviceTest, public testing::WithParamInterface<ComPortHeldCase>
{
};

// The held port is listed at the first checks of a refresh and then no more.
TEST_P(ComPortDeviceHeldTest, FailedOpensOfASearchDecideItsEnd)
{
    ComPortDevice::SetSecondMilliseconds(1);
    FakeModemProcess modem("huawei");
    std::unique_ptr<ForkedChild> const holder = HoldPort(modem);
    auto const listings = std::make_shared<std::atomic<int>>(0);
    QString const port = modem.GetPortPath();
    int const failedOpens = GetParam().failedOpens;
    ComPortDevice::SetSerialPortSource([listings, port, failedOpens]() {
        QList<Zorv::Network::Private::SerialPortRecord> ports;
        if (++*listings <= failedOpens)
            ports.append({port, 0, 0, -1, QString()});
        return ports;
    });
    manager_.Start();
    ASSERT_TRUE(AwaitLog(QString("No modem opened after 200 checks, %1 failed opens").arg(failedOpens)));
    EXPECT_EQ(States().contains("PermissionDenied"), GetParam().isPermissionDenied);
    EXPECT_TRUE(modem.GetJournal().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Counts, ComPortDeviceHeldTest,
                         testing::Values(ComPortHeldCase{180, true}, ComPortHeldCase{179, false}),
                         [](testing::TestParamInfo<ComPortHeldCase> const& info) {
                             return std::to_string(info.param.failedOpens);
                         });

TEST_F(ComPortDeviceTest, ScanningReportsComeAtOnceThenEveryTenSeconds)
{
    Zorv::System::Environment::SetTickCountSource(&ComPortDeviceTicks);
    FakeModemProcess modem("huawei");
    ASSERT_TRUE(Plug(modem));
    ASSERT_TRUE(Await("succeeded"));
    ASSERT_TRUE(AwaitControllerPolls(modem));
    EXPECT_EQ(Count("succeeded"), 1);
    comPortDeviceNow += 10000;
    ASSERT_TRUE(Await("succeeded", 2));

    ASSERT_TRUE(modem.Do("fault AT+COPS=3,2 error"));
    ASSERT_TRUE(AwaitControllerPolls(modem));
    comPortDeviceNow += 9000;
    ASSERT_TRUE(AwaitControllerPolls(modem));
    EXPECT_EQ(Count("failed"), 0) << "not within 20 s of the ready pass";
    comPortDeviceNow += 1000;
    ASSERT_TRUE(Await("failed"));
    comPortDeviceNow += 9000;
    ASSERT_TRUE(AwaitControllerPolls(modem));
    EXPECT_EQ(Count("failed"), 1);
    comPortDeviceNow += 1000;
    ASSERT_TRUE(Await("failed", 2));
    EXPECT_EQ(Count("succeeded"), 2);
}

TEST_F(ComPortDeviceTest, TurnOffAndOnWithTracing)
{
    FakeModemProcess modem("huawei");
    device_->SetPollingLogEnabled(true);
    ASSERT_TRUE(Plug(modem));
    ASSERT_TRUE(Await("Scanning"));
    EXPECT_TRUE(device_->TurnOff());
    ASSERT_TRUE(Await("SoftwareOff"));
    // The search's last steps, which may still run, leave it off.
    EXPECT_EQ(device_->GetDeviceState(), DEVICE_STATE_SoftwareOff);
    // The search reports Scanning more than once: only a new one is the turn-on's.
    int const scans = Count("Scanning");
    EXPECT_TRUE(device_->TurnOn());
    ASSERT_TRUE(Await("Scanning", scans + 1));
    QFile trace(device_->GetPollingLogFilePath());
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    EXPECT_TRUE(trace.readAll().contains("AT+CPIN?"));
    EXPECT_EQ(trace.permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    EXPECT_TRUE(device_->TryClose());
    EXPECT_EQ(device_->GetDeviceState(), DEVICE_STATE_Absent);
    EXPECT_TRUE(device_->GetConnector().isNull());
    EXPECT_TRUE(device_->GetDeviceInfo().imei.isEmpty());
}

// A close from this thread while the worker is busy, and a refresh the worker runs
// before the close's own work, as the manager's on an Absent the worker sees: the
// refresh asked last, so its search finds the modem that is still there.
TEST_F(ComPortDeviceTest, SearchOfARefreshAfterACloseFindsTheModemAgain)
{
    FakeModemProcess modem("huawei");
    ASSERT_TRUE(Plug(modem));
    ASSERT_TRUE(Await("Scanning"));
    struct Hold
    {
        std::atomic<bool> armed{true};
        std::promise<void> entered;
        std::promise<void> release;
    };
    auto const hold = std::make_shared<Hold>();
    std::shared_future<void> const released = hold->release.get_future().share();
    ComPortDevice* const device = device_;
    manager_.DeviceStateChanged.Add([hold, released, device](DEVICE_KIND, DEVICE_STATE state) {
        if (state != DEVICE_STATE_SoftwareOff || !hold->armed.exchange(false))
            return;
        hold->entered.set_value();
        released.wait();
        device->Refresh(false);
    });
    EXPECT_TRUE(device_->TurnOff());
    std::future_status const entered = hold->entered.get_future().wait_for(ComPortDeviceHangGuard);
    int const scans = Count("Scanning");
    EXPECT_TRUE(device_->TryClose());
    hold->release.set_value();
    ASSERT_EQ(entered, std::future_status::ready);
    EXPECT_TRUE(Await("Scanning", scans + 1));
}

TEST_F(ComPortDeviceTest, WithoutAModemNothingOpensOrCloses)
{
    Settings::SetGlobalString("ExtraSerialPorts", QString());
    manager_.Start();
    EXPECT_FALSE(device_->TryClose());
    EXPECT_FALSE(device_->TurnOn());
    EXPECT_FALSE(device_->TurnOff());
    device_->StartScanning();
    EXPECT_EQ(device_->GetDeviceState(), DEVICE_STATE_Absent);
}

} // namespace
