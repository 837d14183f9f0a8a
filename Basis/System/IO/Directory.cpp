#include "Basis/System/IO/Directory.h"

#include "Basis/System/Folders.h"
#include "Basis/System/IO/DirectoryListing.h"
#include "Basis/System/IO/File.h"
#include "Basis/System/IO/IOException.h"
#include "Basis/System/IO/Path.h"
#include "Basis/System/IO/SafeOperations.h"
#include "Basis/System/IO/TreeRemoval.h"

#include <QFile>

#include <cerrno>
#include <fnmatch.h>
#include <sys/stat.h>

namespace Zorv {
namespace System {
namespace IO {

namespace {

QStringList ListMatching(QString const& directory, QString const& pattern, bool directories)
{
    QStringList names;
    QByteArray const encodedPattern = QFile::encodeName(pattern);
    DirectoryListing listing(directory);
    while (listing.Next())
    {
        if (listing.IsDirectory() == directories && fnmatch(encodedPattern.constData(), listing.GetRawName(), 0) == 0)
            names.append(listing.GetName());
    }
    return names;
}

SafeEntryKind const directoryKind = {
    &Directory::Exists,
    [](QString const& path) { Directory::Delete(path, true); },
    "Cannot create temporary directory",
};

} // namespace

bool Directory::Exists(QString const& path)
{
    struct stat status;
    return stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

void Directory::Create(QString const& path, bool /*flag*/)
{
    // A leading separator belongs to the first component.
    int index = 1;
    while (index <= path.length())
    {
        int end = index;
        while (end < path.length() && !Path::IsSeparator(path.at(end)))
            ++end;
        QString const prefix = path.left(end);
        if (!Exists(prefix) && !MakeFolder(QFile::encodeName(prefix), 0755))
        {
            int const error = errno;
            throw IOException("Cannot create directory \"" + prefix + "\". Error code: " + QString::number(error));
        }
        index = end + 1;
    }
}

void Directory::Copy(QString const& source, QString const& destination, bool overwrite)
{
    if (!Exists(destination))
        Create(destination, false);
    DirectoryListing listing(source);
    while (listing.Next())
    {
        QString const name = listing.GetName();
        QString const from = Path::Combine(source, name);
        QString const to = Path::Combine(destination, name);
        if (listing.IsDirectory())
            Copy(from, to, overwrite);
        else
            File::Copy(from, to, overwrite);
    }
}

void Directory::Delete(QString const& path, bool /*flag*/)
{
    RemoveTree(path);
}

QStringList Directory::GetFiles(QString const& directory, QString const& pattern)
{
    return ListMatching(directory, pattern, false);
}

QStringList Directory::GetDirectories(QString const& directory, QString const& pattern)
{
    return ListMatching(directory, pattern, true);
}

void Directory::SafeDelete(QString const& path, QString const& temporaryDirectory)
{
    SafeDeleteEntry(path, temporaryDirectory, directoryKind);
}

void Directory::SafeReplace(QString const& source, QString const& destination, QString const& temporaryDirectory)
{
    SafeReplaceEntry(source, destination, temporaryDirectory, directoryKind);
}

} // namespace IO
} // namespace System
} // namespace Zorv
