/*
 * Builds files under a temporary folder and has NetworkInterfaceFiles read them as sysfs from
 * construction to destruction. Add lays down one interface: the plain files, partly through SetUp,
 * SetCarrier and SetCounters, then a USB device if the hardware is physical. A test can call those
 * three setters again later to change what the code under test sees.
 */
#pragma once

#include "Basis/Network/NetworkInterfaceFiles.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace Zorv {
namespace Testing {

// A prepared sysfs tree of network interfaces, seen by NetworkInterfaceFiles
// for the object's lifetime: each interface with the files the kernel gives it.
class NetworkSysfsTree
{
public:
    struct Interface
    {
        QString macAddress = "02:00:00:00:00:01";
        int type = 1;
        bool up = true;
        bool carrier = true;
        // Hardware below a USB device that names its maker and product; none
        // for a virtual link.
        bool physical = true;
        QString vendor;
        QString model;
        bool wireless = false;
        long long received = 0;
        long long sent = 0;
    };

    // The root is set by a static call, so two trees must not overlap in time: the end of either
    // one would reset the root for both.
    NetworkSysfsTree() : root_(folder_.path()) { Network::NetworkInterfaceFiles::SetSysfsRoot(root_); }
    ~NetworkSysfsTree() { Network::NetworkInterfaceFiles::SetSysfsRoot(QString()); }
    NetworkSysfsTree(NetworkSysfsTree const&) = delete;
    NetworkSysfsTree& operator=(NetworkSysfsTree const&) = delete;

    bool Add(QString const& name, Interface const& interface)
    {
        QString const folder = InterfaceFolder(name);
        bool written = WriteTestFile(folder + "/address", interface.macAddress.toUtf8() + "\n") &&
                       WriteTestFile(folder + "/type", QByteArray::number(interface.type) + "\n") &&
                       SetUp(name, interface.up) && SetCarrier(name, interface.carrier) &&
                       SetCounters(name, interface.received, interface.sent);
        if (interface.wireless)
            written = written && QDir().mkpath(folder + "/wireless");
        if (!interface.physical)
            return written;
        // For "eth0" the USB device is devices/pci0/usb1/1-eth0 and its function is
        // 1-eth0/1-eth0:1.0 below usb1. The "device" link points at the function, so maker and
        // product lie one level above the link's target.
        QString const usbDevice = root_ + "/devices/pci0/usb1/1-" + name;
        QString const function = usbDevice + "/1-" + name + ":1.0";
        // QFile::link does not replace an existing link, so adding the same physical interface
        // twice returns false.
        return written && QDir().mkpath(function) && QFile::link(function, folder + "/device") &&
               (interface.vendor.isEmpty() || WriteTestFile(usbDevice + "/manufacturer", interface.vendor.toUtf8())) &&
               (interface.model.isEmpty() || WriteTestFile(usbDevice + "/product", interface.model.toUtf8()));
    }

    // Up and running (IFF_UP and an operational state "up"), or down.
    bool SetUp(QString const& name, bool up)
    {
        // The two values differ in the lowest bit, IFF_UP: 0x1003 has it set, 0x1002 has it clear.
        return WriteTestFile(InterfaceFolder(name) + "/flags", up ? "0x1003\n" : "0x1002\n") &&
               WriteTestFile(InterfaceFolder(name) + "/operstate", up ? "up\n" : "down\n");
    }

    bool SetCarrier(QString const& name, bool carrier)
    {
        return WriteTestFile(InterfaceFolder(name) + "/carrier", carrier ? "1\n" : "0\n");
    }

    bool SetCounters(QString const& name, long long received, long long sent)
    {
        return WriteTestFile(InterfaceFolder(name) + "/statistics/rx_bytes", QByteArray::number(received) + "\n") &&
               WriteTestFile(InterfaceFolder(name) + "/statistics/tx_bytes", QByteArray::number(sent) + "\n");
    }

private:
    QString InterfaceFolder(QString const& name) const { return root_ + "/class/net/" + name; }

    // Must stay declared before root_, which the constructor initialises from this folder's path.
    QTemporaryDir folder_;
    QString root_;
};

} // namespace Testing
} // namespace Zorv
