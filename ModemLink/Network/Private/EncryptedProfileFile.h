#pragma once

#include "ModemLink/Network/Private/ProfileFileKey.h"

#include <QByteArray>
#include <QString>

namespace Zorv {
namespace Network {
namespace Private {

// The custom-profile file: the plain text encrypted with AES-128-CBC, zero
// padded to whole blocks, under the installation's own key (ProfileFileKey).
class EncryptedProfileFile
{
public:
    enum class ReadOutcome
    {
        Read,
        Absent,            // no file of that name
        NotOpened,         // there is one, but it cannot be opened or is no regular file
        Undecryptable,     // not whole cipher blocks
        CipherUnavailable, // no key or no cipher: the file was not looked at
    };

    // The decrypted text up to its first zero byte.
    static ReadOutcome Read(QString const& path, QString& text);
    // Replaces the file atomically with an owner-only one; never writes plain
    // text. False, with the reason, when nothing was written.
    static bool Write(QString const& path, QByteArray const& plainText, QString& problem);
    static bool Write(QString const& path, QByteArray const& plainText, ProfileFileKey const& key, QString& problem);
    // The file's bytes; false, with the reason, when the cipher fails.
    static bool Encrypt(QByteArray const& plainText, ProfileFileKey const& key, QByteArray& cipherText,
                        QString& problem);
};

} // namespace Private
} // namespace Network
} // namespace Zorv
