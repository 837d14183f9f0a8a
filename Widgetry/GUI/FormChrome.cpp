#include "Widgetry/GUI/FormChrome.h"

#include "Widgetry/Acceleratorable.h"
#include "Widgetry/GUI/PixmapHelper.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace Zorv {
namespace GUI {

FormChrome::FormChrome(QWidget* window, std::function<void(QPoint&)> const& aboutToMove)
    : QObject(window), window_(window), aboutToMove_(aboutToMove), dragging_(false)
{
    window->installEventFilter(this);
}

bool FormChrome::HandleAccelerator(Acceleratorable* table, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride || !table->ProcessAccelerator(static_cast<QKeyEvent*>(event)))
        return false;
    event->accept();
    return true;
}

void FormChrome::SetBackground(QPixmap const& image, QColor const& active, QColor const& inactive)
{
    active_ = image;
    bool const shifted = active.isValid() && inactive.isValid() && active != inactive;
    inactive_ = shifted ? PixmapHelper::ShiftColors(image, active, inactive) : image;
    window_->update();
}

bool FormChrome::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window_)
        return false;
    switch (event->type())
    {
    case QEvent::Paint:
        PaintBackground();
        return false;
    case QEvent::ActivationChange:
        window_->update();
        return false;
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        dragging_ = true;
        pressOffset_ = mouse->globalPos() - window_->frameGeometry().topLeft();
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!dragging_ || !mouse->buttons().testFlag(Qt::LeftButton))
            return false;
        QPoint place = mouse->globalPos() - pressOffset_;
        aboutToMove_(place);
        window_->move(place);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            dragging_ = false;
        return false;
    default:
        return false;
    }
}

void FormChrome::PaintBackground()
{
    QPixmap const& image = GetBackground(window_->isActiveWindow());
    if (image.isNull())
        return;
    QPainter painter(window_);
    painter.drawPixmap(0, 0, image);
}

} // namespace GUI
} // namespace Zorv
