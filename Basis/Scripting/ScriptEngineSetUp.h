#pragma once

class QObject;
class QScriptEngine;

namespace Zorv {
namespace Scripting {

// A new script engine. QtScript sets up process-wide tables in the first
// engine's constructor and never frees them; in the sanitizer builds the
// leak checker looks away from the constructor only, so that whatever a
// script call makes later is still checked.
QScriptEngine* NewScriptEngine(QObject* parent = nullptr);

} // namespace Scripting
} // namespace Zorv
