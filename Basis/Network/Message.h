#pragma once

#include "Basis/Communication/ProtocolMessage.h"
#include "Basis/Network/MessageKind.h"
#include "Basis/System/DateTime.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <type_traits>

namespace Zorv {
namespace Network {

// An SMS or USSD message: a property bag of named values. Each kind class adds
// typed accessors and its own fields in the wire form.
class Message
{
public:
    using PropertyMap = QMap<QString, QVariant>;

    explicit Message(MESSAGE_KIND kind);
    virtual ~Message();

    // The class of the kind; a kind outside the enumeration is an unexpected switch value.
    static QSharedPointer<Message> Create(MESSAGE_KIND kind);

    QVariant GetPropertyVariant(QString const& key) const { return properties_.value(key); }
    // "kind" belongs to the class and is refused here (reported).
    void SetPropertyVariant(QString const& key, QVariant const& value);

    // An absent key or a failed conversion gives T's empty value.
    template <typename T>
    T GetProperty(QString const& key) const;
    template <typename T>
    void SetProperty(QString const& key, T const& value);
    // Reads one T and stores it, even when it is empty.
    template <typename T>
    void DeserializeProperty(Communication::ProtocolMessage& message, QString const& key);

    MESSAGE_KIND GetKind() const { return GetProperty<MESSAGE_KIND>(QStringLiteral("kind")); }
    MESSAGE_DIRECTION GetDirection() const { return GetProperty<MESSAGE_DIRECTION>(QStringLiteral("direction")); }
    QString GetMessageId() const { return GetProperty<QString>(QStringLiteral("messageId")); }
    void SetMessageId(QString const& value) { SetProperty(QStringLiteral("messageId"), value); }
    QString GetDeviceId() const { return GetProperty<QString>(QStringLiteral("deviceId")); }
    void SetDeviceId(QString const& value) { SetProperty(QStringLiteral("deviceId"), value); }
    bool IsUnread() const { return GetProperty<bool>(QStringLiteral("isUnread")); }
    void SetUnread(bool value) { SetProperty(QStringLiteral("isUnread"), value); }
    MESSAGE_SENDING_STATUS GetSendingStatus() const
    {
        return GetProperty<MESSAGE_SENDING_STATUS>(QStringLiteral("sendingStatus"));
    }
    void SetSendingStatus(MESSAGE_SENDING_STATUS value) { SetProperty(QStringLiteral("sendingStatus"), value); }
    QString GetAddress() const { return GetProperty<QString>(QStringLiteral("address")); }
    void SetAddress(QString const& value) { SetProperty(QStringLiteral("address"), value); }
    QString GetContent() const { return GetProperty<QString>(QStringLiteral("content")); }
    void SetContent(QString const& value) { SetProperty(QStringLiteral("content"), value); }
    System::DateTime GetTimeStamp() const { return GetProperty<System::DateTime>(QStringLiteral("timeStamp")); }
    void SetTimeStamp(System::DateTime const& value) { SetProperty(QStringLiteral("timeStamp"), value); }
    QString GetLabel() const { return GetProperty<QString>(QStringLiteral("label")); }
    void SetLabel(QString const& value) { SetProperty(QStringLiteral("label"), value); }

    PropertyMap ToVariantMap() const { return properties_; }
    // The class named by "kind" (0 when absent) with map as its whole property map.
    static QSharedPointer<Message> FromVariantMap(PropertyMap const& map);
    QSharedPointer<Message> Clone() const;

    // Presence byte, kind, then the kind's content.
    static Communication::ProtocolMessage& Serialize(Communication::ProtocolMessage& message,
                                                     QSharedPointer<Message> const& value);
    // The target is null unless the whole message was read. An unknown kind is
    // refused like a short read.
    static Communication::ProtocolMessage& Deserialize(Communication::ProtocolMessage& message,
                                                       QSharedPointer<Message>& value);

protected:
    virtual void SerializeContent(Communication::ProtocolMessage& message) const;
    virtual void DeserializeContent(Communication::ProtocolMessage& message);

private:
    PropertyMap properties_;
};

template <typename T>
T Message::GetProperty(QString const& key) const
{
    QVariant const value = properties_.value(key);
    if constexpr (std::is_enum<T>::value)
    {
        return static_cast<T>(value.toInt());
    }
    else if constexpr (std::is_same<T, System::DateTime>::value)
    {
        return System::DateTime(value.toDateTime());
    }
    else if constexpr (std::is_same<T, QList<System::DateTime>>::value)
    {
        QList<System::DateTime> times;
        for (QVariant const& item : value.toList())
            times.append(System::DateTime(item.toDateTime()));
        return times;
    }
    else
    {
        return value.value<T>();
    }
}

template <typename T>
void Message::SetProperty(QString const& key, T const& value)
{
    if constexpr (std::is_enum<T>::value)
    {
        properties_.insert(key, static_cast<int>(value));
    }
    else if constexpr (std::is_same<T, System::DateTime>::value)
    {
        properties_.insert(key, static_cast<QDateTime>(value));
    }
    else if constexpr (std::is_same<T, QList<System::DateTime>>::value)
    {
        QVariantList times;
        for (System::DateTime const& time : value)
            times.append(static_cast<QDateTime>(time));
        properties_.insert(key, times);
    }
    else
    {
        properties_.insert(key, QVariant::fromValue(value));
    }
}

template <typename T>
void Message::DeserializeProperty(Communication::ProtocolMessage& message, QString const& key)
{
    T value{};
    message >> value;
    SetProperty(key, value);
}

Communication::ProtocolMessage& operator<<(Communication::ProtocolMessage& message,
                                           QSharedPointer<Message> const& value);
Communication::ProtocolMessage& operator>>(Communication::ProtocolMessage& message, QSharedPointer<Message>& value);

} // namespace Network
} // namespace Zorv
