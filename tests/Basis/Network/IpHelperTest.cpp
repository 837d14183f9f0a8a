#include "Basis/Network/IpHelper.h"
#include "Basis/Network/NetworkInterfaceFiles.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using Zorv::Network::IpHelper;
using Zorv::Network::NetworkInterfaceFiles;
using Zorv::Testing::LogCapture;
using Zorv::Testing::TestRoot;

namespace {

// A sysfs tree with a USB modem interface (up), a PCI card (up, no carrier) and a
// cable interface that is down.
class IpHelperSysfsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sys_ = root_.GetPath() + "/sys";
        Interface("wwan0", "0x1003", "up", "1", "02:1c:42:ab:cd:ef", "1000", "2000");
        Interface("ENP3s0", "0x1003", "up", "0", "00:1b:21:00:00:01", "5", "6");
        Interface("eth1", "0x1002", "down", "", "00:1b:21:00:00:02", "7", "8");

        Write("devices/usb1/1-1/manufacturer", "Maker Ltd\n");
        Write("devices/usb1/1-1/product", "Stick 3G\n");
        Write("devices/usb1/1-1/idVendor", "216f\n");
        Write("devices/usb1/1-1/idProduct", "0044\n");
        Write("module/cdc_ether/version", "22-Aug-2005\n");
        Link("bus/usb/drivers/cdc_ether/module", "../../../../module/cdc_ether");
        Link("devices/usb1/1-1/1-1:1.0/driver", "../../../../bus/usb/drivers/cdc_ether");
        Link("class/net/wwan0/device", "../../../devices/usb1/1-1/1-1:1.0");

        Write("devices/pci0000:00/0000:03:00.0/vendor", "0x8086\n");
        Write("devices/pci0000:00/0000:03:00.0/device", "0x10d3\n");
        Link("class/net/ENP3s0/device", "../../../devices/pci0000:00/0000:03:00.0");

        NetworkInterfaceFiles::SetSysfsRoot(sys_);
    }

    void TearDown() override { NetworkInterfaceFiles::SetSysfsRoot(QString()); }

    void Write(QString const& relative, QByteArray const& content)
    {
        QString const path = sys_ + "/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    void Link(QString const& relative, QString const& target)
    {
        QString const path = sys_ + "/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(QFile::link(target, path)) << relative.toStdString();
    }

    void Interface(QString const& name, QByteArray const& flags, QByteArray const& state, QByteArray const& carrier,
                   QByteArray const& address, QByteArray const& received, QByteArray const& sent)
    {
        QString const folder = "class/net/" + name + "/";
        Write(folder + "flags", flags + "\n");
        Write(folder + "operstate", state + "\n");
        // A down interface refuses to report its carrier.
        if (!carrier.isEmpty())
            Write(folder + "carrier", carrier + "\n");
        Write(folder + "address", address + "\n");
        Write(folder + "statistics/rx_bytes", received + "\n");
        Write(folder + "statistics/tx_bytes", sent + "\n");
    }

    TestRoot root_;
    QString sys_;
};

TEST_F(IpHelperSysfsTest, LinkStatusAndTrafficFollowFlagsStateAndCarrier)
{
    struct Case
    {
        char const* mac;
        char const* adapterId;
        bool linkUp;
        bool traffic;
        long long received;
        long long sent;
    } const cases[] = {
        {"", "wwan0", true, true, 1000, 2000},
        {"", "WWAN0", true, true, 1000, 2000},
        {"02:1C:42:AB:CD:EF", "", false, true, 1000, 2000},
        {"", "enp3s0", false, true, 5, 6},
        {"", "eth1", false, false, 0, 0},
        {"00:1B:21:00:00:02", "", false, false, 0, 0},
        {"", "wwan", false, false, 0, 0},
        {"", "../wwan0", false, false, 0, 0},
        {"", "", false, false, 0, 0},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(std::string(c.mac) + "/" + c.adapterId);
        EXPECT_EQ(IpHelper::RetrieveConnectionStatusByAdapterId(c.adapterId), c.linkUp);
        long long received = -1;
        long long sent = -1;
        bool const found = *c.adapterId != 0 ? IpHelper::TryRetrieveTrafficByAdapterId(c.adapterId, received, sent)
                                             : IpHelper::TryRetrieveTraffic(c.mac, received, sent);
        EXPECT_EQ(found, c.traffic);
        EXPECT_EQ(received, c.traffic ? c.received : -1);
        EXPECT_EQ(sent, c.traffic ? c.sent : -1);
    }
}

TEST_F(IpHelperSysfsTest, EitherKeyFindsTheFirstListedMatch)
{
    EXPECT_EQ(IpHelper::FindAdapterId("02:1c:42:ab:cd:ef", "nothing"), "wwan0");
    EXPECT_EQ(IpHelper::FindAdapterId("", "eth1"), "eth1");
    EXPECT_EQ(IpHelper::FindAdapterId("00:00:00:00:00:99", "eth"), "");
    long long received = 0;
    long long sent = 0;
    EXPECT_TRUE(IpHelper::TryFindTraffic("02:1C:42:AB:CD:EF", "nothing", received, sent));
    EXPECT_EQ(received, 1000);
    EXPECT_FALSE(IpHelper::TryFindTraffic("", "eth1", received, sent));
}

TEST_F(IpHelperSysfsTest, AdapterFactsComeFromTheDeviceAndItsDriver)
{
    QString mac, driver, vendor, model, firmware;
    ASSERT_TRUE(IpHelper::RetrieveAdapterInfoByAdapterId("wwan0", &mac, &driver, &vendor, &model, &firmware));
    EXPECT_EQ(mac, "02:1C:42:AB:CD:EF");
    EXPECT_EQ(driver, "22-Aug-2005");
    EXPECT_EQ(vendor, "Maker Ltd");
    EXPECT_EQ(model, "Stick 3G");
    EXPECT_EQ(firmware, "");

    QString pciVendor, pciModel;
    ASSERT_TRUE(IpHelper::RetrieveAdapterInfoByAdapterId("enp3s0", nullptr, nullptr, &pciVendor, &pciModel, nullptr));
    EXPECT_EQ(pciVendor, "0x8086");
    EXPECT_EQ(pciModel, "0x10d3");

    EXPECT_FALSE(IpHelper::RetrieveAdapterInfoByAdapterId("missing0", &mac, &driver, &vendor, &model, &firmware));
    EXPECT_FALSE(IpHelper::RetrieveAdapterInfoByAdapterId("", &mac, nullptr, nullptr, nullptr, nullptr));
}

TEST_F(IpHelperSysfsTest, UsbIdsComeFromTheUsbDeviceAboveTheInterface)
{
    quint16 vendor = 0;
    quint16 product = 0;
    ASSERT_TRUE(NetworkInterfaceFiles::TryReadUsbIds("wwan0", vendor, product));
    EXPECT_EQ(vendor, 0x216F);
    EXPECT_EQ(product, 0x0044);

    // A PCI card, an interface without a device, and ids that are not four hex digits.
    EXPECT_FALSE(NetworkInterfaceFiles::TryReadUsbIds("ENP3s0", vendor, product));
    EXPECT_FALSE(NetworkInterfaceFiles::TryReadUsbIds("eth1", vendor, product));
    EXPECT_FALSE(NetworkInterfaceFiles::TryReadUsbIds("missing0", vendor, product));
    for (QByteArray const bad : {"12d\n", "xyzw\n", "12d1f\n", "\n"})
    {
        Write("devices/usb1/1-1/idVendor", bad);
        EXPECT_FALSE(NetworkInterfaceFiles::TryReadUsbIds("wwan0", vendor, product)) << bad.constData();
    }
    EXPECT_EQ(vendor, 0x216F);
}

TEST_F(IpHelperSysfsTest, InterfaceWithoutIpv4AddressLogsOnlyWhenAsked)
{
    LogCapture log;
    EXPECT_EQ(IpHelper::FindIpAddress("", "wwan0"), "");
    EXPECT_EQ(IpHelper::RetrieveIpAddressByAdapterId(""), "");
    EXPECT_EQ(log.ReadAll(), "");
    EXPECT_EQ(IpHelper::RetrieveIpAddressByAdapterId("wwan0"), "");
    EXPECT_EQ(IpHelper::RetrieveIpAddress("02:1c:42:ab:cd:ef"), "");
    QString const text = log.ReadAll();
    EXPECT_TRUE(text.contains("ERROR Cannot retrieve IP address for device with adapter ID: wwan0"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Cannot retrieve IP address for device with MAC: 02:1c:42:ab:cd:ef")) << text.toStdString();
}

TEST(IpHelperTest, LoopbackOfThisMachine)
{
    EXPECT_EQ(IpHelper::RetrieveIpAddressByAdapterId("LO"), "127.0.0.1");
    EXPECT_EQ(IpHelper::RetrieveIpAddress("00:00:00:00:00:00"), "127.0.0.1");
    EXPECT_TRUE(IpHelper::RetrieveConnectionStatusByAdapterId("lo"));
    long long received = -1;
    long long sent = -1;
    ASSERT_TRUE(IpHelper::TryRetrieveTrafficByAdapterId("lo", received, sent));
    EXPECT_GE(received, 0);
    EXPECT_GE(sent, 0);
    EXPECT_EQ(IpHelper::RetrieveAdapterIdByAdapterName("L"), "lo");
    EXPECT_EQ(IpHelper::RetrieveAdapterIdByAdapterName(""), "");
}

TEST(IpHelperTest, RouteToHost)
{
    EXPECT_EQ(IpHelper::RetrieveAdapterIdForTargetHost("127.0.0.1"), "lo");
    EXPECT_EQ(IpHelper::RetrieveAdapterIdForTargetHost("localhost"), "lo");
    for (char const* host : {"", "-n", "127.0.0.1 x", "a;b"})
        EXPECT_EQ(IpHelper::RetrieveAdapterIdForTargetHost(host), "") << host;
}

TEST(IpHelperTest, FormatMacAddress)
{
    unsigned char const bytes[] = {0, 28, 66, 171, 205, 239};
    EXPECT_EQ(IpHelper::FormatMacAddress(bytes), "00:1C:42:AB:CD:EF");
}

} // namespace
