#include "Basis/System/OsRelease.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace Zorv {
namespace System {

namespace {

// Removes one pair of matching quotes; backslash escapes apply outside single quotes.
QString Unquote(QString const& raw)
{
    QChar const first = raw.isEmpty() ? QChar() : raw.front();
    bool const quoted = raw.size() >= 2 && (first == '"' || first == '\'') && raw.back() == first;
    QString const inner = quoted ? raw.mid(1, raw.size() - 2) : raw;
    if (quoted && first == '\'')
        return inner;
    QString value;
    for (int i = 0; i < inner.size(); ++i)
    {
        if (inner[i] == '\\' && i + 1 < inner.size())
            ++i;
        value += inner[i];
    }
    return value;
}

} // namespace

QMap<QString, QString> OsRelease::Read(QStringList const& candidatePaths)
{
    for (QString const& path : candidatePaths)
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            return Parse(file.read(64 * 1024));
    }
    return {};
}

QMap<QString, QString> OsRelease::Parse(QByteArray const& content)
{
    static QRegularExpression const keyPattern("^[A-Za-z0-9_]+$");
    QMap<QString, QString> values;
    for (QByteArray const& rawLine : content.split('\n'))
    {
        QString const line = QString::fromUtf8(rawLine).trimmed();
        int const separator = line.indexOf('=');
        if (line.startsWith('#') || separator <= 0)
            continue;
        QString const key = line.left(separator);
        if (keyPattern.match(key).hasMatch())
            values.insert(key, Unquote(line.mid(separator + 1)));
    }
    return values;
}

Version OsRelease::VersionFromId(QString const& versionId)
{
    int parts[3] = {0, 0, 0};
    QStringList const texts = versionId.split('.');
    for (int i = 0; i < texts.size() && i < 3; ++i)
    {
        bool ok = false;
        int const number = texts[i].toInt(&ok);
        if (!ok || number < 0)
            break;
        parts[i] = number;
    }
    return Version(parts[0], parts[1], parts[2], -1);
}

} // namespace System
} // namespace Zorv
