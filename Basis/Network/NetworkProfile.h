#pragma once

#include "Basis/Communication/ProtocolMessage.h"

#include <QMap>
#include <QString>
#include <QVariant>

namespace Zorv {
namespace Network {

// One connection profile; the automatic profile is the one with an empty id.
class NetworkProfile
{
public:
    QString id;
    QString name;
    QString apn;
    QString number;
    QString userName;
    QString password;

    // A fresh GUID text as id.
    NetworkProfile();
    explicit NetworkProfile(QString const& profileId);

    bool IsAuto() const { return id.isEmpty(); }
    void SetAuto() { id = QString(); }

    QMap<QString, QVariant> ToVariantMap() const;
    // A key that is absent or does not convert gives the empty text, so a map
    // without "id" gives the automatic profile.
    static NetworkProfile FromVariantMap(QMap<QString, QVariant> const& map);
};

bool operator==(NetworkProfile const& left, NetworkProfile const& right);
bool operator!=(NetworkProfile const& left, NetworkProfile const& right);

Communication::ProtocolMessage& operator<<(Communication::ProtocolMessage& message, NetworkProfile const& value);
Communication::ProtocolMessage& operator>>(Communication::ProtocolMessage& message, NetworkProfile& value);

} // namespace Network
} // namespace Zorv
