#include "Basis/System/IO/File.h"

#include "Basis/System/Folders.h"
#include "Basis/System/IO/FileSystemCalls.h"
#include "Basis/System/IO/IOException.h"
#include "Basis/System/IO/OpenPermissions.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zorv {
namespace System {
namespace IO {

namespace {

// A new file beside the target, so that the final rename stays within one
// file system. Created like the target would be: mode 0666 less the umask,
// or 0600 for a secret.
int CreateSibling(QByteArray const& target, QByteArray& name, mode_t mode)
{
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        name = target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        int const fd = open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// A replaced file keeps its mode and, where permitted, its owner.
void TakeOverAttributes(int fd, QByteArray const& target)
{
    struct stat existing;
    if (lstat(target.constData(), &existing) != 0 || !S_ISREG(existing.st_mode))
        return;
    if (fchown(fd, existing.st_uid, existing.st_gid) != 0)
    {
        // Not permitted: the new file belongs to this process's user.
    }
    fchmod(fd, existing.st_mode & 07777);
}

enum class Access
{
    Inherited, // the old file's mode, or the umask's
    Open,
    Secret, // 0600 whatever the old file had
};

bool WriteSibling(int fd, QByteArray const& target, char const* data, size_t count, Access access)
{
    if (access == Access::Secret)
        fchmod(fd, 0600);
    else
        TakeOverAttributes(fd, target);
    if (!WriteFully(fd, data, count) || fsync(fd) != 0)
        return false;
    if (access == Access::Open)
        ApplyOpenPermissions(fd);
    return true;
}

// Writes a complete sibling and puts it in the target's place; when
// replacing is not allowed, false tells that the target already exists.
bool WriteThroughSibling(QString const& path, char const* data, int32_t count, Access access, bool replace)
{
    QString const failure = "Cannot write to the file \"" + path + "\"";
    if (count < 0 || (data == nullptr && count > 0))
        throw IOException(failure);

    QByteArray const target = QFile::encodeName(path);
    QByteArray temporary;
    FileDescriptor file(CreateSibling(target, temporary, access == Access::Secret ? 0600 : 0666));
    if (!file.IsValid())
        throw IOException(failure);
    bool const written = WriteSibling(file.Get(), target, data, static_cast<size_t>(count), access);
    bool const complete = file.Close() && written;
    if ((complete && replace && rename(temporary.constData(), target.constData()) == 0) ||
        (complete && !replace && RenameWithoutReplacing(QFile::decodeName(temporary), path)))
    {
        SyncFolderOf(path);
        return true;
    }
    unlink(temporary.constData());
    struct stat existing;
    if (complete && !replace && lstat(target.constData(), &existing) == 0)
        return false;
    throw IOException(failure);
}

} // namespace

void File::WriteAllBytes(QString const& path, QByteArray const& bytes, bool openPermissions)
{
    WriteAllBytes(path, bytes.constData(), bytes.size(), openPermissions);
}

void File::WriteAllBytes(QString const& path, char const* data, int32_t count, bool openPermissions)
{
    WriteThroughSibling(path, data, count, openPermissions ? Access::Open : Access::Inherited, true);
}

void File::WriteAllSecretBytes(QString const& path, QByteArray const& bytes)
{
    WriteThroughSibling(path, bytes.constData(), bytes.size(), Access::Secret, true);
}

bool File::CreateSecretFile(QString const& path, QByteArray const& bytes)
{
    return WriteThroughSibling(path, bytes.constData(), bytes.size(), Access::Secret, false);
}

void File::WriteAllText(QString const& path, QString const& text, bool openPermissions)
{
    WriteAllBytes(path, text.toUtf8(), openPermissions);
}

void File::AppendAllText(QString const& path, QString const& text, bool openPermissions)
{
    QByteArray const bytes = text.toUtf8();
    FileDescriptor file(open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666));
    bool const written = file.IsValid() && WriteFully(file.Get(), bytes.constData(), static_cast<size_t>(bytes.size()));
    if (!file.Close() || !written)
        throw IOException("Cannot write to the file \"" + path + "\"");
    if (openPermissions)
        SetEmptyAcl(path);
}

} // namespace IO
} // namespace System
} // namespace Zorv
