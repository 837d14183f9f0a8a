#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace Zorv {
namespace System {

// 16-byte identifier, bytes in the order of its text form.
class Guid
{
public:
    Guid();
    explicit Guid(QString const& text);

    static Guid Generate();
    QString ToString() const;
    bool IsEmpty() const;

    bool operator==(Guid const& other) const { return bytes_ == other.bytes_; }
    bool operator!=(Guid const& other) const { return bytes_ != other.bytes_; }
    bool operator<(Guid const& other) const { return bytes_ < other.bytes_; }

private:
    std::array<uint8_t, 16> bytes_;
};

} // namespace System
} // namespace Zorv
