#include "Widgetry/GUI/ButtonBase.h"

#include <QMouseEvent>

namespace Zorv {
namespace GUI {

ButtonBase::ButtonBase(QWidget* parent) : QFrame(parent), state_(STATE_Normal) {}

void ButtonBase::click()
{
    emit clicked();
}

void ButtonBase::setStateImages(QPixmap (&images)[4], QPixmap const& normal, QPixmap const& hover,
                                QPixmap const& pressed, QPixmap const& disabled)
{
    images[STATE_Normal] = normal;
    images[STATE_Hover] = hover;
    images[STATE_Pressed] = pressed;
    images[STATE_Disabled] = disabled.isNull() ? normal : disabled;
}

void ButtonBase::stateChanged(STATE) {}

void ButtonBase::setState(STATE state)
{
    if (state_ == state)
        return;
    state_ = state;
    stateChanged(state);
}

void ButtonBase::enterEvent(QEvent* event)
{
    if (isEnabled())
        setState(STATE_Hover);
    QFrame::enterEvent(event);
}

void ButtonBase::leaveEvent(QEvent* event)
{
    if (isEnabled())
        setState(STATE_Normal);
    QFrame::leaveEvent(event);
}

void ButtonBase::hideEvent(QHideEvent* event)
{
    if (isEnabled())
        setState(STATE_Normal);
    QFrame::hideEvent(event);
}

void ButtonBase::mousePressEvent(QMouseEvent* event)
{
    if (isEnabled() && event->button() == Qt::LeftButton)
    {
        setState(STATE_Pressed);
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void ButtonBase::mouseReleaseEvent(QMouseEvent* event)
{
    if (!isEnabled() || event->button() != Qt::LeftButton)
    {
        QFrame::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    if (!rect().contains(event->pos()))
    {
        setState(STATE_Normal);
        return;
    }
    setState(STATE_Hover);
    emit clicked();
}

void ButtonBase::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        setState(isEnabled() ? STATE_Normal : STATE_Disabled);
    QFrame::changeEvent(event);
}

} // namespace GUI
} // namespace Zorv
