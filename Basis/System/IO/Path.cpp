/*
 * Splits and joins paths as plain text and finds unused temporary names. Splitting accepts both
 * slashes as separators, while joining inserts only the forward one. The file name and directory
 * queries cut on either side of the separator that LastComponentSeparator finds. Only
 * GenerateTempPath touches the file system.
 */
#include "Basis/System/IO/Path.h"

#include "Basis/System/StringBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace Zorv {
namespace System {
namespace IO {

namespace {

bool EndsWithSeparator(QString const& text)
{
    return !text.isEmpty() && Path::IsSeparator(text.at(text.length() - 1));
}

int LastComponentSeparator(QString const& path)
{
    for (int i = path.length() - 1; i >= 0; --i)
    {
        if (Path::IsSeparator(path.at(i)) || path.at(i) == QChar(Path::VolumeSeparator))
            return i;
    }
    return -1;
}

} // namespace

bool Path::IsSeparator(QChar c)
{
    return c == QChar(DirectorySeparator) || c == QChar(AltDirectorySeparator);
}

QString Path::Combine(QString const& first, QString const& second)
{
    if (second.isEmpty())
        return first;
    // An absolute second part gets no special treatment: "a" and "/b" give "a//b".
    if (first.isEmpty() || EndsWithSeparator(first))
        return first + second;
    return first + QChar(DirectorySeparator) + second;
}

StringBuilder& Path::Append(StringBuilder& builder, QString const& part)
{
    if (part.isEmpty())
        return builder;
    // An empty builder gets no separator, which would make a relative first part absolute.
    if (builder.GetLength() > 0 && !EndsWithSeparator(builder.ToString()))
        builder << DirectorySeparator;
    return builder << part;
}

QString Path::QuoteFileName(QString const& name)
{
    QChar const quote('"');
    // The length test keeps a single quote character, which both starts and ends with one, from
    // passing as already quoted.
    if (name.length() >= 2 && name.startsWith(quote) && name.endsWith(quote))
        return name;
    return quote + name + quote;
}

QString Path::GetFileName(QString const& path)
{
    // Without a separator the index is -1, so the whole path is taken; "a/b/" gives an empty name.
    return path.mid(LastComponentSeparator(path) + 1);
}

QString Path::GetFileNameWithoutExtension(QString const& path)
{
    QString const name = GetFileName(path);
    int const dot = name.lastIndexOf(QChar('.'));
    // Only the last dot counts: "a.tar.gz" gives "a.tar", and ".profile" gives an empty string.
    return dot < 0 ? name : name.left(dot);
}

QString Path::GetDirectoryName(QString const& path)
{
    int const separator = LastComponentSeparator(path);
    // The separator is dropped, so "/a" gives an empty string, just like a path without any
    // separator.
    return separator < 0 ? QString() : path.left(separator);
}

char Path::GetDriveLetter(QString const& /*path*/)
{
    return VolumeSeparator;
}

QString Path::GenerateTempPath(QString const& path, QString const& temporaryDirectory)
{
    QString trimmed = path;
    // Otherwise "dir/" would have an empty last component.
    while (EndsWithSeparator(trimmed))
        trimmed.chop(1);
    QString const component = trimmed.mid(trimmed.lastIndexOf(QChar(DirectorySeparator)) + 1);
    QString const directory = temporaryDirectory.isEmpty() ? QDir::tempPath() : temporaryDirectory;

    QString const suffix(".tmp");
    QByteArray name = QFile::encodeName(QFileInfo(directory).absoluteFilePath() + QChar(DirectorySeparator)
                                        + component + "_XXXXXX" + suffix);
    // Creating the file proves the name free. The call writes its choice over the six X in name,
    // and the suffix length tells it how many characters follow them. The file is then removed, so
    // only the name remains.
    int const fd = mkostemps(name.data(), suffix.length(), O_CLOEXEC);
    if (fd < 0)
        return QString();
    close(fd);
    unlink(name.constData());
    return QFile::decodeName(name);
}

} // namespace IO
} // namespace System
} // namespace Zorv
