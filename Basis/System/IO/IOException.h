#pragma once

#include <QString>

namespace Zorv {
namespace System {
namespace IO {

// Failure of a file-system operation; where the system gave an error number it
// is part of the message.
class IOException
{
public:
    explicit IOException(QString const& message) : message_(message) {}
    QString const& GetMessage() const { return message_; }

private:
    QString message_;
};

} // namespace IO
} // namespace System
} // namespace Zorv
