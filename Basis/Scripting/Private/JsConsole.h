#pragma once

#include <QObject>
#include <QScriptable>
#include <QString>

namespace Zorv {
namespace Scripting {
namespace Private {

// The page's console: script messages go to the process log after "SCRIPTING: ".
class JsConsole : public QObject, public QScriptable
{
    Q_OBJECT

public:
    JsConsole() = default;

    Q_INVOKABLE void log(QString const& message);
    Q_INVOKABLE void debug(QString const& message);
    Q_INVOKABLE void info(QString const& message);
    Q_INVOKABLE void warn(QString const& message);
    // Also an assertion notice (when enabled) and the calling script's backtrace.
    Q_INVOKABLE void error(QString const& message);
    Q_INVOKABLE void trace();
};

} // namespace Private
} // namespace Scripting
} // namespace Zorv
