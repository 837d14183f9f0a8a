#pragma once

#include <QString>
#include <QStringList>

namespace Zorv {
namespace System {

class StringUtils
{
public:
    // The platform string type of this system is QString itself; null gives empty.
    static QString FromCFString(QString const* value);

    static int IndexOfAny(QString const& text, QString const& characters, int start = 0);
    static QStringList SplitByAny(QString const& text, QString const& separators,
                                  Qt::SplitBehavior behaviour = Qt::KeepEmptyParts);
    static QStringList SplitLines(QString const& text,
                                  Qt::SplitBehavior behaviour = Qt::KeepEmptyParts);
    // Control characters, the line and paragraph separators and the
    // bidirectional controls become the replacement character, so an outside
    // name (a network's, an operator's, an adapter's) can neither break a
    // line nor hide in one or turn it around.
    static QString ReplaceControlCharacters(QString const& text);
};

} // namespace System
} // namespace Zorv
