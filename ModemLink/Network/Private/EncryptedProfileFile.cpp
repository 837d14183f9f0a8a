#include "ModemLink/Network/Private/EncryptedProfileFile.h"

#include "Basis/Security/CryptoException.h"
#include "Basis/Security/SecurityUtils.h"
#include "Basis/System/IO/File.h"
#include "Basis/System/IO/IOException.h"
#include "ModemLink/Network/Private/ProfileFileKey.h"

#include <QFile>

namespace Zorv {
namespace Network {
namespace Private {

using Security::SecurityUtils;

EncryptedProfileFile::ReadOutcome EncryptedProfileFile::Read(QString const& path, QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReadOutcome::NotOpened;
    QByteArray const cipherText = file.readAll();
    file.close();
    ProfileFileKey key;
    if (!ProfileFileKey::Obtain(key))
        return ReadOutcome::CipherUnavailable;
    if (cipherText.size() % 16 != 0)
        return ReadOutcome::Undecryptable;
    QByteArray plainText;
    try
    {
        plainText = SecurityUtils::DecryptAes128(cipherText, key.key, key.iv);
    }
    catch (Security::CryptoException const&)
    {
        return ReadOutcome::CipherUnavailable;
    }
    int const end = plainText.indexOf('\0');
    if (end >= 0)
        plainText.truncate(end);
    text = QString::fromUtf8(plainText);
    return ReadOutcome::Read;
}

bool EncryptedProfileFile::Write(QString const& path, QByteArray const& plainText, QString& problem)
{
    ProfileFileKey key;
    if (!ProfileFileKey::Obtain(key))
    {
        problem = "there is no usable key";
        return false;
    }
    try
    {
        System::IO::File::WriteAllSecretBytes(path, SecurityUtils::EncryptAes128(plainText, key.key, key.iv));
        return true;
    }
    catch (Security::CryptoException const& exception)
    {
        problem = exception.GetMessage();
    }
    catch (System::IO::IOException const& exception)
    {
        problem = exception.GetMessage();
    }
    return false;
}

} // namespace Private
} // namespace Network
} // namespace Zorv
