#pragma once

#include <QObject>
#include <QScriptValue>
#include <QScriptable>
#include <QString>

namespace Zorv {
namespace Scripting {
namespace Private {

// Event-target operations on the calling script's `this`. Listeners live in the
// script property "on" + type as a chain of records, newest first; a function
// assigned to that property directly is the classic single handler.
class JsEventTarget : public QObject, public QScriptable
{
    Q_OBJECT

public:
    explicit JsEventTarget(QObject* parent);

    Q_INVOKABLE void addEventListener(QString const& type, QScriptValue const& listener, bool useCapture);
    Q_INVOKABLE void removeEventListener(QString const& type, QScriptValue const& listener, bool useCapture);
    Q_INVOKABLE void dispatchEvent(QScriptValue const& evt);

private:
    // Logs and answers false when not called from a script with a valid `this`.
    bool CheckScriptCall(char const* method);
};

} // namespace Private
} // namespace Scripting
} // namespace Zorv
