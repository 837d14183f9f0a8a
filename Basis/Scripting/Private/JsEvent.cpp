/*
 * Sets an event's starting values and lets its creator name it afterwards.
 */
#include "Basis/Scripting/Private/JsEvent.h"

namespace Zorv {
namespace Scripting {
namespace Private {

// Phase 0 means not yet dispatched; the type stays empty until set.
JsEvent::JsEvent() : bubbles_(false), cancelable_(false), eventPhase_(0), timeStamp_(QDateTime::currentDateTime()) {}

void JsEvent::initEvent(QString const& eventType, bool canBubble, bool cancelable)
{
    type_ = eventType;
    bubbles_ = canBubble;
    cancelable_ = cancelable;
}

} // namespace Private
} // namespace Scripting
} // namespace Zorv
