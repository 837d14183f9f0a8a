#include "Basis/Network/NetworkProfile.h"

#include "Basis/System/Guid.h"
#include "Basis/System/VariantUtils.h"

namespace Zorv {
namespace Network {

using Communication::ProtocolMessage;
using System::VariantUtils;

NetworkProfile::NetworkProfile() : id(System::Guid::Generate().ToString())
{
}

NetworkProfile::NetworkProfile(QString const& profileId) : id(profileId)
{
}

QMap<QString, QVariant> NetworkProfile::ToVariantMap() const
{
    QMap<QString, QVariant> map;
    map.insert("id", id);
    map.insert("name", name);
    map.insert("apn", apn);
    map.insert("number", number);
    map.insert("userName", userName);
    map.insert("password", password);
    return map;
}

NetworkProfile NetworkProfile::FromVariantMap(QMap<QString, QVariant> const& map)
{
    NetworkProfile profile;
    VariantUtils::SetFromVariant(profile.id, map.value("id"));
    VariantUtils::SetFromVariant(profile.name, map.value("name"));
    VariantUtils::SetFromVariant(profile.apn, map.value("apn"));
    VariantUtils::SetFromVariant(profile.number, map.value("number"));
    VariantUtils::SetFromVariant(profile.userName, map.value("userName"));
    VariantUtils::SetFromVariant(profile.password, map.value("password"));
    return profile;
}

bool operator==(NetworkProfile const& left, NetworkProfile const& right)
{
    return left.id == right.id && left.name == right.name && left.apn == right.apn && left.number == right.number &&
           left.userName == right.userName && left.password == right.password;
}

bool operator!=(NetworkProfile const& left, NetworkProfile const& right)
{
    return !(left == right);
}

ProtocolMessage& operator<<(ProtocolMessage& message, NetworkProfile const& value)
{
    return message << value.id << value.IsAuto() << value.name << value.apn << value.number << value.userName
                   << value.password;
}

ProtocolMessage& operator>>(ProtocolMessage& message, NetworkProfile& value)
{
    bool isAuto = false;
    message >> value.id >> isAuto;
    if (isAuto)
        value.SetAuto();
    return message >> value.name >> value.apn >> value.number >> value.userName >> value.password;
}

} // namespace Network
} // namespace Zorv
