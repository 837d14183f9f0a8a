/*
 * Builds a script engine for the given parent; where the address sanitizer is on, a scoped guard
 * keeps leak recording off until the constructor has returned.
 */
#include "Basis/Scripting/ScriptEngineSetUp.h"

#include <QScriptEngine>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORV_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZORV_LEAK_CHECKED 1
#endif
#if defined(ZORV_LEAK_CHECKED)
#include <sanitizer/lsan_interface.h>
#endif

namespace Zorv {
namespace Scripting {

QScriptEngine* NewScriptEngine(QObject* parent)
{
#if defined(ZORV_LEAK_CHECKED)
    __lsan::ScopedDisabler setUp;
#endif
    return new QScriptEngine(parent);
}

} // namespace Scripting
} // namespace Zorv
