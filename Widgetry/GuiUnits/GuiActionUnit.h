#pragma once

#include "Basis/System/DynamicDelegate.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiUnitBase.h"

namespace Zorv {
namespace GuiUnits {

// Runs a delegate, with loose arguments and no strict argument count.
class GuiActionUnit : public GuiUnitBase, public Executable
{
public:
    GuiActionUnit(QString const& id, System::DynamicDelegate const& delegate);
    // Named after the owner's node path ("." becomes "_"): subscribes to the event node it is added to.
    GuiActionUnit(GuiUnitBase const* owner, System::DynamicDelegate const& delegate);

    QVariant ExecuteVariant(QList<QVariant> const& args) override;
    QScriptValue ExecuteScriptable(QList<QScriptValue> const& args) override;
    QScriptValue ExecuteScriptable(QScriptValue const& args) override;

    // The owner's node path with "." replaced by "_".
    static QString IdOf(GuiUnitBase const* owner);

private:
    System::DynamicDelegate delegate_;
};

} // namespace GuiUnits
} // namespace Zorv
