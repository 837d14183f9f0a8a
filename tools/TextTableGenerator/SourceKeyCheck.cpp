#include "SourceKeyCheck.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace {

bool IsKey(QList<TextTable> const& tables, QString const& text)
{
    for (TextTable const& table : tables)
    {
        if (table.Find(text) != nullptr)
            return true;
    }
    return false;
}

// A capitalised word with a small letter (not an enumeration's text form), "_" and more.
bool LooksLikeKey(QString const& text)
{
    static QRegularExpression const key("^[A-Z][A-Za-z0-9]*[a-z][A-Za-z0-9]*(_[A-Za-z0-9]+)+$");
    return key.match(text).hasMatch();
}

} // namespace

void SourceKeyCheck::Check(QString const& folder, QList<TextTable> const& tables, QStringList& faults)
{
    // Comments and character literals are matched too, so that a quote inside
    // them starts no string.
    static QRegularExpression const token(
        "//[^\\n]*|/\\*.*?\\*/|'(?:[^'\\\\\\n]|\\\\.)*'|\"((?:[^\"\\\\\\n]|\\\\.)*)\"",
        QRegularExpression::DotMatchesEverythingOption);
    QDirIterator files(folder, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
    {
        QString const path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
        {
            faults << QString("%1: cannot be read: %2").arg(path, file.errorString());
            continue;
        }
        QString const source = QString::fromUtf8(file.readAll());
        for (auto it = token.globalMatch(source); it.hasNext();)
        {
            QRegularExpressionMatch const match = it.next();
            QString const literal = match.captured(1);
            if (LooksLikeKey(literal) && !IsKey(tables, literal))
            {
                int const line = source.leftRef(match.capturedStart()).count('\n') + 1;
                faults << QString("%1:%2: \"%3\" looks like a text key but no table has it; name keys through "
                                  "Get<Key>Key() or the manager's members")
                              .arg(path)
                              .arg(line)
                              .arg(literal);
            }
        }
    }
}
