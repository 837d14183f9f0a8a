/*
 * Keeps and calls event listeners for script objects. The listeners sit in properties of the
 * calling script's this object, not in the C++ object, so the methods must run through the script
 * engine: JsXMLHttpRequest, for one, calls dispatchEvent as a property of its script object.
 * Adding "load" listeners a, then b, makes onload a record for b whose next record is a's, and
 * dispatch calls b before a.
 */
#include "Basis/Scripting/Private/JsEventTarget.h"

#include "Basis/Scripting/Private/JsEvent.h"
#include "Basis/System/Logger.h"
#include "Basis/System/Type.h"

#include <QScriptContext>
#include <QScriptEngine>

namespace Zorv {
namespace Scripting {
namespace Private {

namespace {

char const* const CallbackKey = "EventListener_Callback";
char const* const NextKey = "EventListener_Next";

QString HandlerKey(QString const& type)
{
    return QStringLiteral("on") + type;
}

} // namespace

JsEventTarget::JsEventTarget(QObject* parent) : QObject(parent) {}

bool JsEventTarget::CheckScriptCall(char const* method)
{
    char const* className = System::Type::ConvertFullNameToShort(metaObject()->className());
    if (context() == nullptr)
    {
        LOG_ERROR(className << ": Method " << method << "() is called outside of scripting context");
        return false;
    }
    if (!thisObject().isValid())
    {
        LOG_ERROR(className << ": Method " << method << "() is called for null object");
        return false;
    }
    return true;
}

void JsEventTarget::addEventListener(QString const& type, QScriptValue const& listener, bool)
{
    if (!CheckScriptCall("addEventListener"))
        return;
    QScriptValue self = thisObject();
    QString const key = HandlerKey(type);
    QScriptValue record = engine()->newObject();
    // For the first listener the old property is invalid, so no next property is set and the chain
    // ends there.
    record.setProperty(NextKey, self.property(key));
    record.setProperty(CallbackKey, listener);
    self.setProperty(key, record);
}

void JsEventTarget::removeEventListener(QString const& type, QScriptValue const& listener, bool)
{
    if (!CheckScriptCall("removeEventListener"))
        return;
    QScriptValue self = thisObject();
    QString const key = HandlerKey(type);
    QScriptValue current = self.property(key);
    if (!current.isValid())
        return;
    // A value without a callback is no record: a handler assigned directly, as in onload = f, is
    // cleared when it equals the listener.
    if (!current.property(CallbackKey).isValid() && current.equals(listener))
    {
        self.setProperty(key, QScriptValue(QScriptValue::NullValue));
        return;
    }
    QScriptValue previous;
    while (current.isValid())
    {
        QScriptValue const callback = current.property(CallbackKey);
        // The newest match goes and the search stops, so a listener added twice needs two
        // removals. The removed record keeps its own next link, and a dispatch standing on it can
        // still go on.
        if (callback.isValid() && callback.equals(listener))
        {
            if (previous.isValid())
                previous.setProperty(NextKey, current.property(NextKey));
            else
                self.setProperty(key, current.property(NextKey));
            return;
        }
        previous = current;
        current = current.property(NextKey);
    }
}

void JsEventTarget::dispatchEvent(QScriptValue const& evt)
{
    if (!CheckScriptCall("dispatchEvent"))
        return;
    auto* event = qobject_cast<JsEvent*>(evt.toQObject());
    if (event == nullptr || event->type().isEmpty())
        return;
    QScriptValue self = thisObject();
    event->setTarget(self);
    event->setCurrentTarget(self);
    event->setEventPhase(JsEvent::AT_TARGET);

    QScriptValue handler = self.property(HandlerKey(event->type()));
    if (!handler.isValid())
        return;
    QScriptValueList const arguments{evt};
    // A callback on the first value marks a chain. Otherwise a function is the single handler; the
    // null left by a removal is neither, and nothing is called.
    if (handler.property(CallbackKey).isValid())
    {
        // A listener added during the walk becomes the new head and waits for the next event.
        for (QScriptValue record = handler; record.isValid(); record = record.property(NextKey))
        {
            QScriptValue callback = record.property(CallbackKey);
            if (callback.isFunction())
                callback.call(callback, arguments);
        }
    }
    else if (handler.isFunction())
    {
        handler.call(handler, arguments);
    }
}

} // namespace Private
} // namespace Scripting
} // namespace Zorv
