// The script host's XML document built from a response body, then walked the
// way a script walks it.
#include "Basis/Scripting/Private/JsDocument.h"
#include "Basis/Scripting/ScriptEngineSetUp.h"
#include "tests/support/ScriptEngineSetUp.h"

#include <QCoreApplication>
#include <QScriptEngine>
#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    // A script engine needs an application object; a replay program may have one.
    static int argc = 1;
    static char name[] = "ScriptXmlDocumentFuzz";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QCoreApplication> const application(
        QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv));
    // QtScript's first run is the process's, not the first input's.
    static bool const setUp = (Zorv::Testing::SetUpScriptEngines(name), true);
    (void)setUp;
    // Gone at exit: an engine still alive then holds what the leak checker cannot follow.
    static std::unique_ptr<QScriptEngine> const owned(Zorv::Scripting::NewScriptEngine());
    QScriptEngine& engine = *owned;
    QByteArray const content(reinterpret_cast<char const*>(data), static_cast<int>(size));
    QScriptValue const document = Zorv::Scripting::Private::JsDocument::load(&engine, content);
    engine.globalObject().setProperty("doc", document);
    engine.evaluate("(function(d){ if (!d) return 0; var n = 0, s = [d];"
                    " while (s.length && n < 10000) { var x = s.pop(); ++n;"
                    " for (var c = x.firstChild; c; c = c.nextSibling) s.push(c); } return n; })(doc)");
    engine.collectGarbage();
    return 0;
}
