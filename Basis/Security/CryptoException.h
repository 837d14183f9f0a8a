#pragma once

#include <QString>

namespace Zorv {
namespace Security {

// An encryption or decryption that could not run; no data is handed back then.
class CryptoException
{
public:
    explicit CryptoException(QString const& message) : message_(message) {}
    QString const& GetMessage() const { return message_; }

private:
    QString message_;
};

} // namespace Security
} // namespace Zorv
