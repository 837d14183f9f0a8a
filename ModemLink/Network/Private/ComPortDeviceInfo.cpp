#include "ModemLink/Network/Private/ComPortDeviceInfo.h"

namespace Zorv {
namespace Network {
namespace Private {

namespace {

QRegExp Pattern(QString const& text)
{
    return QRegExp(text, Qt::CaseInsensitive, QRegExp::RegExp);
}

ComPortDeviceInfo Row(DEVICE_MODEL model, QStringList const& paths, QString const& modemPort, QString const& atPort,
                      QStringList const& driverClasses, QStringList const& networkDrivers)
{
    ComPortDeviceInfo row;
    row.deviceModel = model;
    row.devicePaths = paths;
    row.modemPortPattern = Pattern(modemPort);
    row.atPortPattern = Pattern(atPort);
    row.ethernetDriverClasses = driverClasses;
    row.networkDrivers = networkDrivers;
    return row;
}

QList<ComPortDeviceInfo> InitializeSupportedComPortDevices()
{
    QStringList const ncmAndEcm{"huawei_cdc_ncm", "cdc_ncm", "cdc_ether"};
    QStringList const ecm{"cdc_ether"};
    return {
        Row(DEVICE_MODEL_Huawei,
            {"USB\\VID_12d1&PID_10", "USB\\VID_12d1&PID_14", "USB\\VID_12d1&PID_15", "USB\\VID_12d1&PID_16",
             "USB\\VID_12d1&PID_1c", "USB\\VID_12d1&PID_1e"},
            "^HUAWEIMobile-Modem", "HUAWEIMobile-Pcui",
            {"com_huawei_driver_cdc_ncm", "HuaweiDataCardECMData", "MBBEthernetData"}, ncmAndEcm),
        Row(DEVICE_MODEL_Vad, {"USB\\VID_19d2&PID_0031", "USB\\VID_19d2&PID_2000", "USB\\VID_19d2&PID_2002"},
            "^ZTEUSBModem_", "ZTEUSBATPort_", {}, {}),
        Row(DEVICE_MODEL_VadIcera, {"USB\\VID_19d2&PID_1217"}, "^usbmodem2622", "usbmodem2624", {}, {}),
        Row(DEVICE_MODEL_PexaZjtMarlo, {"USB\\VID_0408&PID_ea40", "USB\\VID_0408&PID_ea41"}, "^PEXA 3G 4G LTE Modem",
            "PEXA 3G 4G LTE AP Control", {}, {}),
        Row(DEVICE_MODEL_VelantaZjtMarlo, {"USB\\VID_0408&PID_ea42"}, "^Velanta Mobile Modem",
            "Velanta Mobile AP Control", {}, {}),
        Row(DEVICE_MODEL_AlcatelLteOneTouch, {"USB\\VID_1bbb&PID_011e"}, "", "JRDDeviceInterface\\w{8}1",
            {"JRDUSBCDCECMData"}, ecm),
        Row(DEVICE_MODEL_AlcatelOneTouch, {"USB\\VID_1bbb&PID_0017"}, "^JRDMobileConnector\\w{8}5",
            "JRDDeviceInterface\\w{8}3", {}, {}),
        Row(DEVICE_MODEL_AlcatelOneTouch, {"USB\\VID_1bbb&PID_00B7"}, "^JRDMobileConnector\\w{8}4",
            "JRDDeviceInterface\\w{8}3", {}, {}),
    };
}

QList<ComPortDeviceInfo> const SUPPORTED_MODEM_DEVICES = InitializeSupportedComPortDevices();

} // namespace

QList<ComPortDeviceInfo> const& GetSupportedModemDevices()
{
    return SUPPORTED_MODEM_DEVICES;
}

bool IsSupportedDevicePath(QString const& path, QStringList const& prefixes)
{
    for (QString const& prefix : prefixes)
    {
        if (path.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString FormUsbDevicePath(int vendorId, int productId)
{
    return QString("USB\\VID_%0&PID_%1").arg(vendorId, 4, 16, QChar('0')).arg(productId, 4, 16, QChar('0'));
}

} // namespace Private
} // namespace Network
} // namespace Zorv
