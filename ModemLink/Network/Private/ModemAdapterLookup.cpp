#include "ModemLink/Network/Private/ModemAdapterLookup.h"

#include "Basis/Network/NetworkInterfaceFiles.h"
#include "Basis/System/RuntimePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Zorv {
namespace Network {
namespace Private {

namespace {

QString ClassFolder(QString const& className, QString const& name)
{
    return NetworkInterfaceFiles::GetSysfsRoot() + "/class/" + className + "/" + name;
}

// The USB device above an interface's device node: the parent of its USB interface.
QString UsbDeviceOf(QString const& interfaceName)
{
    QString const device = QFileInfo(ClassFolder("net", interfaceName) + "/device").canonicalFilePath();
    return device.isEmpty() ? QString() : QFileInfo(device).absolutePath();
}

QString DriverOf(QString const& interfaceName)
{
    QString const driver = QFileInfo(ClassFolder("net", interfaceName) + "/device/driver").canonicalFilePath();
    return driver.isEmpty() ? QString() : QFileInfo(driver).fileName();
}

} // namespace

QString ModemAdapterLookup::RetrieveEthernetAdapterId(QString const& usbDevice, QStringList const& drivers)
{
    if (drivers.isEmpty())
        return QString();
    QString const modem = usbDevice.isEmpty() ? QString() : QFileInfo(usbDevice).canonicalFilePath();
    if (!usbDevice.isEmpty() && modem.isEmpty())
        return QString();
    QString result;
    for (QString const& name : NetworkInterfaceFiles::GetInterfaceNames())
    {
        if ((modem.isEmpty() || UsbDeviceOf(name) == modem) && drivers.contains(DriverOf(name)))
            result = name;
    }
    return result;
}

QString ModemAdapterLookup::RetrieveDriverVersionForComPort(QString const& portName)
{
    QString const name = QFileInfo(portName).fileName();
    if (!System::RuntimePaths::IsPlainFileName(name))
        return QString();
    QFile file(ClassFolder("tty", name) + "/device/driver/module/version");
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.read(256)).trimmed();
}

} // namespace Private
} // namespace Network
} // namespace Zorv
