#include "Widgetry/GUI/OverlayedWidget.h"

#include <QApplication>
#include <QMouseEvent>

namespace Zorv {
namespace GUI {

OverlayedWidget::OverlayedWidget(QWidget* parent) : QWidget(parent) {}

void OverlayedWidget::init(QWidget* main, QWidget* overlay)
{
    main_ = main;
    overlay_ = overlay;
    main->setParent(this);
    overlay->setParent(this);
    main->setGeometry(rect());
    overlay->setGeometry(rect());
    overlay->raise();
    overlay->installEventFilter(this);
}

bool OverlayedWidget::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type())
    {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        if (watched == overlay_ && !main_.isNull())
        {
            auto const* mouse = static_cast<QMouseEvent*>(event);
            QMouseEvent forwarded(mouse->type(), main_->mapFromGlobal(mouse->globalPos()), mouse->windowPos(),
                                  mouse->screenPos(), mouse->button(), mouse->buttons(), mouse->modifiers());
            QApplication::sendEvent(main_, &forwarded);
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void OverlayedWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (QWidget* child : {main_.data(), overlay_.data()})
    {
        if (child != nullptr)
            child->setGeometry(rect());
    }
}

} // namespace GUI
} // namespace Zorv
