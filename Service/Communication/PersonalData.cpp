#include "Service/Communication/PersonalData.h"

#include "Service/MainServiceQueue.h"

#include <QSet>

namespace Zorv {
namespace Communication {
namespace PersonalData {

namespace {

constexpr char PhoneNumberCall[] = "SetPhoneNumber";
// The agent's request for what the service cached of the device's identities.
constexpr char CachedTargetingCall[] = "GetCachedTargetingParameter";
constexpr char BalanceCall[] = "SetBalance";

// The context keys of the device's and the SIM's identities.
QStringList const& IdentityKeys()
{
    static QStringList const keys{"QJZ_IMEI", "QJZ_ICCID", "QJZ_IMSI"};
    return keys;
}

} // namespace

bool IsCarriedBy(QString const& call)
{
    static QSet<QString> const calls{"SetDeviceInfoMain", "SetDeviceInfoWifi", "SetDeviceInfoFixed", PhoneNumberCall,
                                     BalanceCall,
                                     "UpdateNetworkMessages", "ProcessNetworkMessageAdded",
                                     "ProcessNetworkMessageUpdated", "NotifyNetworkProfileListUpdated",
                                     "ProcessContext", CachedTargetingCall};
    return calls.contains(call);
}

Network::DeviceInfo Withheld(QString const& /*call*/, Network::DeviceInfo const& info)
{
    Network::DeviceInfo withheld = info;
    withheld.imei.clear();
    withheld.iccid.clear();
    withheld.imsi.clear();
    return withheld;
}

MainServiceDetail::Serialized<Network::DeviceInfo> Withheld(
    QString const& call, MainServiceDetail::Serialized<Network::DeviceInfo> const& info)
{
    return MainServiceDetail::Wire(Withheld(call, info.value));
}

// Only what places a message in its list stays: texts, numbers, the device id
// (built from the identities) and whatever else a kind carries go. The parts
// of an incomplete message stay counted, with empty texts.
QSharedPointer<Network::Message> Withheld(QString const& /*call*/, QSharedPointer<Network::Message> const& message)
{
    static QSet<QString> const kept{"kind", "direction", "messageId", "isUnread", "sendingStatus", "timeStamp",
                                    "messagePartTimeStamps", "messageReference", "partsCount", "readyPartsCount",
                                    "sentPartsCount", "partNumber", "parentMessageId", "statusCode", "ussdStatus",
                                    "chatId", "isReplyRequired", "isStatusReportRequired",
                                    "statusReportMessageReference", "statusReportsCount", "dischargeTime"};
    if (message.isNull())
        return message;
    Network::Message::PropertyMap properties = message->ToVariantMap();
    for (auto property = properties.begin(); property != properties.end();)
    {
        if (property.key() == QLatin1String("messageParts"))
        {
            QStringList parts = property.value().toStringList();
            for (QString& part : parts)
                part.clear();
            property.value() = parts;
            ++property;
        }
        else if (kept.contains(property.key()))
        {
            ++property;
        }
        else
        {
            property = properties.erase(property);
        }
    }
    return Network::Message::FromVariantMap(properties);
}

QVector<QSharedPointer<Network::Message>> Withheld(QString const& /*call*/,
                                                   QVector<QSharedPointer<Network::Message>> const& /*messages*/)
{
    return {};
}

QList<Network::NetworkProfile> Withheld(QString const& /*call*/, QList<Network::NetworkProfile> const& profiles)
{
    QList<Network::NetworkProfile> withheld = profiles;
    for (Network::NetworkProfile& profile : withheld)
    {
        profile.userName.clear();
        profile.password.clear();
    }
    return withheld;
}

QMap<QString, QString> Withheld(QString const& /*call*/, QMap<QString, QString> const& context)
{
    QMap<QString, QString> withheld = context;
    for (QString const& key : IdentityKeys())
    {
        if (withheld.contains(key))
            withheld[key].clear();
    }
    return withheld;
}

QString Withheld(QString const& call, QString const& text)
{
    return call == QLatin1String(PhoneNumberCall) || call == QLatin1String(BalanceCall) ||
                   call == QLatin1String(CachedTargetingCall)
               ? QString()
               : text;
}

} // namespace PersonalData
} // namespace Communication
} // namespace Zorv
