#pragma once

#include <QFile>
#include <QList>
#include <QString>

namespace Zorv {
namespace Testing {

// A row of a text table as the tests read it.
struct TextTableRow
{
    QString key;
    QString text;
    bool keepsEnglish;
};

// The rows of a table in VELANTA_TEXT_TABLES, read on their own so that a
// fault of the generator shows as a difference.
inline QList<TextTableRow> ReadTextTable(QString const& name)
{
    QFile file(QString(VELANTA_TEXT_TABLES) + "/" + name);
    QList<TextTableRow> rows;
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    for (QString const& line : QString::fromUtf8(file.readAll()).split('\n'))
    {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        int const blank = line.indexOf(' ');
        QString const rest = line.mid(blank + 1);
        bool const keepsEnglish = !rest.startsWith('"');
        QString const text = keepsEnglish ? QString() : rest.mid(1, rest.size() - 2).replace("\\n", "\n");
        rows << TextTableRow{line.left(blank), text, keepsEnglish};
    }
    return rows;
}

} // namespace Testing
} // namespace Zorv
