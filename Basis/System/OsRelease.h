#pragma once

#include "Basis/System/Version.h"

#include <QMap>
#include <QString>

namespace Zorv {
namespace System {

// The operating system's identification file (os-release): KEY=VALUE lines with
// optional shell-style quoting.
class OsRelease
{
public:
    // The values of the first readable file of the list; empty when none is.
    static QMap<QString, QString> Read(QStringList const& candidatePaths);

    static QMap<QString, QString> Parse(QByteArray const& content);

    // "22.04" -> 22.4.0; missing or non-numeric parts count as 0.
    static Version VersionFromId(QString const& versionId);
};

} // namespace System
} // namespace Zorv
