#include "Widgetry/GUI/FormChrome.h"

#include "Widgetry/Acceleratorable.h"
#include "Widgetry/GUI/PixmapHelper.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace Zorv {
namespace GUI {

FormChrome::FormChrome(QWidget* window) : window_(window), dragging_(false) {}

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

void FormChrome::PaintBackground()
{
    QPixmap const& image = GetBackground(window_->isActiveWindow());
    if (image.isNull())
        return;
    QPainter painter(window_);
    painter.drawPixmap(0, 0, image);
}

void FormChrome::Press(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dragging_ = true;
    pressOffset_ = event->globalPos() - window_->frameGeometry().topLeft();
    event->accept();
}

bool FormChrome::Drag(QMouseEvent* event, QPoint* place) const
{
    if (!dragging_ || !event->buttons().testFlag(Qt::LeftButton))
        return false;
    *place = event->globalPos() - pressOffset_;
    event->accept();
    return true;
}

void FormChrome::Release(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        dragging_ = false;
}

} // namespace GUI
} // namespace Zorv
