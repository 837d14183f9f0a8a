#include "ModemLink/Network/Private/CdromActions.h"
#include "tests/ModemLink/Network/Private/HttpBased/HttpBasedDeviceFixture.h"

namespace {

using Zorv::Network::Private::CdromActions;

// Records what the checks ask of the router's drive; the volumes found and
// whether a USB device lies above them are the test's.
class RecordingRouterCdrom : public CdromActions
{
public:
    RecordingRouterCdrom(QStringList const& volumes, bool hasUsbDevice) : volumes_(volumes), hasUsbDevice_(hasUsbDevice)
    {
    }

    QStringList FindVolumes(QString const& prefix, QString const& vendor, QString const& product) override
    {
        Record("find " + prefix + "|" + vendor + "|" + product);
        return volumes_;
    }
    bool SendVendorModeSwitch(QString const& volume) override
    {
        Record("switch " + volume);
        return hasUsbDevice_;
    }
    void Eject(QString const& volume) override { Record("eject " + volume); }

    QStringList Journal() const
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return journal_;
    }

private:
    void Record(QString const& line)
    {
        std::lock_guard<std::mutex> guard(mutex_);
        journal_ << line;
    }

    QStringList volumes_;
    bool hasUsbDevice_;
    mutable std::mutex mutex_;
    QStringList journal_;
};

QString const QdlCdromPath = "USBSTOR\\CDROM&VEN_QDL&PROD_MASS_STORAGE&REV_2.31\\7&1";
QString const QdlFind = "find USB\\VID_0408&PID_f000|QDL|Mass storage";

class HttpBasedDeviceCdromTest : public HttpBasedDeviceTest
{
protected:
    // The CD-ROM arrives as detection starts; the ten checks, half a device
    // second apart, are over long before the twenty-one detection attempts.
    QStringList Arrive(QList<DEVICE_MODEL> const& models, QStringList const& volumes, bool hasUsbDevice = true,
                       QString const& path = QdlCdromPath)
    {
        QSharedPointer<RecordingRouterCdrom> const cdrom(new RecordingRouterCdrom(volumes, hasUsbDevice));
        HttpBasedDevice::SetCdromActions(cdrom);
        Register(models);
        manager_.Start();
        manager_.ProcessGlobalDeviceInserted(path);
        EXPECT_TRUE(WaitForLog("DETECTION_STATE_SimpleDetection"));
        return cdrom->Journal();
    }
};

TEST_F(HttpBasedDeviceCdromTest, WithoutTheRouterModelTheChecksLookForNothing)
{
    EXPECT_EQ(QStringList(), Arrive({DEVICE_MODEL_Huawei}, {"sr0"}));
    EXPECT_TRUE(log_.ReadAll().contains("HttpBasedDevice::ProcessCdromInserted(devicePath = " + QdlCdromPath + ")"));
}

TEST_F(HttpBasedDeviceCdromTest, AnotherDrivesArrivalGivesTenChecksThatFindNothing)
{
    QStringList const journal = Arrive({DEVICE_MODEL_ZjtQdl}, {}, true, "usbstor\\cdrom&ven_other&prod_disk");
    EXPECT_EQ(10, journal.count(QdlFind));
    EXPECT_EQ(10, journal.size());
}

TEST_F(HttpBasedDeviceCdromTest, TheRoutersDriveIsSwitchedAndEjectedAtEveryCheck)
{
    QStringList expected;
    for (int check = 0; check < 10; ++check)
        expected << QdlFind << "switch sr1" << "eject sr1";
    EXPECT_EQ(expected, Arrive({DEVICE_MODEL_ZjtQdl}, {"sr1"}));
    EXPECT_EQ(10, log_.ReadAll().count("HttpBasedDevice: Detected CD-ROM for ZJT QDL as drive \"sr1\""));
}

TEST_F(HttpBasedDeviceCdromTest, WithoutAUsbDeviceAboveTheVolumeItIsStillEjected)
{
    QStringList const journal = Arrive({DEVICE_MODEL_ZjtQdl}, {"sr1"}, false);
    EXPECT_EQ(10, journal.count("eject sr1"));
}

TEST_F(HttpBasedDeviceCdromTest, TwoVolumesAreSwitchedInTheirOrder)
{
    QStringList const journal = Arrive({DEVICE_MODEL_ZjtQdl}, {"sr1", "sr2"});
    EXPECT_EQ(QStringList({QdlFind, "switch sr1", "eject sr1", "switch sr2", "eject sr2"}), journal.mid(0, 5));
    EXPECT_EQ(50, journal.size());
}

TEST(HttpBasedCdromSwitchTest, NoRequestGoesToAVolumeWithoutUsbDeviceOrWithAForeignName)
{
    CdromActions actions;
    EXPECT_FALSE(actions.SendVendorModeSwitch("sr97"));
    EXPECT_FALSE(actions.SendVendorModeSwitch("../sda"));
}

} // namespace
