#pragma once

#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiUnitBase.h"

#include <QScriptValue>

namespace Zorv {
namespace GuiUnits {

// A unit defined by a script object: run, it calls the object when that is
// callable, else its "execute" function, with the object as "this".
class GuiScriptableUnit : public GuiUnitBase, public Executable
{
public:
    GuiScriptableUnit(QString const& id, QScriptValue const& object);

    QVariant ExecuteVariant(QList<QVariant> const& args) override;
    QScriptValue ExecuteScriptable(QList<QScriptValue> const& args) override;
    QScriptValue ExecuteScriptable(QScriptValue const& args) override;

    // The object's property, prototype chain included; invalid when absent.
    QScriptValue GetPropertyScriptable(QString const& name) const;

private:
    // Calls the object's function with args (an array or an arguments object).
    QScriptValue Call(QScriptValue const& args);

    QScriptValue object_;
};

} // namespace GuiUnits
} // namespace Zorv
