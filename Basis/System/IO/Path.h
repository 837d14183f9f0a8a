#pragma once

#include <QString>

namespace Zorv {
namespace System {

class StringBuilder;

namespace IO {

// Path text rules. Nothing is normalised: "." and "..", doubled separators and
// relative paths stay as given.
class Path
{
public:
    static constexpr char DirectorySeparator = '/';
    static constexpr char AltDirectorySeparator = '\\';
    // NUL never occurs in a path, so no volume prefix is ever recognised.
    static constexpr char VolumeSeparator = '\0';

    static QString Combine(QString const& first, QString const& second);
    static StringBuilder& Append(StringBuilder& builder, QString const& part);
    static QString QuoteFileName(QString const& name);
    static QString GetFileName(QString const& path);
    static QString GetFileNameWithoutExtension(QString const& path);
    static QString GetDirectoryName(QString const& path);
    static char GetDriveLetter(QString const& path);

    // A free, unique name in the temporary directory (the system one when
    // empty) derived from the path's last component; empty when none could
    // be made. The name is not reserved.
    static QString GenerateTempPath(QString const& path, QString const& temporaryDirectory);

    static bool IsSeparator(QChar c);
};

} // namespace IO
} // namespace System
} // namespace Zorv
