/*
 * Keeps the last catalogue on disk as two files: the text, and a tag file holding the text's
 * length, its SHA-256 and the tag. The constructor reads only the tag file; ReadText later loads
 * the text and returns it only if it matches that length and digest. Store writes both files.
 * Failures never reach the caller as file errors: they are logged through a shared once-only
 * filter, and the cache then simply counts as empty or stays unwritten.
 */
#include "Service/Update/Private/CatalogueCache.h"

#include "Basis/System/Folders.h"
#include "Basis/System/IO/File.h"
#include "Basis/System/IO/FileSystemCalls.h"
#include "Basis/System/IO/IOException.h"
#include "Basis/System/Logger.h"
#include "Basis/System/OnceReported.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/SystemError.h"
#include "Service/Update/Private/UpdateDownloader.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zorv {
namespace Update {
namespace Private {

using System::IO::FileDescriptor;

namespace {

// "<length> <SHA-256 in hex>\n" and the tag in UTF-8, at most four bytes a character.
qint64 const TagFileCap = 128 + 4 * CatalogueCache::MAX_TAG_CHARACTERS;

// A refusal repeated at every check is logged once.
System::OnceReported cacheRefusals(16);

void ReportCacheRefusal(QString const& path, QString const& why)
{
    // The key joins path and reason, so the same file refused for another reason, or with another
    // size in the reason, is logged again.
    if (cacheRefusals.Note(path + "\n" + why) != System::OnceReported::Report::Known)
        LOG_WARN("CatalogueCache: " << path << " is not used (" << why << "); the catalogue is fetched");
}

// 64 lower-case hex digits, or an empty array when the digest fails, which Store takes as a reason
// not to write.
QByteArray Sha256Hex(QByteArray const& bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.constData(), static_cast<size_t>(bytes.size()), digest, &length, EVP_sha256(), nullptr) != 1)
        return QByteArray();
    return QByteArray(reinterpret_cast<char const*>(digest), static_cast<int>(length)).toHex();
}

// A regular file of this process's user, never through a link, of at most
// the cap, read in one pass of the size it has: null when missing or refused.
QByteArray ReadOwnFile(QString const& path, qint64 cap)
{
    FileDescriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.IsValid())
    {
        // Saved at once, because later calls may change errno. A missing file is the normal state
        // before the first Store and is not reported.
        int const error = errno;
        if (error != ENOENT)
            ReportCacheRefusal(path, System::SystemErrorText(error));
        return QByteArray();
    }
    struct stat status{};
    QString why;
    // Asked of the open descriptor, not the path, so the answers hold for the very file that is
    // read, even if the name is replaced meanwhile. The size check also bounds the buffer
    // allocated below.
    if (::fstat(file.Get(), &status) != 0)
        why = System::SystemErrorText(errno);
    else if (!S_ISREG(status.st_mode))
        why = "not a regular file";
    else if (status.st_uid != ::geteuid())
        why = "owned by uid " + QString::number(status.st_uid);
    else if (status.st_size > cap)
        why = QString::number(status.st_size) + " bytes, more than " + QString::number(cap);
    if (!why.isEmpty())
    {
        ReportCacheRefusal(path, why);
        return QByteArray();
    }
    // One byte more than its size tells a file that grew meanwhile.
    QByteArray bytes(static_cast<int>(status.st_size) + 1, Qt::Uninitialized);
    qint64 done = 0;
    // A read may return fewer bytes than asked, so it goes on until the buffer is full or the file
    // ends. With 500 bytes expected the buffer holds 501: a 501st byte means the file grew, while
    // an end at 480 leaves 480 bytes.
    while (done < bytes.size())
    {
        ssize_t const count = ::read(file.Get(), bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
        {
            ReportCacheRefusal(path, System::SystemErrorText(errno));
            return QByteArray();
        }
        if (count == 0)
            break;
        done += count;
    }
    if (done > status.st_size)
    {
        ReportCacheRefusal(path, "written while it was read");
        return QByteArray();
    }
    // Drops the spare byte and whatever was not filled. An empty file gives an empty array that is
    // not null, so callers can tell it from a refusal.
    bytes.truncate(static_cast<int>(done));
    return bytes;
}

} // namespace

QString CatalogueCache::GetTextPath()
{
    return System::RuntimePaths::GetGlobalPreferencesDirectory() + "/com.zorv.VelantaInternet.CachedUpdateIndex.xml";
}

QString CatalogueCache::GetTagPath()
{
    return System::RuntimePaths::GetGlobalPreferencesDirectory() + "/com.zorv.VelantaInternet.CachedUpdateIndex.tag";
}

// The tag file is parsed first and judged afterwards. The members are set only when every check
// has passed, so a tag_ that is not empty vouches for length_ and digest_ too, and ReadText relies
// on that.
CatalogueCache::CatalogueCache()
{
    QByteArray const stored = ReadOwnFile(GetTagPath(), TagFileCap);
    if (stored.isNull())
        return;
    int const lineEnd = stored.indexOf('\n');
    // For "5120 <64 hex digits>\nabc" the fields are the length 5120 and the digest, and the tag
    // is "abc". Without a line end, left(-1) is empty and value(0) tolerates a short list; the
    // check below then refuses the file.
    QList<QByteArray> const fields = stored.left(lineEnd).split(' ');
    bool lengthRead = false;
    qint64 const length = fields.value(0).toLongLong(&lengthRead);
    QString const tag = QString::fromUtf8(stored.mid(lineEnd + 1));
    // The order matters: fields.at(1) is reached only once there are known to be two fields. 64 is
    // the length of a SHA-256 in hex.
    if (lineEnd < 0 || fields.size() != 2 || !lengthRead || length < 0 ||
        length > UpdateDownloader::MAX_CATALOGUE_BYTES || fields.at(1).size() != 64 || tag.isEmpty() ||
        tag.size() > MAX_TAG_CHARACTERS)
    {
        ReportCacheRefusal(GetTagPath(), "not a tag this service wrote");
        return;
    }
    tag_ = tag;
    length_ = length;
    digest_ = fields.at(1);
}

QByteArray CatalogueCache::ReadText() const
{
    if (tag_.isEmpty())
        return QByteArray();
    QByteArray const text = ReadOwnFile(GetTextPath(), UpdateDownloader::MAX_CATALOGUE_BYTES);
    if (text.isNull())
        return QByteArray();
    // A stop between the two writes leaves the new text beside the old tag.
    if (text.size() != length_ || Sha256Hex(text) != digest_)
    {
        ReportCacheRefusal(GetTextPath(), "not the text of the tag beside it");
        return QByteArray();
    }
    return text;
}

// Does not touch tag_, length_ or digest_: they stay as the constructor read them, and what is
// stored here is picked up by an object made afterwards.
void CatalogueCache::Store(QString const& tag, QByteArray const& text)
{
    // What is written is read back: a text the fetch's cap holds and a tag its reader takes.
    if (tag.size() > MAX_TAG_CHARACTERS || text.size() > UpdateDownloader::MAX_CATALOGUE_BYTES)
    {
        // A fixed key, so that sizes differing from one catalogue to the next do not each bring a
        // new line in the log.
        if (cacheRefusals.Note("stored") != System::OnceReported::Report::Known)
            LOG_WARN("CatalogueCache: a catalogue of " << text.size() << " bytes with a tag of " << tag.size()
                                                       << " characters is not cached (at most "
                                                       << UpdateDownloader::MAX_CATALOGUE_BYTES << " bytes and "
                                                       << MAX_TAG_CHARACTERS << " characters)");
        return;
    }
    QByteArray const digest = Sha256Hex(text);
    // Doubles as the flag for the steps below: each runs only while no earlier one has failed, and
    // the first reason is the one logged.
    QString failure = digest.isEmpty() ? QString("no digest") : QString();
    if (failure.isEmpty() && !System::CreateFolderPath(System::RuntimePaths::GetGlobalPreferencesDirectory(),
                                                                    System::NamedOnlyFolderMode))
        failure = "no folder";
    try
    {
        if (failure.isEmpty())
        {
            System::IO::File::WriteAllSecretBytes(GetTextPath(), text);
            System::IO::File::WriteAllSecretBytes(GetTagPath(), QByteArray::number(text.size()) + ' ' + digest +
                                                                    '\n' + tag.toUtf8());
        }
    }
    catch (System::IO::IOException const& error)
    {
        failure = error.GetMessage();
    }
    // The empty check comes first, so a success is never noted as a failure.
    if (!failure.isEmpty() && cacheRefusals.Note(failure) != System::OnceReported::Report::Known)
        LOG_WARN("CatalogueCache: the catalogue cannot be cached: " << failure);
}

} // namespace Private
} // namespace Update
} // namespace Zorv
