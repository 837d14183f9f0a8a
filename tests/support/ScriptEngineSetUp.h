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
#include <atomic>
#include <cstddef>
// The sanitizers' allocation hooks, whose header GCC does not ship.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(void const volatile*, size_t),
                                                         void (*free_hook)(void const volatile*));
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

#if defined(VELANTA_LEAK_CHECKED)
inline std::atomic<bool> outOfLeakSight{false};

inline void HideFromLeakCheck(void const volatile* block, size_t)
{
    if (outOfLeakSight.load(std::memory_order_relaxed))
        __lsan_ignore_object(const_cast<void const*>(block));
}

// The hooks come in pairs.
inline void KeepFreeing(void const volatile*) {}
#endif

// A fuzz target's set-up, made with what every thread allocates meanwhile out
// of the leak checker's sight (and kept as a root of what it holds): the
// service's script hosts are built on their own threads, and their engines
// hold blocks through memory the checker does not scan, so a check after an
// input would take them for that input's leak.
template <typename SetUp>
std::unique_ptr<SetUp> MakeOutOfLeakSight()
{
#if defined(VELANTA_LEAK_CHECKED)
    static bool const hooked = (__sanitizer_install_malloc_and_free_hooks(&HideFromLeakCheck, &KeepFreeing), true);
    (void)hooked;
    outOfLeakSight = true;
    std::unique_ptr<SetUp> made = std::make_unique<SetUp>();
    outOfLeakSight = false;
    return made;
#else
    return std::make_unique<SetUp>();
#endif
}

} // namespace Testing
} // namespace Zorv
