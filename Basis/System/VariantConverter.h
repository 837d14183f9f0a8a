#pragma once

#include "Basis/Network/Message.h"
#include "Basis/Network/NetworkProfile.h"
#include "Basis/Statistics/AgentRawStatistics.h"
#include "Basis/System/DateTime.h"

#include <QMap>
#include <QScriptEngine>
#include <QScriptValue>
#include <QScriptValueIterator>
#include <QSharedPointer>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <type_traits>

namespace Zorv {
namespace System {

// How one type travels as a variant and arrives from a variant or a script
// value. A value that does not convert gives the type's default.
template <typename T, typename Enable = void>
struct VariantConverter
{
    static T FromVariant(QVariant const& value) { return qvariant_cast<T>(value); }
    static T FromScriptable(QScriptValue const& value) { return qscriptvalue_cast<T>(value); }
    static QVariant ToVariant(T const& value) { return QVariant::fromValue(value); }
};

// Enumerations travel as int, with no range check.
template <typename T>
struct VariantConverter<T, std::enable_if_t<std::is_enum<T>::value>>
{
    static T FromVariant(QVariant const& value) { return static_cast<T>(value.toInt()); }
    static T FromScriptable(QScriptValue const& value) { return static_cast<T>(value.toInt32()); }
    static QVariant ToVariant(T value) { return QVariant(static_cast<int>(value)); }
};

template <>
struct VariantConverter<DateTime>
{
    static DateTime FromVariant(QVariant const& value) { return DateTime(value.toDateTime()); }
    static DateTime FromScriptable(QScriptValue const& value) { return DateTime(value.toDateTime()); }
    static QVariant ToVariant(DateTime const& value) { return QVariant(static_cast<QDateTime>(value)); }
};

namespace Private {

template <typename C, typename T>
C FromVariantToCollection(QVariant const& value)
{
    C result;
    for (QVariant const& element : value.toList())
        result.append(VariantConverter<T>::FromVariant(element));
    return result;
}

template <typename K, typename V>
QMap<K, V> FromVariantToMap(QVariant const& value, K (*keyFromString)(QString const&))
{
    QMap<K, V> result;
    QVariantMap const map = value.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        result.insert(keyFromString(it.key()), VariantConverter<V>::FromVariant(it.value()));
    return result;
}

template <typename C, typename T>
C FromScriptableToCollection(QScriptValue const& value)
{
    if (value.isVariant())
        return FromVariantToCollection<C, T>(value.toVariant());
    C result;
    if (!value.isObject())
        return result;
    QScriptValue const length = value.property("length");
    quint32 const count = length.isValid() ? length.toUInt32() : 0;
    for (quint32 i = 0; i < count; ++i)
        result.append(VariantConverter<T>::FromScriptable(value.property(i)));
    return result;
}

template <typename K, typename V>
QMap<K, V> FromScriptableToMap(QScriptValue const& value, K (*keyFromString)(QString const&))
{
    if (value.isVariant())
        return FromVariantToMap<K, V>(value.toVariant(), keyFromString);
    QMap<K, V> result;
    if (!value.isObject())
        return result;
    QScriptValueIterator it(value);
    while (it.hasNext())
    {
        it.next();
        if (!(it.flags() & QScriptValue::SkipInEnumeration))
            result.insert(keyFromString(it.name()), VariantConverter<V>::FromVariant(it.value().toVariant()));
    }
    return result;
}

// Records that read themselves from a property map, with no null test.
template <typename T>
struct RecordConverter
{
    static T FromVariant(QVariant const& value) { return T::FromVariantMap(value.toMap()); }
    static T FromScriptable(QScriptValue const& value);
    static QVariant ToVariant(T const& value) { return QVariant(value.ToVariantMap()); }
};

} // namespace Private

template <typename K, typename V>
struct VariantConverter<QMap<K, V>>
{
    static QString Id(QString const& key) { return key; }
    // Decimal text for numbers (a non-number gives 0), the text itself for texts.
    static K KeyFromString(QString const& key) { return qvariant_cast<K>(QVariant(key)); }
    static QMap<K, V> FromVariant(QVariant const& value) { return Private::FromVariantToMap<K, V>(value, &KeyFromString); }
    static QMap<K, V> FromScriptable(QScriptValue const& value)
    {
        return Private::FromScriptableToMap<K, V>(value, &KeyFromString);
    }
    static QVariant ToVariant(QMap<K, V> const& value) { return QVariant::fromValue(value); }
};

template <typename T>
T Private::RecordConverter<T>::FromScriptable(QScriptValue const& value)
{
    return T::FromVariantMap(FromScriptableToMap<QString, QVariant>(value, &VariantConverter<QVariantMap>::Id));
}

template <>
struct VariantConverter<QSharedPointer<Network::Message>>
{
    using Pointer = QSharedPointer<Network::Message>;

    static Pointer FromVariant(QVariant const& value)
    {
        return value.isNull() ? Pointer() : Network::Message::FromVariantMap(value.toMap());
    }
    // Script null is the null message; undefined is an empty map.
    static Pointer FromScriptable(QScriptValue const& value)
    {
        if (value.isNull())
            return Pointer();
        return Network::Message::FromVariantMap(
            Private::FromScriptableToMap<QString, QVariant>(value, &VariantConverter<QVariantMap>::Id));
    }
    static QVariant ToVariant(Pointer const& value) { return value.isNull() ? QVariant() : QVariant(value->ToVariantMap()); }
};

template <typename T>
struct VariantConverter<QVector<T>>
{
    static QVector<T> FromVariant(QVariant const& value) { return Private::FromVariantToCollection<QVector<T>, T>(value); }
    static QVector<T> FromScriptable(QScriptValue const& value)
    {
        return Private::FromScriptableToCollection<QVector<T>, T>(value);
    }
    static QVariant ToVariant(QVector<T> const& value)
    {
        QVariantList list;
        for (T const& element : value)
            list << VariantConverter<T>::ToVariant(element);
        return list;
    }
};

template <>
struct VariantConverter<Network::NetworkProfile> : Private::RecordConverter<Network::NetworkProfile>
{
};

template <>
struct VariantConverter<Statistics::AgentRawStatistics> : Private::RecordConverter<Statistics::AgentRawStatistics>
{
};

// The arguments of a call, packed in order.
template <typename... A>
QList<QVariant> variant_args(A const&... values)
{
    return QList<QVariant>{VariantConverter<std::decay_t<A>>::ToVariant(values)...};
}

} // namespace System
} // namespace Zorv
