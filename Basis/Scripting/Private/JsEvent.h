/*
 * Carries an event's data from its creator to the listeners. The creator names it with initEvent
 * or setType, JsEventTarget::dispatchEvent then fills in target, current target and phase, and
 * listeners read them as properties. An event still without a type is not delivered.
 */
#pragma once

#include <QDateTime>
#include <QObject>
#include <QScriptValue>
#include <QScriptable>
#include <QString>

namespace Zorv {
namespace Scripting {
namespace Private {

// An event as scripts see it. Nothing propagates: the phase only ever becomes
// AT_TARGET, and stopPropagation/preventDefault record nothing.
class JsEvent : public QObject, public QScriptable
{
    Q_OBJECT
    Q_PROPERTY(QString type READ type)
    Q_PROPERTY(QScriptValue target READ target)
    Q_PROPERTY(QScriptValue currentTarget READ currentTarget)
    Q_PROPERTY(int eventPhase READ eventPhase)
    Q_PROPERTY(bool bubbles READ bubbles)
    Q_PROPERTY(bool cancelable READ cancelable)
    Q_PROPERTY(QDateTime timeStamp READ timeStamp)

public:
    // Numbered as in the DOM standard; the 0 an event starts with has no name here.
    enum EVENT_PHASE
    {
        CAPTURING_PHASE = 1,
        AT_TARGET = 2,
        BUBBLING_PHASE = 3
    };
    Q_ENUM(EVENT_PHASE)

    JsEvent();

    QString type() const { return type_; }
    void setType(QString const& type) { type_ = type; }
    QScriptValue target() const { return target_; }
    void setTarget(QScriptValue const& target) { target_ = target; }
    QScriptValue currentTarget() const { return currentTarget_; }
    void setCurrentTarget(QScriptValue const& target) { currentTarget_ = target; }
    int eventPhase() const { return eventPhase_; }
    void setEventPhase(int phase) { eventPhase_ = phase; }
    bool bubbles() const { return bubbles_; }
    void setBubbles(bool bubbles) { bubbles_ = bubbles; }
    bool cancelable() const { return cancelable_; }
    void setCancelable(bool cancelable) { cancelable_ = cancelable; }
    QDateTime timeStamp() const { return timeStamp_; }

    Q_INVOKABLE void stopPropagation() {}
    Q_INVOKABLE void preventDefault() {}
    // Replaces the type and both flags but keeps target, phase and time, so a dispatched event
    // initialised again still shows its last target.
    Q_INVOKABLE void initEvent(QString const& eventType, bool canBubble, bool cancelable);

private:
    QString type_;
    bool bubbles_;
    bool cancelable_;
    int eventPhase_;
    // Taken at construction, not at dispatch.
    QDateTime timeStamp_;
    // Dispatch sets this and currentTarget_ to the same object.
    QScriptValue target_;
    QScriptValue currentTarget_;
};

} // namespace Private
} // namespace Scripting
} // namespace Zorv
