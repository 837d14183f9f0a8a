/*
 * Reads, measures, deletes and rotates files by path, turning failed system calls into an
 * IOException that names the path. Text reading goes through the byte reading and so shares its
 * size limit and errors. SafeDelete and SafeReplace pass on to the shared entry operations, with
 * fileKind supplying the existence test, the delete and the message for files. In a rotation, a
 * rename that fails is passed over without an exception.
 */
#include "Basis/System/IO/File.h"

#include "Basis/System/IO/FileSystemCalls.h"
#include "Basis/System/IO/IOException.h"
#include "Basis/System/IO/SafeOperations.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zorv {
namespace System {
namespace IO {

namespace {

// The whole file is read into one array, which holds less than 2 GiB.
int64_t const ReadLimit = int64_t(1) << 31;

SafeEntryKind const fileKind = {
    &EntryExists,
    [](QString const& path) { File::Delete(path, true); },
    "Cannot create temporary file",
};

// Pads the number with zeros to the width: 7 at width 2 turns "log.XXXXXX" into "log.07", and so
// does the plain pattern "log.".
QString BackupName(QString const& pattern, int number, int width)
{
    QString const digits = QString("%1").arg(number, width, 10, QChar('0'));
    QString const placeholder("XXXXXX");
    return pattern.contains(placeholder) ? QString(pattern).replace(placeholder, digits) : pattern + digits;
}

} // namespace

QByteArray File::ReadAllBytes(QString const& path)
{
    QString const failure = "Cannot read the file \"" + path + "\"";
    FileDescriptor const file(open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    struct stat status;
    if (!file.IsValid() || fstat(file.Get(), &status) != 0)
        throw IOException(failure);
    // The size must fit the int that QByteArray takes below; 2^31 is one more than an int holds.
    if (status.st_size >= ReadLimit)
        throw IOException(failure + " because it's longer that 2 Gb");

    QByteArray bytes(static_cast<int>(status.st_size), Qt::Uninitialized);
    int done = 0;
    while (done < bytes.size())
    {
        ssize_t const count = read(file.Get(), bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        if (count < 0 && errno == EINTR)
            continue;
        // Zero means the file ended before the size fstat gave, for example because it was cut
        // short meanwhile. That is an error, so partly filled bytes are never returned.
        if (count <= 0)
            throw IOException(failure);
        done += static_cast<int>(count);
    }
    return bytes;
}

QString File::ReadAllText(QString const& path)
{
    // Bytes that are not valid UTF-8 become replacement characters; they raise no error.
    return QString::fromUtf8(ReadAllBytes(path));
}

int64_t File::GetLength(QString const& path)
{
    struct stat status;
    if (stat(QFile::encodeName(path).constData(), &status) != 0)
    {
        // Saved first, since building the message may change errno.
        int const error = errno;
        throw IOException("Cannot get file size of \"" + path + "\". Error code: " + QString::number(error));
    }
    return status.st_size;
}

void File::Delete(QString const& path, bool /*flag*/)
{
    if (unlink(QFile::encodeName(path).constData()) != 0)
    {
        int const error = errno;
        throw IOException("Cannot delete file \"" + path + "\". Error code: " + QString::number(error));
    }
}

void File::SafeDelete(QString const& path, QString const& temporaryDirectory)
{
    SafeDeleteEntry(path, temporaryDirectory, fileKind);
}

void File::SafeReplace(QString const& source, QString const& destination, QString const& temporaryDirectory)
{
    SafeReplaceEntry(source, destination, temporaryDirectory, fileKind);
}

void File::RotateBackupFiles(QString const& pattern, uint8_t count)
{
    if (count == 0)
        return;
    // The width comes from count, not from each number, so names within a rotation are equally
    // long: count 12 gives 01 to 12. A count that crosses 10 or 100 gives different names, and
    // backups under the former names are not found.
    int const width = count < 10 ? 1 : count < 100 ? 2 : 3;
    QString const highest = BackupName(pattern, count, width);
    if (EntryExists(highest))
        Delete(highest, true);
    // Goes downwards so that each target has just been vacated: with count 3, number 3 is deleted,
    // 2 becomes 3, then 1 becomes 2. Upwards, the rename would meet an existing name and refuse.
    for (int number = count - 1; number >= 1; --number)
    {
        QString const name = BackupName(pattern, number, width);
        // A backup that cannot move keeps its number; the rotation goes on.
        if (EntryExists(name))
            RenameWithoutReplacing(name, BackupName(pattern, number + 1, width));
    }
}

} // namespace IO
} // namespace System
} // namespace Zorv
