/*
 * Computes a keyed SHA-256 digest of a text. Each call reads the key from its file again and makes
 * a new one only when no whole key can be read. Nothing is cached in memory, so the file is what
 * the agents of one user share, and replacing it changes the digests of the same texts.
 */
#include "AgentCore/SecurityDigest.h"

#include "Basis/System/Logger.h"
#include "Basis/System/RuntimePaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <fcntl.h>
#include <unistd.h>

namespace Zorv {

namespace {

int const KeySize = 32;

QByteArray ReadKey(QString const& path)
{
    int const fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    // One spare byte tells an overlong file from a whole one: a 40-byte file reads as 33 bytes and
    // is rejected, just like a short one.
    QByteArray key(KeySize + 1, '\0');
    ssize_t const read = ::read(fd, key.data(), key.size());
    ::close(fd);
    return read == KeySize ? key.left(KeySize) : QByteArray();
}

// Written whole into a private file first, then linked into place, so that a
// second agent of the same user never reads half a key.
bool WriteKey(QString const& path, QByteArray const& key)
{
    QByteArray const target = QFile::encodeName(path);
    QByteArray const temporary = target + ".new." + QByteArray::number(::getpid());
    int const fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool const written = ::write(fd, key.constData(), key.size()) == key.size() && ::fsync(fd) == 0;
    ::close(fd);
    // Unlike a rename, link fails when the target exists, so the first key stays and a later
    // writer has to read it.
    bool const linked = written && ::link(temporary.constData(), target.constData()) == 0;
    ::unlink(temporary.constData());
    return linked;
}

} // namespace

QString SecurityDigest::GetKeyPath()
{
    return System::RuntimePaths::GetUserDataDirectory() + "/SecurityDigest.key";
}

QByteArray SecurityDigest::ReadOrCreateKey()
{
    QString const path = GetKeyPath();
    QByteArray key = ReadKey(path);
    if (!key.isEmpty())
        return key;
    if (QFile::exists(path))
    {
        LOG_ERROR("SecurityDigest: Replacing a damaged key file " << path);
        QFile::remove(path);
    }
    QDir().mkpath(QFileInfo(path).path());
    key.resize(KeySize);
    // The key is filled as 32 / 4 = 8 random words, so KeySize must stay a multiple of four.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(key.data()), KeySize / sizeof(quint32));
    if (WriteKey(path, key))
        return key;
    // Another agent of the user made it first.
    key = ReadKey(path);
    if (key.isEmpty())
        LOG_ERROR("SecurityDigest: Cannot create the key file " << path);
    return key;
}

// Returns a null string when no key can be read or created.
QString SecurityDigest::Compute(QString const& text)
{
    QByteArray const key = ReadOrCreateKey();
    if (key.isEmpty())
        return QString();
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(text.toUtf8(), key, QCryptographicHash::Sha256).toHex());
}

} // namespace Zorv
