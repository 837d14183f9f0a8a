#pragma once

#include "Basis/Scripting/ScriptEngineSetUp.h"

#include <QCoreApplication>
#include <QScriptEngine>
#include <memory>

namespace Zorv {
namespace Testing {

// QtScript's one-time set-up, out of sight of the leak checker, before any
// test or input makes an engine. An engine needs an application object: a
// passing one is made when there is none.
inline void SetUpScriptEngines(char* programName)
{
    int argc = 1;
    char* argv[] = {programName, nullptr};
    std::unique_ptr<QCoreApplication> const application(
        QCoreApplication::instance() != nullptr ? nullptr : new QCoreApplication(argc, argv));
    delete Scripting::NewScriptEngine();
}

} // namespace Testing
} // namespace Zorv
