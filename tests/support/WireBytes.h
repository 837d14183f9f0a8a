/*
 * Gives tests a second, hand-made encoding to compare protocol messages with, and helpers that
 * move bytes in and out of such messages. The builder's calls chain, and its multi-byte numbers
 * pass through one little-endian routine. A further check feeds a reader each shortened form of a
 * stream and expects it to throw.
 */
#pragma once

#include "Basis/Communication/ProtocolMessage.h"
#include "Basis/Communication/SerializationException.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace Zorv {
namespace Testing {

// Builds expected wire bytes by hand, little-endian, independently of the
// protocol message's own writers.
class WireBytes
{
public:
    WireBytes& U8(unsigned value) { bytes_.append(char(value & 0xFF)); return *this; }
    WireBytes& Bool(bool value) { return U8(value ? 1 : 0); }
    WireBytes& U16(unsigned value) { return Little(value, 2); }
    WireBytes& U32(uint32_t value) { return Little(value, 4); }
    WireBytes& I32(int32_t value) { return Little(static_cast<uint32_t>(value), 4); }
    WireBytes& I64(int64_t value) { return Little(static_cast<uint64_t>(value), 8); }
    WireBytes& F64(double value)
    {
        // Copies the double's bit pattern; a cast would convert the number instead.
        uint64_t bits = 0;
        std::memcpy(&bits, &value, 8);
        return Little(bits, 8);
    }
    // A byte count, then UTF-16 code units.
    WireBytes& Str(QString const& text)
    {
        // The count is in bytes, not characters: "Ab" gives 4, then 41 00 62 00.
        I32(text.size() * 2);
        for (QChar c : text)
            U16(c.unicode());
        return *this;
    }
    WireBytes& Raw(QByteArray const& raw) { bytes_.append(raw); return *this; }
    WireBytes& Zeros(int count) { bytes_.append(QByteArray(count, '\0')); return *this; }

    QByteArray const& Get() const { return bytes_; }
    // The reference points into the builder, so it must not outlive it.
    operator QByteArray const&() const { return bytes_; }

private:
    WireBytes& Little(uint64_t value, int width)
    {
        // Lowest byte first: 0x1234 with width 2 appends 34, then 12.
        for (int i = 0; i < width; ++i)
            bytes_.append(char((value >> (8 * i)) & 0xFF));
        return *this;
    }

    QByteArray bytes_;
};

// The unread bytes of a protocol message.
inline QByteArray BytesOf(Communication::ProtocolMessage const& message)
{
    return QByteArray(message.GetBuffer(), message.GetBufferLen());
}

inline void Fill(Communication::ProtocolMessage& message, QByteArray const& bytes)
{
    message.AppendBuffer(bytes);
}

// Every proper prefix of a valid stream must be refused with SerializationException.
inline void ExpectEveryCutRefused(QByteArray const& stream,
                                  std::function<void(Communication::ProtocolMessage&)> const& read)
{
    // A stream of 3 bytes is tried with 0, 1 and 2 bytes; the whole stream is not tried, and an
    // empty one checks nothing. Each cut gets a new message, so no bytes are left over from the
    // one before.
    for (int cut = 0; cut < stream.size(); ++cut)
    {
        Communication::ProtocolMessage message;
        message.AppendBuffer(stream.left(cut));
        EXPECT_THROW(read(message), Communication::SerializationException) << "cut at " << cut;
    }
}

} // namespace Testing
} // namespace Zorv
