/*
 * Reads line-based table files into command answers, ports and starting values, then finds the
 * answer for a command. Load empties all three and calls Read, which hands each meaningful line to
 * ReadLine; an include line calls Read again one level deeper, so its lines take effect where the
 * include stands and later ones override them. Errors come back through this recursion as text,
 * with an empty string for success.
 */
#include "tools/FakeModem/ResponseTable.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace Zorv {
namespace Tools {

namespace {

// The family's own file has depth 0 and files down to depth 4 are read, so a table that includes
// itself ends in an error instead of endless recursion.
int const MaxIncludeDepth = 4;

QString TableFolder(QString const& folder)
{
    return folder.isEmpty() ? QStringLiteral(":/tables") : folder;
}

} // namespace

QString ResponseTable::Load(QString const& folder, QString const& family)
{
    entries_.clear();
    ports_.clear();
    values_.clear();
    return Read(TableFolder(folder), family, 0);
}

QString ResponseTable::Read(QString const& folder, QString const& family, int depth)
{
    // The name becomes part of a file path, so it may hold no slash or dot.
    if (depth > MaxIncludeDepth || !QRegularExpression("^[A-Za-z0-9_-]+$").match(family).hasMatch())
        return "no table for the family \"" + family + "\"";
    QFile file(folder + "/" + family + ".table");
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return "no table for the family \"" + family + "\" in " + folder;
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    int number = 0;
    while (!stream.atEnd())
    {
        ++number;
        QString const line = stream.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        QString const error = ReadLine(folder, line, depth);
        // Each level puts its own place in front, so a fault in an included file reads like
        // "huawei.table:3: generic.table:7: ...".
        if (!error.isEmpty())
            return QString("%1.table:%2: %3").arg(family).arg(number).arg(error);
    }
    return QString();
}

QString ResponseTable::ReadLine(QString const& folder, QString const& line, int depth)
{
    QString const word = line.section(' ', 0, 0);
    QString const rest = line.section(' ', 1).trimmed();
    if (word == "include")
        return Read(folder, rest, depth + 1);
    if (word == "port" && rest.contains(' '))
    {
        // A family's own port replaces an included one of the same role;
        // "-" as the name: the family has no port of that role.
        PortName const port{rest.section(' ', 0, 0), rest.section(' ', 1).trimmed()};
        for (int i = 0; i < ports_.size(); ++i)
        {
            // The next port moves into the freed slot, so the index steps back to look at it too.
            if (ports_.at(i).role == port.role)
                ports_.removeAt(i--);
        }
        if (port.name != "-")
            ports_.append(port);
        return QString();
    }
    if (word == "value")
    {
        values_[rest.section(' ', 0, 0)] = rest.section(' ', 1).trimmed();
        return QString();
    }
    int const arrow = line.indexOf("->");
    // An arrow at position 0 has no command before it and is refused like a missing one.
    if (arrow <= 0)
        return "neither a command line nor include/port/value: " + line;
    TableEntry entry;
    // "AT+CPIN=* -> @cpin {args}" becomes the prefix key "AT+CPIN=" with the single line "@cpin
    // {args}".
    entry.key = line.left(arrow).trimmed().toUpper();
    entry.isPrefix = entry.key.endsWith('*');
    if (entry.isPrefix)
        entry.key.chop(1);
    QString reply = line.mid(arrow + 2).trimmed();
    entry.needsSim = reply.startsWith("!sim");
    if (entry.needsSim)
        reply = reply.mid(4).trimmed();
    // The bar separates lines only with a space on both sides; otherwise it stays in the text.
    for (QString const& part : reply.split(" | "))
        entry.lines.append(part.trimmed());
    // The first character keeps an exact and a prefix entry of the same text apart, so "AT+X" and
    // "AT+X*" can both exist.
    entries_[(entry.isPrefix ? "*" : "=") + entry.key] = entry;
    return QString();
}

// The result points into entries_ and holds until the next Load. Without a match it is null and
// the arguments are left untouched.
TableEntry const* ResponseTable::Find(QString const& command, QString* arguments) const
{
    QString const key = command.toUpper();
    auto const exact = entries_.find("=" + key);
    if (exact != entries_.end())
    {
        arguments->clear();
        return &exact.value();
    }
    // The longest prefix wins.
    TableEntry const* best = nullptr;
    for (TableEntry const& entry : entries_)
    {
        if (entry.isPrefix && key.startsWith(entry.key) && (best == nullptr || entry.key.size() > best->key.size()))
            best = &entry;
    }
    // Cut from the command as received, not from the upper-case key, so "at+cpin=aB" gives "aB".
    if (best != nullptr)
        *arguments = command.mid(best->key.size());
    return best;
}

QStringList ResponseTable::ListFamilies(QString const& folder)
{
    QStringList families;
    for (QString const& name : QDir(TableFolder(folder)).entryList({"*.table"}, QDir::Files, QDir::Name))
        families.append(name.chopped(6));
    return families;
}

} // namespace Tools
} // namespace Zorv
