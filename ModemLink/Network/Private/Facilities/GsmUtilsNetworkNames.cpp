#include "ModemLink/Network/Private/Facilities/GsmUtils.h"

#include "Basis/Security/SecureFile.h"
#include "Basis/System/XmlDocumentReader.h"

#include <QDomDocument>
#include <QMap>
#include <memory>

namespace Zorv {
namespace Network {
namespace Private {
namespace Facilities {

namespace {

// Filled on the service's queue before any device starts; read-only after.
QMap<unsigned int, QString> networkNames_;

// The table comes from the signed content directory: an untrusted file is
// refused (and logged) by the secure file itself.
std::unique_ptr<QIODevice> OpenNetworksFile(QString const& path)
{
    std::unique_ptr<QIODevice> file(new Security::SecureFile(path));
    if (!file->open(QIODevice::ReadOnly))
        return nullptr;
    return file;
}

} // namespace

void GsmUtils::LoadNetworkNames(QString const& path)
{
    std::unique_ptr<QIODevice> const file = OpenNetworksFile(path);
    if (file)
        LoadNetworkNames(*file);
}

void GsmUtils::LoadNetworkNames(QIODevice& device)
{
    QDomDocument document;
    if (!System::XmlDocumentReader::SetContent(document, device.readAll(), "GsmUtils"))
        return;
    QDomNodeList const tables = document.elementsByTagName(QStringLiteral("Networks"));
    if (tables.count() != 1)
        return;
    QDomNodeList const networks = tables.item(0).toElement().elementsByTagName(QStringLiteral("Network"));
    for (int index = 0; index < networks.count(); ++index)
    {
        QDomElement const network = networks.item(index).toElement();
        unsigned int const id = network.attribute(QStringLiteral("NetworkId")).toUInt();
        QString const name = network.attribute(QStringLiteral("Name"));
        if (id != 0 && !name.isEmpty() && !networkNames_.contains(id))
            networkNames_.insert(id, name);
    }
}

void GsmUtils::UnloadNetworkNames()
{
    networkNames_.clear();
}

QString GsmUtils::GetNetworkNameByNetworkId(unsigned int networkId)
{
    return networkNames_.value(networkId);
}

} // namespace Facilities
} // namespace Private
} // namespace Network
} // namespace Zorv
