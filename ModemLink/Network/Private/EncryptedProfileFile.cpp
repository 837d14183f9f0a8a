#include "ModemLink/Network/Private/EncryptedProfileFile.h"

#include "Basis/Security/CryptoException.h"
#include "Basis/Security/SecurityUtils.h"
#include "Basis/System/IO/File.h"
#include "Basis/System/IO/IOException.h"
#include "ModemLink/Network/Private/ProfileFileKey.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zorv {
namespace Network {
namespace Private {

using Security::SecurityUtils;

EncryptedProfileFile::ReadOutcome EncryptedProfileFile::Read(QString const& path, QString& text)
{
    int const descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return errno == ENOENT ? ReadOutcome::Absent : ReadOutcome::NotOpened;
    QFile file;
    struct stat status;
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
        !file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
    {
        ::close(descriptor);
        return ReadOutcome::NotOpened;
    }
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
    return Write(path, plainText, key, problem);
}

bool EncryptedProfileFile::Write(QString const& path, QByteArray const& plainText, ProfileFileKey const& key,
                                 QString& problem)
{
    QByteArray cipherText;
    if (!Encrypt(plainText, key, cipherText, problem))
        return false;
    try
    {
        System::IO::File::WriteAllSecretBytes(path, cipherText);
        return true;
    }
    catch (System::IO::IOException const& exception)
    {
        problem = exception.GetMessage();
    }
    return false;
}

bool EncryptedProfileFile::Encrypt(QByteArray const& plainText, ProfileFileKey const& key, QByteArray& cipherText,
                                   QString& problem)
{
    try
    {
        cipherText = SecurityUtils::EncryptAes128(plainText, key.key, key.iv);
        return true;
    }
    catch (Security::CryptoException const& exception)
    {
        problem = exception.GetMessage();
    }
    return false;
}

} // namespace Private
} // namespace Network
} // namespace Zorv
