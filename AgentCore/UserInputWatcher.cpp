/*
 * Restarts a timer on key, mouse, wheel and touch-start events, and passes the events on
 * unchanged.
 */
#include "AgentCore/UserInputWatcher.h"

#include <QCoreApplication>
#include <QEvent>

namespace Zorv {

UserInputWatcher::UserInputWatcher()
{
    // Started here so that the idle time counts from construction until the first input.
    lastInput_.start();
    QCoreApplication::instance()->installEventFilter(this);
}

bool UserInputWatcher::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type())
    {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
        lastInput_.restart();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Zorv
