#include "Basis/Communication/ProtocolMessage.h"

#include <limits>
#include <new>

namespace Zorv {
namespace Communication {

ProtocolMessage::ProtocolMessage()
    : capacity_(InitialCapacity), length_(0), buffer_(new char[InitialCapacity]), readPosition_(0)
{
}

ProtocolMessage::~ProtocolMessage()
{
    delete[] buffer_;
}

void ProtocolMessage::Reserve(int additional)
{
    if (additional < 0)
        throw std::bad_alloc();
    if (capacity_ - length_ >= additional)
        return;
    // Doubling stops at the largest power of two an int holds.
    long long newCapacity = capacity_ == 0 ? 1 : capacity_;
    while (newCapacity - length_ < additional)
    {
        newCapacity *= 2;
        if (newCapacity > MaxCapacity)
            throw std::bad_alloc();
    }
    char* const grown = new char[static_cast<size_t>(newCapacity)];
    std::memcpy(grown, buffer_, static_cast<size_t>(length_));
    delete[] buffer_;
    buffer_ = grown;
    capacity_ = static_cast<int>(newCapacity);
}

void ProtocolMessage::AppendBuffer(char const* data, int size)
{
    Reserve(size);
    if (size > 0)
        std::memcpy(buffer_ + length_, data, static_cast<size_t>(size));
    length_ += size;
}

void ProtocolMessage::AppendBuffer(QByteArray const& data)
{
    AppendBuffer(data.constData(), data.size());
}

void ProtocolMessage::IncreaseCurrentPos(int n)
{
    if (n < 0 || n > GetBufferLen())
        throw SerializationException();
    readPosition_ += n;
}

void ProtocolMessage::ReadBytes(void* target, int n)
{
    if (n < 0 || n > GetBufferLen())
        throw SerializationException();
    if (n > 0)
        std::memcpy(target, GetBuffer(), static_cast<size_t>(n));
    readPosition_ += n;
}

namespace {

// A count followed by that many bytes; the count stays consumed when the bytes are short.
int ReadCountOfAvailableBytes(ProtocolMessage& message)
{
    int count = 0;
    message >> count;
    if (count < 0 || count > message.GetBufferLen())
        throw SerializationException();
    return count;
}

// QRect keeps its far edge, start + size - 1, in an int.
long long FarEdge(long long start, long long size)
{
    return start + size - 1;
}

bool FarEdgeFits(int start, int size)
{
    long long const farEdge = FarEdge(start, size);
    return farEdge >= std::numeric_limits<int>::min() && farEdge <= std::numeric_limits<int>::max();
}

} // namespace

ProtocolMessage& operator<<(ProtocolMessage& message, QByteArray const& value)
{
    message << static_cast<int>(value.size());
    message.AppendBuffer(value);
    return message;
}

ProtocolMessage& operator>>(ProtocolMessage& message, QByteArray& value)
{
    int const count = ReadCountOfAvailableBytes(message);
    value = QByteArray(message.GetBuffer(), count);
    message.IncreaseCurrentPos(count);
    return message;
}

ProtocolMessage& operator<<(ProtocolMessage& message, QString const& value)
{
    int const bytes = value.size() * 2;
    message << bytes;
    message.AppendBuffer(reinterpret_cast<char const*>(value.utf16()), bytes);
    return message;
}

ProtocolMessage& operator>>(ProtocolMessage& message, QString& value)
{
    int const count = ReadCountOfAvailableBytes(message);
    int const units = count / 2;
    QString text(units, Qt::Uninitialized);
    if (units > 0)
        std::memcpy(text.data(), message.GetBuffer(), static_cast<size_t>(units) * 2);
    value = text.isNull() ? QString("") : text;
    message.IncreaseCurrentPos(count);
    return message;
}

ProtocolMessage& operator<<(ProtocolMessage& message, QStringList const& value)
{
    return Private::WriteSequence(message, value);
}

ProtocolMessage& operator>>(ProtocolMessage& message, QStringList& value)
{
    return Private::ReadSequence(message, value);
}

ProtocolMessage& operator<<(ProtocolMessage& message, QRect const& value)
{
    return message << value.x() << value.y() << value.width() << value.height();
}

ProtocolMessage& operator>>(ProtocolMessage& message, QRect& value)
{
    int x = 0, y = 0, width = 0, height = 0;
    message >> x >> y >> width >> height;
    if (!FarEdgeFits(x, width) || !FarEdgeFits(y, height))
        throw SerializationException("Rectangle edge out of range");
    // From its corners: QRect(x, y, width, height) adds x + width first,
    // which overflows for a rectangle that reaches the largest int.
    value = QRect(QPoint(x, y), QPoint(static_cast<int>(FarEdge(x, width)), static_cast<int>(FarEdge(y, height))));
    return message;
}

} // namespace Communication
} // namespace Zorv
