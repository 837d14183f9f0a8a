#pragma once

#include <QColor>
#include <QPixmap>
#include <QPoint>

class QEvent;
class QMouseEvent;
class QWidget;

namespace Zorv {

class Acceleratorable;

namespace GUI {

// What the frameless forms share: accelerators on shortcut-override events,
// dragging by the background, and an active and an inactive background image.
class FormChrome
{
public:
    explicit FormChrome(QWidget* window);

    // True when the event was a matched accelerator (it is then accepted).
    static bool HandleAccelerator(Acceleratorable* table, QEvent* event);

    // The inactive image is the active one shifted by (inactive - active);
    // the same image when the colours are equal or either is invalid.
    void SetBackground(QPixmap const& image, QColor const& active, QColor const& inactive);
    QPixmap const& GetBackground(bool active) const { return active ? active_ : inactive_; }
    void PaintBackground();

    void Press(QMouseEvent* event);
    // The window's new place, or none when no drag is on.
    bool Drag(QMouseEvent* event, QPoint* place) const;
    void Release(QMouseEvent* event);

private:
    QWidget* window_;
    QPixmap active_;
    QPixmap inactive_;
    bool dragging_;
    QPoint pressOffset_;
};

} // namespace GUI
} // namespace Zorv
