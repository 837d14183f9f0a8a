#include "Widgetry/GuiUnits/GuiScriptableUnit.h"

#include <QScriptEngine>

namespace Zorv {
namespace GuiUnits {

GuiScriptableUnit::GuiScriptableUnit(QString const& id, QScriptValue const& object) : GuiUnitBase(id), object_(object)
{
}

namespace {

QScriptValue ToScriptValue(QScriptEngine* engine, QVariant const& value)
{
    return engine->toScriptValue(value);
}

QScriptValue ToScriptValue(QScriptEngine*, QScriptValue const& value)
{
    return value;
}

// The arguments as a script array of the object's engine.
template <typename T>
QScriptValue ToArray(QScriptEngine* engine, QList<T> const& args)
{
    QScriptValue array = engine->newArray(static_cast<uint>(args.size()));
    for (int i = 0; i < args.size(); ++i)
        array.setProperty(static_cast<quint32>(i), ToScriptValue(engine, args.at(i)));
    return array;
}

} // namespace

QVariant GuiScriptableUnit::ExecuteVariant(QList<QVariant> const& args)
{
    QScriptEngine* engine = object_.engine();
    return engine != nullptr ? Call(ToArray(engine, args)).toVariant() : QVariant();
}

QScriptValue GuiScriptableUnit::ExecuteScriptable(QList<QScriptValue> const& args)
{
    QScriptEngine* engine = object_.engine();
    return engine != nullptr ? Call(ToArray(engine, args)) : QScriptValue();
}

QScriptValue GuiScriptableUnit::ExecuteScriptable(QScriptValue const& args)
{
    return Call(args);
}

QScriptValue GuiScriptableUnit::GetPropertyScriptable(QString const& name) const
{
    return object_.property(name);
}

QScriptValue GuiScriptableUnit::Call(QScriptValue const& args)
{
    QScriptValue function = object_;
    if (!function.isFunction())
        function = object_.property("execute");
    if (!function.isFunction())
        return QScriptValue();
    QScriptValue const result = function.call(object_, args);
    QScriptEngine* engine = object_.engine();
    if (engine->hasUncaughtException())
    {
        QString const text = result.toString();
        engine->clearExceptions();
        throw QString("script exception: " + text);
    }
    return result;
}

} // namespace GuiUnits
} // namespace Zorv
