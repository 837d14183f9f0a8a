#pragma once

#include <QtGlobal>

namespace Zorv {
namespace Communication {
class ProtocolMessage;
}
namespace System {

// An interval in whole seconds.
class TimeSpan
{
public:
    TimeSpan() : seconds_(0) {}
    explicit TimeSpan(qint64 seconds) : seconds_(seconds) {}

    qint64 GetTotalSeconds() const { return seconds_; }

    bool operator==(TimeSpan const& other) const { return seconds_ == other.seconds_; }
    bool operator!=(TimeSpan const& other) const { return seconds_ != other.seconds_; }
    bool operator<(TimeSpan const& other) const { return seconds_ < other.seconds_; }
    bool operator>(TimeSpan const& other) const { return seconds_ > other.seconds_; }
    bool operator<=(TimeSpan const& other) const { return seconds_ <= other.seconds_; }
    bool operator>=(TimeSpan const& other) const { return seconds_ >= other.seconds_; }
    TimeSpan operator+(TimeSpan const& other) const { return TimeSpan(seconds_ + other.seconds_); }
    TimeSpan operator-(TimeSpan const& other) const { return TimeSpan(seconds_ - other.seconds_); }

    static void Serialize(Communication::ProtocolMessage& message, TimeSpan const& value);
    static void Deserialize(Communication::ProtocolMessage& message, TimeSpan& value);

private:
    qint64 seconds_;
};

Communication::ProtocolMessage& operator<<(Communication::ProtocolMessage& message, TimeSpan const& value);
Communication::ProtocolMessage& operator>>(Communication::ProtocolMessage& message, TimeSpan& value);

} // namespace System
} // namespace Zorv
