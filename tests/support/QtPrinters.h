#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

// Readable QString and QStringList values in test failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(QString const& value, std::ostream* out)
{
    *out << '"' << value.toStdString() << '"';
}

inline void PrintTo(QStringList const& value, std::ostream* out)
{
    *out << "{ ";
    for (QString const& line : value)
    {
        PrintTo(line, out);
        *out << ' ';
    }
    *out << '}';
}
QT_END_NAMESPACE
