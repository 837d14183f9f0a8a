#pragma once

#include <QByteArray>
#include <QString>

namespace Zorv {

// Keyed digests that scripts may ask for: HMAC-SHA256 in lower-case hex under a
// key of the user's own, made at first use into a user-only file of the data
// folder. No key is built into the program and scripts only see digests.
class SecurityDigest
{
public:
    static QString Compute(QString const& text);

    static QString GetKeyPath();

private:
    // The stored key; a missing or damaged one is replaced by a fresh one.
    static QByteArray ReadOrCreateKey();
};

} // namespace Zorv
