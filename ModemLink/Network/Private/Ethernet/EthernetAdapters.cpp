#include "ModemLink/Network/Private/Ethernet/EthernetAdapters.h"

#include "Basis/Network/IpHelper.h"
#include "Basis/Network/NetworkInterfaceFiles.h"
#include "Basis/System/Settings.h"
#include "Basis/System/StringUtils.h"

#include <QStringList>

namespace Zorv {
namespace Network {
namespace Private {

namespace {

// ARPHRD_ETHER: the kernel's link type of Ethernet, which Wi-Fi links share.
int const EthernetLinkType = 1;

bool IsWiredHardware(QString const& name)
{
    return NetworkInterfaceFiles::ReadType(name) == EthernetLinkType &&
           NetworkInterfaceFiles::HasPhysicalDevice(name) && !NetworkInterfaceFiles::IsWireless(name);
}

QStringList ExtraAdapters()
{
    QStringList names;
    for (QString const& name : System::Settings::GetGlobalString("ExtraEthernetAdapters", QString()).split(';'))
    {
        if (!name.trimmed().isEmpty())
            names << name.trimmed();
    }
    return names;
}

} // namespace

QMap<QString, QString> EthernetAdapters::List()
{
    QStringList const extra = ExtraAdapters();
    QMap<QString, QString> adapters;
    for (QString const& name : NetworkInterfaceFiles::GetInterfaceNames())
    {
        if (!extra.contains(name) && !IsWiredHardware(name))
            continue;
        QString macAddress;
        QString vendor;
        QString model;
        IpHelper::RetrieveAdapterInfoByAdapterId(name, &macAddress, nullptr, &vendor, &model, nullptr);
        if (macAddress.isEmpty())
            continue;
        QString const shown = (vendor + " " + model).trimmed();
        adapters.insert(name, System::StringUtils::ReplaceControlCharacters(shown.isEmpty() ? name : shown));
    }
    return adapters;
}

} // namespace Private
} // namespace Network
} // namespace Zorv
