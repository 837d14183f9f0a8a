#include "Widgetry/GUI/DialogForm.h"

#include <QMouseEvent>

namespace Zorv {
namespace GUI {

DialogForm::DialogForm(QWidget* parent, QString const& first, QString const& second)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), Acceleratorable(first, second), chrome_(this),
      rejectDisabled_(false)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void DialogForm::reject()
{
    if (!rejectDisabled_)
        QDialog::reject();
}

void DialogForm::setBackground(QPixmap const& image, QColor const& active, QColor const& inactive)
{
    chrome_.SetBackground(image, active, inactive);
}

bool DialogForm::event(QEvent* event)
{
    return FormChrome::HandleAccelerator(this, event) || QDialog::event(event);
}

void DialogForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange)
        update();
    QDialog::changeEvent(event);
}

void DialogForm::paintEvent(QPaintEvent* event)
{
    chrome_.PaintBackground();
    QDialog::paintEvent(event);
}

void DialogForm::mousePressEvent(QMouseEvent* event)
{
    chrome_.Press(event);
}

void DialogForm::mouseMoveEvent(QMouseEvent* event)
{
    QPoint place;
    if (chrome_.Drag(event, &place))
        move(place);
}

void DialogForm::mouseReleaseEvent(QMouseEvent* event)
{
    chrome_.Release(event);
}

} // namespace GUI
} // namespace Zorv
