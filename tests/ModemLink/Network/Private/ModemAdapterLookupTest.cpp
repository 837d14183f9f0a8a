/*
 * Builds a small sysfs tree of links in a temporary folder and checks which network interface and
 * which driver version ModemAdapterLookup finds in it. SetUp lays out the devices and then points
 * NetworkInterfaceFiles at the folder; each lookup follows the links from a class entry to its
 * device and on to the driver. The root is state shared by the whole process, so TearDown has to
 * reset it before another test reads sysfs.
 */
#include "Basis/Network/NetworkInterfaceFiles.h"
#include "ModemLink/Network/Private/ModemAdapterLookup.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Zorv::Network::NetworkInterfaceFiles;
using Zorv::Network::Private::ModemAdapterLookup;
using Zorv::Testing::WriteTestFile;

namespace {

// A sysfs tree: the modem's USB device with an NCM interface and two ttys (one
// driven by a module with a version), and a network card of another device.
class ModemAdapterLookupTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        root_ = folder_.path();
        modem_ = root_ + "/devices/usb1/1-2";
        Interface("wwan0", modem_ + "/1-2:1.2", "huawei_cdc_ncm");
        Interface("eth0", root_ + "/devices/pci0/0000:00:1f.6", "e1000e");
        Interface("usb0", root_ + "/devices/usb1/1-3/1-3:1.0", "cdc_ether");
        Tty("ttyUSB0", modem_ + "/1-2:1.0/ttyUSB0", "option1", "option");
        ASSERT_TRUE(WriteTestFile(root_ + "/module/option/version", "1.2.3\n"));
        Tty("ttyUSB1", modem_ + "/1-2:1.1/ttyUSB1", "option1", "option");
        Tty("ttyACM0", root_ + "/devices/usb1/1-4/1-4:1.0", "cdc_acm", "cdc_acm");
        NetworkInterfaceFiles::SetSysfsRoot(root_);
    }

    void TearDown() override { NetworkInterfaceFiles::SetSysfsRoot(QString()); }

    // Makes the target folder and the link's parents first, so callers may name devices and
    // drivers in any order.
    void Link(QString const& target, QString const& link)
    {
        QDir().mkpath(target);
        QDir().mkpath(QFileInfo(link).absolutePath());
        // Drivers and modules are shared: linked once.
        ASSERT_TRUE(QFileInfo(link).isSymLink() || QFile::link(target, link)) << link.toStdString();
    }

    // Two links make an interface: class/net/wwan0/device leads to the device folder, whose
    // "driver" link ends in the driver's name.
    void Interface(QString const& name, QString const& device, QString const& driver)
    {
        Link(root_ + "/bus/drivers/" + driver, device + "/driver");
        Link(device, root_ + "/class/net/" + name + "/device");
    }

    void Tty(QString const& name, QString const& device, QString const& driver, QString const& module)
    {
        Link(root_ + "/module/" + module, root_ + "/bus/drivers/" + driver + "/module");
        Link(root_ + "/bus/drivers/" + driver, device + "/driver");
        Link(device, root_ + "/class/tty/" + name + "/device");
    }

    QTemporaryDir folder_;
    QString root_;
    QString modem_;
};

TEST_F(ModemAdapterLookupTest, AdapterIsTheModemsInterfaceOfAListedDriver)
{
    QStringList const drivers{"huawei_cdc_ncm", "cdc_ncm", "cdc_ether"};
    EXPECT_EQ(ModemAdapterLookup::RetrieveEthernetAdapterId(modem_, drivers), "wwan0");
    // The only cdc_ether interface, usb0, hangs on device 1-3, so it must not be offered for the
    // modem on 1-2.
    EXPECT_EQ(ModemAdapterLookup::RetrieveEthernetAdapterId(modem_, {"cdc_ether"}), "");
    EXPECT_EQ(ModemAdapterLookup::RetrieveEthernetAdapterId(modem_, {}), "");
    EXPECT_EQ(ModemAdapterLookup::RetrieveEthernetAdapterId(root_ + "/devices/usb1/1-9", drivers), "");
    // A port without a USB device: any interface of a listed driver.
    EXPECT_EQ(ModemAdapterLookup::RetrieveEthernetAdapterId("", {"cdc_ether"}), "usb0");
    EXPECT_EQ(ModemAdapterLookup::RetrieveEthernetAdapterId("", {"r8152"}), "");
}

TEST_F(ModemAdapterLookupTest, DriverVersionComesFromTheTtyDriversModule)
{
    // ttyUSB1 leads through driver option1 to module option, whose version file holds "1.2.3" and
    // a newline; the newline must be gone. Module cdc_acm has no such file, hence the empty answer
    // for ttyACM0.
    EXPECT_EQ(ModemAdapterLookup::RetrieveDriverVersionForComPort("/dev/ttyUSB1"), "1.2.3");
    EXPECT_EQ(ModemAdapterLookup::RetrieveDriverVersionForComPort("/dev/ttyACM0"), "");
    EXPECT_EQ(ModemAdapterLookup::RetrieveDriverVersionForComPort("/tmp/m/HUAWEIMobile-Pcui"), "");
    EXPECT_EQ(ModemAdapterLookup::RetrieveDriverVersionForComPort(""), "");
    // Taken as a tty name, ".." would lead out of class/tty, so it has to give nothing.
    EXPECT_EQ(ModemAdapterLookup::RetrieveDriverVersionForComPort("/dev/.."), "");
}

} // namespace
