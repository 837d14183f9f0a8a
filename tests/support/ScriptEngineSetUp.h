#pragma once

#include "Basis/Scripting/ScriptEngineSetUp.h"

#include <QCoreApplication>
#include <QScriptEngine>
#include <memory>

// GCC tells of AddressSanitizer by a macro, clang by a feature test (which
// GCC 12 refuses to read in the same #if line).
#if defined(__SANITIZE_ADDRESS__)
#define VELANTA_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELANTA_LEAK_CHECKED 1
#endif
#endif
#if defined(VELANTA_LEAK_CHECKED)
#include <sanitizer/lsan_interface.h>
#endif

namespace Zorv {
namespace Testing {

// QtScript's one-time set-up, out of sight of the leak checker, before any
// test or input makes an engine: the first engine's tables and what the first
// run of a script function makes for the whole process. An engine needs an
// application object: a passing one is made when there is none.
inline void SetUpScriptEngines(char* programName)
{
    int argc = 1;
    char* argv[] = {programName, nullptr};
    std::unique_ptr<QCoreApplication> const application(
        QCoreApplication::instance() != nullptr ? nullptr : new QCoreApplication(argc, argv));
    std::unique_ptr<QScriptEngine> const engine(Scripting::NewScriptEngine());
#if defined(VELANTA_LEAK_CHECKED)
    __lsan::ScopedDisabler firstRun;
#endif
    engine->evaluate("(function(o){ var n = 0; for (var k in o) ++n; return n; })({a: 1})");
    engine->collectGarbage();
}

} // namespace Testing
} // namespace Zorv
