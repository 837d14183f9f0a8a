/*
 * Checks how device attributes become Windows-style path texts. Two tables drive the USB and
 * CD-ROM formers directly with raw strings, including null ones. The last test goes through
 * FromDevice, which picks the form by subsystem name and fetches attributes through a reader
 * callback, here backed by a map.
 */
#include "Basis/System/DevicePaths.h"

#include <QMap>
#include <gtest/gtest.h>

using Zorv::System::DevicePaths;

namespace {

// The ids are trimmed, lowered and padded: "5C6" becomes "05c6", and the newline after "05c6\n" is
// dropped. Null, empty and non-hex input all give "0000" rather than an error.
TEST(DevicePathsTest, UsbIdsAreLowerCaseHexOfAtLeastFourDigits)
{
    struct Case
    {
        char const* vendor;
        char const* product;
        char const* path;
    } const cases[] = {
        {"12D1", "1506", "USB\\VID_12d1&PID_1506"},
        {"5C6", "9000", "USB\\VID_05c6&PID_9000"},
        {"05c6\n", "0001", "USB\\VID_05c6&PID_0001"},
        {nullptr, nullptr, "USB\\VID_0000&PID_0000"},
        {"zz", "", "USB\\VID_0000&PID_0000"},
    };
    // The vendor is null in one row; gtest prints a null C string as "(null)", so the message
    // stays valid.
    for (Case const& c : cases)
        EXPECT_EQ(DevicePaths::FormUsbDevicePath(c.vendor, c.product), c.path) << c.vendor;
}

// Only the blanks at the end go: "USB SCSI CD-ROM  " becomes "USB_SCSI_CD-ROM", with case and
// hyphen kept. Null texts leave their fields empty but the VEN, PROD and REV labels stay.
TEST(DevicePathsTest, CdromTextsLoseTheirPaddingAndKeepInnerBlanksAsUnderscores)
{
    struct Case
    {
        char const* vendor;
        char const* model;
        char const* revision;
        char const* path;
    } const cases[] = {
        {"ABC", "USB SCSI CD-ROM", "1.0", "USBSTOR\\CDROM&VEN_ABC&PROD_USB_SCSI_CD-ROM&REV_1.0"},
        {"ABC     ", "USB SCSI CD-ROM  ", "1.0 ", "USBSTOR\\CDROM&VEN_ABC&PROD_USB_SCSI_CD-ROM&REV_1.0"},
        {"Vendor", "Mass Storage", "2.31", "USBSTOR\\CDROM&VEN_Vendor&PROD_Mass_Storage&REV_2.31"},
        {nullptr, nullptr, nullptr, "USBSTOR\\CDROM&VEN_&PROD_&REV_"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(DevicePaths::FormCdromDevicePath(c.vendor, c.model, c.revision), c.path) << c.path;
}

// Attributes of a device as sysfs would give them; missing ones are null.
DevicePaths::AttributeReader DevicePathsAttributes(QMap<QString, QString> const& attributes)
{
    // The map is captured by copy, so the reader stays valid after the caller's temporary is gone.
    return [attributes](char const* name) { return attributes.value(name); };
}

TEST(DevicePathsTest, OnlyUsbDevicesAndScsiCdromDrivesHavePaths)
{
    EXPECT_EQ(DevicePaths::FromDevice("usb", DevicePathsAttributes({{"idVendor", "12d1"}, {"idProduct", "1506"}})),
              "USB\\VID_12d1&PID_1506");
    // A USB device without ids still gets a path, with zero ids, unlike a SCSI one without a type
    // below.
    EXPECT_EQ(DevicePaths::FromDevice("usb", DevicePathsAttributes({})), "USB\\VID_0000&PID_0000");
    EXPECT_EQ(DevicePaths::FromDevice("scsi", DevicePathsAttributes({{"type", "5"}, {"vendor", "ABC     "}})),
              "USBSTOR\\CDROM&VEN_ABC&PROD_&REV_");
    // A disk, and a drive whose SCSI device could not be read.
    EXPECT_EQ(DevicePaths::FromDevice("scsi", DevicePathsAttributes({{"type", "0"}, {"vendor", "ABC"}})), "");
    EXPECT_EQ(DevicePaths::FromDevice("scsi", DevicePathsAttributes({})), "");
    // The type counts only within the scsi subsystem.
    EXPECT_EQ(DevicePaths::FromDevice("net", DevicePathsAttributes({{"type", "5"}})), "");
}

} // namespace
