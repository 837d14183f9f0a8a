#pragma once

#include <QColor>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <functional>

class QEvent;
class QWidget;

namespace Zorv {

class Acceleratorable;

namespace GUI {

// What the frameless forms share, watching their window: dragging by the
// background (mouse events the children leave unaccepted included), and an
// active and an inactive background image painted under the window's own painting.
class FormChrome : public QObject
{
public:
    // aboutToMove may change the place a drag moves the window to.
    FormChrome(QWidget* window, std::function<void(QPoint&)> const& aboutToMove);

    // True when the event was a shortcut-override key bound in table (the event is then accepted).
    static bool HandleAccelerator(Acceleratorable* table, QEvent* event);

    // The inactive image is the active one shifted by (inactive - active);
    // the same image when the colours are equal or either is invalid.
    void SetBackground(QPixmap const& image, QColor const& active, QColor const& inactive);
    QPixmap const& GetBackground(bool active) const { return active ? active_ : inactive_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PaintBackground();

    QWidget* window_;
    std::function<void(QPoint&)> aboutToMove_;
    QPixmap active_;
    QPixmap inactive_;
    bool dragging_;
    QPoint pressOffset_;
};

} // namespace GUI
} // namespace Zorv
