#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace Zorv {
namespace Tools {

// A port the family's modem shows, by role ("at", "modem") and link name.
struct PortName
{
    QString role;
    QString name;
};

// One answer of the table: reply lines for a command, or for every command
// that starts with a prefix (the rest is the command's arguments).
struct TableEntry
{
    QString key;
    bool isPrefix = false;
    bool needsSim = false;
    QStringList lines;
};

// A family's answers, read from table files:
//   # comment
//   include generic               the lines of generic.table, here
//   port at HUAWEIMobile-Pcui     a port and its link name
//   value manufacturer huawei     a starting value of the modem's state
//   AT+CGMI -> {manufacturer} | OK
//   AT+CPIN=* -> @cpin {args}     "*": a prefix; "@": an engine handler
//   AT+CIMI -> !sim {imsi} | OK   "!sim": the SIM must be ready
// A later line for the same command replaces an earlier one.
class ResponseTable
{
public:
    // Reads <family>.table from the folder (":/tables" when empty); an error text, empty on success.
    QString Load(QString const& folder, QString const& family);

    TableEntry const* Find(QString const& command, QString* arguments) const;
    QList<PortName> const& GetPorts() const { return ports_; }
    QMap<QString, QString> const& GetValues() const { return values_; }

    static QStringList ListFamilies(QString const& folder);

private:
    QString Read(QString const& folder, QString const& family, int depth);
    QString ReadLine(QString const& folder, QString const& line, int depth);

    QMap<QString, TableEntry> entries_;
    QList<PortName> ports_;
    QMap<QString, QString> values_;
};

} // namespace Tools
} // namespace Zorv
