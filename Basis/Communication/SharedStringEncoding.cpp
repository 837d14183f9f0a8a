/*
 * Carries an optional string through a message so that a null pointer and an empty string stay
 * distinct.
 */
#include "Basis/Communication/SharedStringEncoding.h"

namespace Zorv {
namespace Communication {

ProtocolMessage& operator<<(ProtocolMessage& message, QSharedPointer<QString> const& value)
{
    message << static_cast<unsigned char>(value ? 1 : 0);
    if (value)
        message << *value;
    return message;
}

ProtocolMessage& operator>>(ProtocolMessage& message, QSharedPointer<QString>& value)
{
    bool present = false;
    message >> present;
    // Cleared first and set only after the whole text is read, so a read that throws leaves null.
    value.reset();
    if (present)
    {
        QSharedPointer<QString> text(new QString);
        message >> *text;
        value = text;
    }
    return message;
}

} // namespace Communication
} // namespace Zorv
