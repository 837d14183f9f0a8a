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

// A capitalised word with a small letter (not an enumeration's text form),
// then one to three parts after "_" as the tables' keys have; longer names
// (the pipes' names) are no text keys.
bool LooksLikeKey(QString const& text)
{
    static QRegularExpression const key("^[A-Z][A-Za-z0-9]*[a-z][A-Za-z0-9]*(_[A-Za-z0-9]+){1,3}$");
    return key.match(text).hasMatch();
}

// Whether the literal starting at `start` is the argument of a LookupValue
// call, bare or wrapped in a string constructor.
bool IsLookupArgument(QString const& source, int start)
{
    // Room for the call, a wrapper and the blanks between them.
    int const LookbackCharacters = 96;
    static QRegularExpression const call(
        "LookupValue\\s*\\(\\s*(?:(?:QStringLiteral|QLatin1String|QString)\\s*\\(\\s*)?$");
    int const from = qMax(0, start - LookbackCharacters);
    return call.match(source.mid(from, start - from)).hasMatch();
}

int LineOf(QString const& source, int position)
{
    return source.leftRef(position).count('\n') + 1;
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
            if (match.capturedStart(1) < 0)
                continue;
            bool const known = IsKey(tables, literal);
            if (LooksLikeKey(literal) && !known)
                faults << QString("%1:%2: \"%3\" looks like a text key but no table has it; name keys through "
                                  "Get<Key>Key() or the manager's members")
                              .arg(path)
                              .arg(LineOf(source, match.capturedStart()))
                              .arg(literal);
            else if (known && IsLookupArgument(source, match.capturedStart()))
                faults << QString("%1:%2: the text key \"%3\" is looked up as a literal; name it through "
                                  "Get%3Key()")
                              .arg(path)
                              .arg(LineOf(source, match.capturedStart()))
                              .arg(literal);
        }
    }
}
