#pragma once

#include "Basis/Network/DeviceInfo.h"
#include "Basis/Network/Message.h"
#include "Basis/Network/NetworkProfile.h"

#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QVector>

namespace Zorv {
namespace MainServiceDetail {
template <typename T>
struct Serialized;
} // namespace MainServiceDetail

namespace Communication {

// What the pipes send only to root and to peers that pass the peer rule:
// message texts and numbers, the phone number and balance, IMSI, IMEI, ICCID and what is
// keyed by them, and the user names and passwords of profiles. Any other peer
// gets the same calls with these fields empty.
namespace PersonalData {

// Whether the call's arguments carry any of it.
bool IsCarriedBy(QString const& call);

// Each argument of such a call with its personal fields empty; arguments of
// other types carry none and pass as they are.
template <typename T>
T const& Withheld(QString const& /*call*/, T const& value)
{
    return value;
}
Network::DeviceInfo Withheld(QString const& call, Network::DeviceInfo const& info);
MainServiceDetail::Serialized<Network::DeviceInfo> Withheld(
    QString const& call, MainServiceDetail::Serialized<Network::DeviceInfo> const& info);
QSharedPointer<Network::Message> Withheld(QString const& call, QSharedPointer<Network::Message> const& message);
QVector<QSharedPointer<Network::Message>> Withheld(QString const& call,
                                                   QVector<QSharedPointer<Network::Message>> const& messages);
QList<Network::NetworkProfile> Withheld(QString const& call, QList<Network::NetworkProfile> const& profiles);
// The troubleshooter's context: the identities' values.
QMap<QString, QString> Withheld(QString const& call, QMap<QString, QString> const& context);
// The phone number, the balance text and a cached targeting value; other texts pass.
QString Withheld(QString const& call, QString const& text);

} // namespace PersonalData
} // namespace Communication
} // namespace Zorv
