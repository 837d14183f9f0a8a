#pragma once

#include <QString>

namespace Zorv {
namespace Communication {

// Thrown when a read needs more bytes than a protocol message holds.
class SerializationException
{
public:
    explicit SerializationException(QString const& message = QString()) : message_(message) {}
    QString const& GetMessage() const { return message_; }

private:
    QString message_;
};

} // namespace Communication
} // namespace Zorv
