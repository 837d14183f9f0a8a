#pragma once

#include "Widgetry/AcceleratorTable.h"

namespace Zorv {

// A form's accelerators: a matched key runs the bound unit with the two
// strings given here (the form's unit path and a second text).
class Acceleratorable
{
public:
    Acceleratorable(QString const& first, QString const& second);
    virtual ~Acceleratorable() = default;

    void AddAccelerator(AcceleratorTable::KEY_VIRTUAL_CODE key, Qt::KeyboardModifiers modifiers,
                        QString const& path);
    // True when the event's key and modifiers are bound (the unit has run).
    bool ProcessAccelerator(QKeyEvent* event);

private:
    QString first_;
    QString second_;
    AcceleratorTable table_;
};

} // namespace Zorv
