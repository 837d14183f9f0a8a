#pragma once

#include <QLineEdit>

namespace Zorv {
namespace GUI {

// A line edit whose undo and redo keys can be switched off.
class LineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit LineEdit(QWidget* parent);

    void setUndoRedoEnabled(bool enabled) { undoRedoEnabled_ = enabled; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool isBlockedKey(QKeyEvent* event) const;

    bool undoRedoEnabled_;
};

} // namespace GUI
} // namespace Zorv
