#pragma once

#include "Widgetry/AcceleratorTable.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"

namespace Zorv {

class Acceleratorable;

namespace GuiUnits {

// An action bound to a key combination; AddAccelerators hands it to forms.
class GuiAcceleratorUnit : public GuiActionUnit
{
public:
    GuiAcceleratorUnit(QString const& id, AcceleratorTable::KEY_VIRTUAL_CODE key,
                       QFlags<Qt::KeyboardModifier> modifiers, System::DynamicDelegate const& action);

    AcceleratorTable::KEY_VIRTUAL_CODE GetKey() const { return key_; }
    QFlags<Qt::KeyboardModifier> GetModifiers() const { return modifiers_; }

private:
    AcceleratorTable::KEY_VIRTUAL_CODE key_;
    QFlags<Qt::KeyboardModifier> modifiers_;
};

// Binds, in the target, every accelerator unit under path + ".Accelerators"
// to its node path. Units added later are not bound.
void AddAccelerators(QString const& path, Acceleratorable* target);

} // namespace GuiUnits
} // namespace Zorv
