/*
 * Gates file opening on the registered security configuration, under that configuration's lock. An
 * open for writing asks about the path and then works on disk as a plain QFile does. A read-only
 * open that needs a check loads the whole file, has those bytes judged and keeps them in memory.
 * From then until close, verified_ directs size, seek, atEnd and reads to that copy; while it is
 * unset they fall through to QFile.
 */
#include "Basis/Security/SecureFile.h"

#include "Basis/Plugin/InterfaceProvider.h"
#include "Basis/Security/SecurityConfiguration.h"
#include "Basis/System/Assert.h"
#include "Basis/System/Logger.h"
#include "Basis/System/Type.h"

#include <QDir>
#include <QFileInfo>
#include <cstring>

namespace Zorv {
namespace Security {

namespace {

enum class Trust
{
    Refused,
    Unchecked, // missing file or security off: a plain open
    Check,
};

// Without a registered configuration nothing can be trusted: refuse.
Trust Classify(SecurityConfiguration const* configuration, QString const& path)
{
    if (configuration == nullptr)
        return Trust::Refused;
    if (!QFileInfo::exists(path))
    {
        ALARM_TEXT("File doesn't exist: " + QDir::toNativeSeparators(path));
        return Trust::Unchecked;
    }
    return configuration->IsSecurityEnabled() ? Trust::Check : Trust::Unchecked;
}

void ReportNotTrusted(QString const& path)
{
    ALARM_TEXT("File is non-trusted: " + QDir::toNativeSeparators(path));
}

} // namespace

bool SecureFile::IsTrustedFile(QString const& path)
{
    auto* configuration = Plugin::InterfaceProvider::GetInterface<SecurityConfiguration>();
    if (configuration == nullptr)
        return false;
    System::CriticalSectionLock lock(*configuration);
    Trust const trust = Classify(configuration, path);
    if (trust != Trust::Check)
        return trust == Trust::Unchecked;
    if (configuration->GetFileSystemConfiguration().IsTrustedFile(path))
        return true;
    ReportNotTrusted(path);
    return false;
}

bool SecureFile::open(OpenMode mode)
{
    // Drops the bytes of an earlier open first, so that verified_ is false on each path below
    // until a new check succeeds.
    close();
    // Writers get the path check; readers get the checked bytes themselves.
    if (mode & WriteOnly)
    {
        // ReadWrite contains the WriteOnly bit, so it comes here too and its reads are served from
        // disk.
        if (IsTrustedFile(fileName()))
            return QFile::open(mode);
        WarnNotTrusted();
        return false;
    }
    return OpenVerified(mode);
}

bool SecureFile::OpenVerified(OpenMode mode)
{
    auto* configuration = Plugin::InterfaceProvider::GetInterface<SecurityConfiguration>();
    if (configuration == nullptr)
    {
        WarnNotTrusted();
        return false;
    }
    System::CriticalSectionLock lock(*configuration);
    Trust const trust = Classify(configuration, fileName());
    if (trust == Trust::Unchecked)
        return QFile::open(mode);
    // With a configuration present, only Check is left here. Unbuffered keeps QIODevice from
    // holding read-ahead data of its own beside content_.
    if (!QFile::open(mode | Unbuffered))
        return false;
    // Reads the disk because verified_ is still false; setting it earlier would make this read the
    // empty content_.
    QByteArray content = QFile::readAll();
    if (!configuration->GetFileSystemConfiguration().IsTrustedContent(fileName(), content))
    {
        QFile::close();
        ReportNotTrusted(fileName());
        WarnNotTrusted();
        return false;
    }
    content_ = content;
    position_ = 0;
    verified_ = true;
    // Reading everything left the device position at the end. This rewinds it to match position_
    // without touching the file engine.
    QIODevice::seek(0);
    return true;
}

void SecureFile::WarnNotTrusted() const
{
    LOG_WARN(System::Type::GetShortName(typeid(*this)) << ": Cannot open " << fileName() << ". File is not trusted");
}

void SecureFile::close()
{
    verified_ = false;
    content_.clear();
    position_ = 0;
    QFile::close();
}

qint64 SecureFile::size() const
{
    return verified_ ? content_.size() : QFile::size();
}

bool SecureFile::seek(qint64 position)
{
    if (!verified_)
        return QFile::seek(position);
    if (position < 0 || position > content_.size())
        return false;
    // Both positions must move together: position_ picks the bytes, QIODevice's own is what pos()
    // reports. Seeking to the very end is allowed, so with 10 bytes 10 passes and 11 fails.
    position_ = position;
    return QIODevice::seek(position);
}

bool SecureFile::atEnd() const
{
    return verified_ ? position_ >= content_.size() : QFile::atEnd();
}

qint64 SecureFile::readData(char* data, qint64 maxSize)
{
    if (!verified_)
        return QFile::readData(data, maxSize);
    // Seek keeps position_ within the content, so the count cannot go negative: with 10 bytes and
    // position 8, a request for 4096 gives 2, and the next gives 0.
    qint64 const count = qMin(maxSize, content_.size() - position_);
    std::memcpy(data, content_.constData() + position_, static_cast<size_t>(count));
    position_ += count;
    return count;
}

qint64 SecureFile::readLineData(char* data, qint64 maxSize)
{
    // The file engine's own line reader would read the disk, not the checked bytes.
    return verified_ ? QIODevice::readLineData(data, maxSize) : QFile::readLineData(data, maxSize);
}

} // namespace Security
} // namespace Zorv
