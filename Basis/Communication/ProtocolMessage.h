#pragma once

#include "Basis/Communication/SerializationException.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstring>
#include <type_traits>

namespace Zorv {
namespace Communication {

// The system's one byte encoding: a growable buffer written at the end and read
// from a read position, little-endian, without type tags.
class ProtocolMessage
{
public:
    static int const InitialCapacity = 128;
    static int const MaxCapacity = 1 << 30;

    ProtocolMessage();
    ~ProtocolMessage();
    ProtocolMessage(ProtocolMessage const&) = delete;
    ProtocolMessage& operator=(ProtocolMessage const&) = delete;

    char const* GetBuffer() const { return buffer_ + readPosition_; }
    int GetBufferLen() const { return length_ - readPosition_; }
    int GetCapacity() const { return capacity_; }

    void AppendBuffer(char const* data, int size);
    void AppendBuffer(QByteArray const& data);
    void IncreaseCurrentPos(int n);

    // Copies the next n unread bytes into target and consumes them.
    void ReadBytes(void* target, int n);

private:
    void Reserve(int additional);

    int capacity_;
    int length_;
    char* buffer_;
    int readPosition_;
};

template <typename T>
using EnableIfPlain = std::enable_if_t<std::is_arithmetic<T>::value || std::is_enum<T>::value, int>;

// Plain values: their bytes as they lie in memory (the hosts are little-endian).
// Enumerations travel as int.
template <typename T, EnableIfPlain<T> = 0>
ProtocolMessage& operator<<(ProtocolMessage& message, T const& value)
{
    if constexpr (std::is_enum<T>::value)
    {
        int const asInt = static_cast<int>(value);
        message.AppendBuffer(reinterpret_cast<char const*>(&asInt), sizeof asInt);
    }
    else
    {
        message.AppendBuffer(reinterpret_cast<char const*>(&value), sizeof value);
    }
    return message;
}

template <typename T, EnableIfPlain<T> = 0>
ProtocolMessage& operator>>(ProtocolMessage& message, T& value)
{
    if constexpr (std::is_enum<T>::value)
    {
        int asInt = 0;
        message.ReadBytes(&asInt, sizeof asInt);
        value = static_cast<T>(asInt);
    }
    else if constexpr (std::is_same<T, bool>::value)
    {
        unsigned char byte = 0;
        message.ReadBytes(&byte, 1);
        value = byte != 0;
    }
    else
    {
        message.ReadBytes(&value, sizeof value);
    }
    return message;
}

ProtocolMessage& operator<<(ProtocolMessage& message, QByteArray const& value);
ProtocolMessage& operator>>(ProtocolMessage& message, QByteArray& value);
ProtocolMessage& operator<<(ProtocolMessage& message, QString const& value);
ProtocolMessage& operator>>(ProtocolMessage& message, QString& value);
ProtocolMessage& operator<<(ProtocolMessage& message, QStringList const& value);
ProtocolMessage& operator>>(ProtocolMessage& message, QStringList& value);
ProtocolMessage& operator<<(ProtocolMessage& message, QRect const& value);
ProtocolMessage& operator>>(ProtocolMessage& message, QRect& value);


namespace Private {

template <typename Container>
ProtocolMessage& WriteSequence(ProtocolMessage& message, Container const& items)
{
    message << static_cast<int>(items.size());
    for (auto const& item : items)
        message << item;
    return message;
}

template <typename Container>
ProtocolMessage& ReadSequence(ProtocolMessage& message, Container& items)
{
    items.clear();
    int count = 0;
    message >> count;
    for (int i = 0; i < count; ++i)
    {
        typename Container::value_type item{};
        message >> item;
        items.append(item);
    }
    return message;
}

} // namespace Private

template <typename T>
ProtocolMessage& operator<<(ProtocolMessage& message, QList<T> const& items)
{
    return Private::WriteSequence(message, items);
}

template <typename T>
ProtocolMessage& operator>>(ProtocolMessage& message, QList<T>& items)
{
    return Private::ReadSequence(message, items);
}

template <typename T>
ProtocolMessage& operator<<(ProtocolMessage& message, QVector<T> const& items)
{
    return Private::WriteSequence(message, items);
}

template <typename T>
ProtocolMessage& operator>>(ProtocolMessage& message, QVector<T>& items)
{
    return Private::ReadSequence(message, items);
}

template <typename K, typename V>
ProtocolMessage& operator<<(ProtocolMessage& message, QMap<K, V> const& items)
{
    message << static_cast<int>(items.size());
    for (auto it = items.constBegin(); it != items.constEnd(); ++it)
        message << it.key() << it.value();
    return message;
}

template <typename K, typename V>
ProtocolMessage& operator>>(ProtocolMessage& message, QMap<K, V>& items)
{
    items.clear();
    int count = 0;
    message >> count;
    for (int i = 0; i < count; ++i)
    {
        K key{};
        V value{};
        message >> key >> value;
        items.insert(key, value);
    }
    return message;
}

} // namespace Communication
} // namespace Zorv
