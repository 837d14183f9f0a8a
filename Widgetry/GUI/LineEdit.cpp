#include "Widgetry/GUI/LineEdit.h"

#include <QKeyEvent>

namespace Zorv {
namespace GUI {

LineEdit::LineEdit(QWidget* parent) : QLineEdit(parent), undoRedoEnabled_(true) {}

bool LineEdit::isBlockedKey(QKeyEvent* event) const
{
    return !undoRedoEnabled_ && (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo));
}

// The line edit claims its undo keys ahead of shortcuts: a blocked key is left to the window.
bool LineEdit::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && isBlockedKey(static_cast<QKeyEvent*>(event)))
    {
        event->ignore();
        return false;
    }
    return QLineEdit::event(event);
}

void LineEdit::keyPressEvent(QKeyEvent* event)
{
    if (isBlockedKey(event))
    {
        event->ignore();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace GUI
} // namespace Zorv
