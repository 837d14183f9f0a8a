/*
 * Feeds device arrival and removal notices to the serial modem device and checks what it does:
 * repeated CD-ROM checks for the enabled models, waking an absent device on a known modem path,
 * and confirming a removal against the port list. The CD-ROM work goes to a recorder put in place
 * of the real actions, and the port list comes from settings or from a source the test controls.
 * Each test starts the manager before the notice and then judges by the log, the recorded calls or
 * the state words, waiting where the work runs later.
 */
#include "tests/ModemLink/Network/Private/ComPortDeviceFixture.h"

#include "ModemLink/Network/Private/CdromActions.h"

namespace {

using Zorv::Network::Private::CdromActions;
using Zorv::Network::Private::SerialPortRecord;

// Every storage has one volume named after its vendor; the calls are kept as words.
class RecordingCdromActions : public CdromActions
{
public:
    QStringList FindVolumes(QString const& usbIdPrefix, QString const& vendorName,
                            QString const& productName) override
    {
        Add("find " + usbIdPrefix + " " + vendorName + " " + productName);
        // The name returned here comes back as the argument of the later mode, eject or unmount
        // call, which ties each of those to its find: USBModem gives usbmodem.
        return {vendorName.toLower()};
    }
    void SetModemMode(QString const& volume) override { Add("mode " + volume); }
    void Eject(QString const& volume) override { Add("eject " + volume); }
    void ForceUnmount(QString const& volume) override { Add("unmount " + volume); }

    QStringList GetCalls()
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return calls_;
    }

private:
    void Add(QString const& call)
    {
        std::lock_guard<std::mutex> guard(mutex_);
        calls_ << call;
    }

    std::mutex mutex_;
    QStringList calls_;
};

struct ComPortCdromCase
{
    char const* name;
    // The order here does not set the order of the checks: one case enables Velanta before PEXA
    // and still expects the PEXA searches first.
    QList<DEVICE_MODEL> enabledModels;
    // What one check does.
    QStringList calls;
};

void PrintTo(ComPortCdromCase const& cdromCase, std::ostream* out)
{
    *out << cdromCase.name;
}

class ComPortCdromTest : public ComPortDeviceTest, public testing::WithParamInterface<ComPortCdromCase>
{
protected:
    ComPortCdromTest() : ComPortDeviceTest(GetParam().enabledModels), actions_(new RecordingCdromActions)
    {
        ComPortDevice::SetCdromActions(actions_);
        Settings::SetGlobalString("ExtraSerialPorts", QString());
        manager_.Start();
    }

    // Long enough for many CD-ROM ticks: the presence check runs 20 times meanwhile.
    void AwaitManyTicks()
    {
        QString const presence = "ComPortDevice::Invoker_InitializeDeviceStep1()";
        ASSERT_TRUE(AwaitLog(presence, log_.ReadAll().count(presence) + 20));
    }

    QSharedPointer<RecordingCdromActions> actions_;
};

// The path is written in lower case; the checks do not look at it.
TEST_P(ComPortCdromTest, CdromArrivalRunsTenChecksOfTheEnabledModels)
{
    device_->ProcessGlobalDeviceInserted("usbstor\\cdrom&ven_alcatel&prod_mass_storage&rev_2.31");
    EXPECT_TRUE(log_.ReadAll().contains(
        "ComPortDevice::ProcessCdromInserted(devicePath = usbstor\\cdrom&ven_alcatel&prod_mass_storage&rev_2.31)"));
    QStringList const calls = GetParam().calls;
    if (!calls.isEmpty())
    {
        // Stops early once ten rounds are in, at 10 * 6 = 60 calls for the two cases with calls,
        // or after about 3 s. A shortfall is left to the comparison below, which shows what came.
        for (int i = 0; i < 300 && actions_->GetCalls().size() < 10 * calls.size(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Gives an eleventh round, or a first call in the case that expects none, time to show up
    // before the exact comparison.
    AwaitManyTicks();
    QStringList expected;
    for (int i = 0; i < 10; ++i)
        expected << calls;
    EXPECT_EQ(actions_->GetCalls(), expected);
    EXPECT_EQ(device_->GetDeviceState(), DEVICE_STATE_Absent);
}

// Both PEXA searches return pexa, so the same volume is unmounted twice; the duplicates are not
// merged.
INSTANTIATE_TEST_SUITE_P(
    Models, ComPortCdromTest,
    testing::Values(ComPortCdromCase{"AlcatelLte",
                                     {DEVICE_MODEL_AlcatelLteOneTouch},
                                     {"find USB\\VID_1bbb&PID_f000 USBModem MMC Storage",
                                      "find USB\\VID_1bbb&PID_f000 ALCATEL Mass Storage", "mode usbmodem",
                                      "eject usbmodem", "mode alcatel", "eject alcatel"}},
                    ComPortCdromCase{"PexaAndVelanta",
                                     {DEVICE_MODEL_VelantaZjtMarlo, DEVICE_MODEL_PexaZjtMarlo},
                                     {"find USB\\VID_0408&PID_ea40 PEXA 3G 4G LTE CD-ROM",
                                      "find USB\\VID_0408&PID_ea41 PEXA 3G 4G LTE CD-ROM", "unmount pexa",
                                      "unmount pexa", "find USB\\VID_0408&PID_ea42 Velanta modem CD-ROM",
                                      "unmount velanta"}},
                    ComPortCdromCase{"Huawei", {DEVICE_MODEL_Huawei}, {}}),
    [](testing::TestParamInfo<ComPortCdromCase> const& info) { return std::string(info.param.name); });

struct ComPortArrivalCase
{
    char const* name;
    QList<DEVICE_MODEL> enabledModels;
    char const* path;
    bool isDetected;
};

void PrintTo(ComPortArrivalCase const& arrivalCase, std::ostream* out)
{
    *out << arrivalCase.name;
}

class ComPortArrivalTest : public ComPortDeviceTest, public testing::WithParamInterface<ComPortArrivalCase>
{
protected:
    ComPortArrivalTest() : ComPortDeviceTest(GetParam().enabledModels) {}
};

TEST_P(ComPortArrivalTest, ArrivalOfAnEnabledModemPathWakesAnAbsentDevice)
{
    Settings::SetGlobalString("ExtraSerialPorts", QString());
    manager_.Start();
    device_->ProcessGlobalDeviceInserted(GetParam().path);
    // The detected path is written with EA42 while the supported list holds ea42, so detection has
    // to ignore case. The list itself follows the enabled models: the other two cases name the
    // same modem and are not detected.
    EXPECT_EQ(log_.ReadAll().contains("ComPortDevice: device detected"), GetParam().isDetected);
    EXPECT_EQ(device_->GetSupportedDevicePaths().contains("USB\\VID_0408&PID_ea42"), GetParam().isDetected);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ComPortArrivalTest,
    testing::Values(ComPortArrivalCase{"UpperCaseVelanta", {DEVICE_MODEL_VelantaZjtMarlo}, "USB\\VID_0408&PID_EA42",
                                       true},
                    ComPortArrivalCase{"VelantaNotEnabled", {DEVICE_MODEL_Huawei}, "USB\\VID_0408&PID_EA42", false},
                    ComPortArrivalCase{"NoModelEnabled", {}, "USB\\VID_0408&PID_ea42&MI_00", false}),
    [](testing::TestParamInfo<ComPortArrivalCase> const& info) { return std::string(info.param.name); });

class ComPortPlugTest : public ComPortDeviceTest
{
protected:
    // The removal checks list the ports: the modem's stay listed for the first
    // checks after the notice, then they are gone.
    void ListModemUntilCheck(FakeModemProcess& modem, int lastListedCheck)
    {
        QList<SerialPortRecord> const ports{{modem.GetPortPath("at"), 0, 0, -1, QString()},
                                            {modem.GetPortPath("modem"), 0, 0, -1, QString()}};
        auto const removing = removing_;
        auto const checks = std::make_shared<std::atomic<int>>(0);
        // Ports and counters are captured by value: the source outlives the test body's modem and
        // this class's members, as only the base destructor takes it back.
        ComPortDevice::SetSerialPortSource([ports, removing, checks, lastListedCheck]() {
            // Searches before the removal see the ports and are not counted; with a last listed
            // check of 3, checks 1 to 3 list them and the 4th returns nothing.
            if (!removing->load())
                return ports;
            return ++*checks <= lastListedCheck ? ports : QList<SerialPortRecord>();
        });
    }

    std::shared_ptr<std::atomic<bool>> removing_ = std::make_shared<std::atomic<bool>>(false);
};

TEST_F(ComPortPlugTest, RemovalIsBelievedOnlyOnceThePortIsGone)
{
    FakeModemProcess modem("huawei");
    ListModemUntilCheck(modem, 3);
    manager_.Start();
    ASSERT_TRUE(Await("Scanning"));
    device_->ProcessGlobalDeviceInserted("USB\\VID_12d1&PID_1506");
    // Set before the notice, so that the first removal check is already counted. Three listed
    // checks then give three false notices in the log, and the fourth gives the one removal.
    removing_->store(true);
    device_->ProcessGlobalDeviceRemoved("USB\\VID_12d1&PID_1506");
    ASSERT_TRUE(Await("Absent", 2));
    QString const log = log_.ReadAll();
    EXPECT_EQ(log.count("ComPortDevice: false device removal notification processed. Doing nothing"), 3);
    EXPECT_EQ(log.count("ComPortDevice: device removed"), 1);
    EXPECT_FALSE(log.contains("ComPortDevice: device detected"));
    EXPECT_TRUE(device_->GetConnector().isNull());
}

TEST_F(ComPortPlugTest, RemovalWhileAbsentStartsNoChecks)
{
    Settings::SetGlobalString("ExtraSerialPorts", QString());
    manager_.Start();
    device_->ProcessGlobalDeviceRemoved("USB\\VID_12d1&PID_1506");
    // Waits for the worker: a first check would have run before.
    device_->Refresh(false);
    EXPECT_FALSE(log_.ReadAll().contains("device removal"));
    EXPECT_FALSE(log_.ReadAll().contains("device removed"));
}

// Plugged in again, a modem whose port another process held is searched anew.
TEST_F(ComPortPlugTest, ArrivalLeavesPermissionDenied)
{
    ComPortDevice::SetSecondMilliseconds(1);
    FakeModemProcess modem("huawei");
    // The other process must hold the lock before the search starts, or the port could be opened
    // at once.
    std::unique_ptr<ForkedChild> holder = HoldPort(modem);
    ListPortsOnce(modem);
    ASSERT_TRUE(Plug(modem));
    ASSERT_TRUE(Await("PermissionDenied"));
    int const absent = Count("Absent");
    device_->ProcessGlobalDeviceInserted("USB\\VID_12d1&PID_1506");
    ASSERT_TRUE(Await("Absent", absent + 1));
    EXPECT_TRUE(log_.ReadAll().contains("ComPortDevice: device detected"));
    // The lock is given up only after Absent was seen again, so it is the notice and not the freed
    // port that ends PermissionDenied.
    holder->GetChannel().Send('q');
    EXPECT_EQ(holder->Wait(), 0);
    ASSERT_TRUE(Await("Scanning"));
}

} // namespace
