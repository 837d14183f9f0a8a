#pragma once

#include <QString>

namespace Zorv {
namespace System {

// Thrown when a delegate that must produce a result has no target.
class InvalidCallException
{
public:
    explicit InvalidCallException(QString const& message) : message_(message) {}
    QString const& GetMessage() const { return message_; }

private:
    QString message_;
};

} // namespace System
} // namespace Zorv
