#include "Widgetry/Acceleratorable.h"

#include "Widgetry/GuiUnits/Executable.h"

#include <QKeyEvent>

namespace Zorv {

Acceleratorable::Acceleratorable(QString const& first, QString const& second) : first_(first), second_(second) {}

void Acceleratorable::AddAccelerator(AcceleratorTable::KEY_VIRTUAL_CODE key, Qt::KeyboardModifiers modifiers,
                                     QString const& path)
{
    table_.Add(key, modifiers, path);
}

bool Acceleratorable::ProcessAccelerator(QKeyEvent* event)
{
    QString const path = table_.Find(*event);
    if (path.isEmpty())
        return false;
    GuiUnits::Executable::ExecuteVariant(path, {first_, second_});
    return true;
}

} // namespace Zorv
