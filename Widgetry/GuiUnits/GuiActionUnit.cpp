/*
 * Adapts a stored delegate to the variant and script ways of calling a unit; with a null delegate
 * a call does nothing and returns an empty value.
 */
#include "Widgetry/GuiUnits/GuiActionUnit.h"

#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

namespace Zorv {
namespace GuiUnits {

namespace {

// Scripts call with values of their own engine.
QScriptEngine* EngineOf(QList<QScriptValue> const& args)
{
    // The first value bound to an engine decides; plain values such as QScriptValue(5) have none,
    // so a list of those, or an empty one, gives null.
    for (QScriptValue const& value : args)
    {
        if (value.engine() != nullptr)
            return value.engine();
    }
    return nullptr;
}

} // namespace

GuiActionUnit::GuiActionUnit(QString const& id, System::DynamicDelegate const& delegate)
    : GuiUnitBase(id), delegate_(delegate)
{
}

GuiActionUnit::GuiActionUnit(GuiUnitBase const* owner, System::DynamicDelegate const& delegate)
    : GuiActionUnit(IdOf(owner), delegate)
{
}

QString GuiActionUnit::IdOf(GuiUnitBase const* owner)
{
    QString path = owner->GetPathForLog();
    // Dots separate the steps of a path, so the id must not hold them: "Main.Events.Created"
    // becomes "Main_Events_Created".
    return path.replace('.', '_');
}

QVariant GuiActionUnit::ExecuteVariant(QList<QVariant> const& args)
{
    return delegate_.isNull() ? QVariant() : delegate_->InvokeVariant(args, false);
}

QScriptValue GuiActionUnit::ExecuteScriptable(QList<QScriptValue> const& args)
{
    return delegate_.isNull() ? QScriptValue() : delegate_->InvokeScriptable(EngineOf(args), args, false);
}

QScriptValue GuiActionUnit::ExecuteScriptable(QScriptValue const& args)
{
    return delegate_.isNull() ? QScriptValue() : delegate_->InvokeScriptable(args.engine(), args);
}

} // namespace GuiUnits
} // namespace Zorv
