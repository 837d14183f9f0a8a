#pragma once

#include "Basis/Communication/ProtocolMessage.h"
#include "ModemLink/Network/NetworkProfileManager.h"

#include <QStringList>

namespace Zorv {
namespace Testing {

// Records the store's events, in order, as "list" and "active".
class ProfileEventLog
{
public:
    explicit ProfileEventLog(Network::NetworkProfileManager& store)
    {
        store.ProfileListUpdated.Add([this]() { events_ << "list"; });
        store.ActiveProfileUpdated.Add([this]() { events_ << "active"; });
    }

    // The events since the last call.
    QStringList Take()
    {
        QStringList taken = events_;
        events_.clear();
        return taken;
    }

private:
    QStringList events_;
};

inline Network::NetworkProfile MakeProfile(QString const& id, QString const& name)
{
    Network::NetworkProfile profile(id);
    profile.name = name;
    profile.apn = "apn." + id;
    return profile;
}

// The custom-profile file of earlier versions.
inline QByteArray FormerFile(QString const& activeId, QMap<QString, Network::NetworkProfile> const& profiles)
{
    Communication::ProtocolMessage message;
    message << activeId << profiles;
    return QByteArray(message.GetBuffer(), message.GetBufferLen());
}

} // namespace Testing
} // namespace Zorv
