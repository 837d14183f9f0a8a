#include "ModemLink/Network/Private/ProfileDocuments.h"

#include "Basis/System/XmlDocumentReader.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>

namespace Zorv {
namespace Network {
namespace Private {

namespace {

// The profile fields under their attribute names, in file order.
struct ProfileAttribute
{
    char const* name;
    QString NetworkProfile::*field;
};

ProfileAttribute const CustomAttributes[] = {
    {"Id", &NetworkProfile::id},
    {"Name", &NetworkProfile::name},
    {"AccessString", &NetworkProfile::apn},
    {"Number", &NetworkProfile::number},
    {"UserName", &NetworkProfile::userName},
    {"Password", &NetworkProfile::password},
};

// Defaults only override these when their attribute is not empty.
ProfileAttribute const DefaultOverrides[] = {
    {"AccessString", &NetworkProfile::apn},
    {"Number", &NetworkProfile::number},
    {"UserName", &NetworkProfile::userName},
    {"Password", &NetworkProfile::password},
};

// The one element of that name anywhere below the node; null unless exactly one.
template <typename Node>
QDomElement SingleElement(Node const& node, QString const& name)
{
    QDomNodeList const found = node.elementsByTagName(name);
    return found.count() == 1 ? found.item(0).toElement() : QDomElement();
}

QDomElement WriteCustomProfile(QDomDocument& document, NetworkProfile const& profile)
{
    QDomElement element = document.createElement("CustomProfile");
    for (ProfileAttribute const& attribute : CustomAttributes)
    {
        QString const& value = profile.*attribute.field;
        if (!value.isEmpty())
            element.setAttribute(attribute.name, value);
    }
    return element;
}

NetworkProfile ReadCustomProfile(QDomElement const& element)
{
    NetworkProfile profile(QString{});
    for (ProfileAttribute const& attribute : CustomAttributes)
        profile.*attribute.field = element.attribute(attribute.name);
    return profile;
}

} // namespace

QByteArray ProfileDocuments::WriteCustomProfiles(QString const& activeId,
                                                 QMap<QString, NetworkProfile> const& profiles)
{
    QDomDocument document;
    QDomElement root = document.createElement("NetworkProfiles");
    document.appendChild(root);
    QDomElement active = document.createElement("ActiveProfileId");
    active.appendChild(document.createTextNode(activeId));
    root.appendChild(active);
    QDomElement custom = document.createElement("CustomProfiles");
    root.appendChild(custom);
    for (NetworkProfile const& profile : profiles)
        custom.appendChild(WriteCustomProfile(document, profile));
    return document.toString(1).toUtf8();
}

bool ProfileDocuments::ReadCustomProfiles(QString const& text, CustomProfileSet& result)
{
    QDomDocument document;
    if (!System::XmlDocumentReader::SetContent(document, text, "NetworkProfileManager"))
        return false;
    QDomElement const root = SingleElement(document, "NetworkProfiles");
    if (root.isNull())
        return false;
    QDomElement const active = SingleElement(root, "ActiveProfileId");
    result.hasActiveId = !active.isNull();
    result.activeId = active.text();
    QDomElement const custom = SingleElement(root, "CustomProfiles");
    if (custom.isNull())
        return true;
    QDomNodeList const entries = custom.elementsByTagName("CustomProfile");
    for (int i = 0; i < entries.count(); ++i)
    {
        NetworkProfile const profile = ReadCustomProfile(entries.item(i).toElement());
        result.profiles.insert(profile.id, profile);
    }
    return true;
}

void ProfileDocuments::ReadDefaultProfiles(QByteArray const& content, QMap<unsigned int, NetworkProfile>& defaults)
{
    QDomDocument document;
    if (!System::XmlDocumentReader::SetContent(document, content, "NetworkProfileManager"))
        return;
    QDomElement const root = SingleElement(document, "Profiles");
    if (root.isNull())
        return;
    NetworkProfile const base = defaults.value(0);
    QDomNodeList const entries = root.elementsByTagName("Profile");
    for (int i = 0; i < entries.count(); ++i)
    {
        QDomElement const entry = entries.item(i).toElement();
        unsigned int const networkId = entry.attribute("NetworkId").toUInt();
        QString const name = entry.attribute("Name");
        if (networkId == 0 || name.isEmpty() || defaults.contains(networkId))
            continue;
        NetworkProfile profile = base;
        profile.SetAuto();
        profile.name = name;
        for (ProfileAttribute const& attribute : DefaultOverrides)
        {
            QString const value = entry.attribute(attribute.name);
            if (!value.isEmpty())
                profile.*attribute.field = value;
        }
        defaults.insert(networkId, profile);
    }
}

} // namespace Private
} // namespace Network
} // namespace Zorv
