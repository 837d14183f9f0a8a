#include "Basis/Scripting/Private/JsConsole.h"

#include "Basis/System/Assert.h"
#include "Basis/System/Logger.h"

#include <QScriptContext>

namespace Zorv {
namespace Scripting {
namespace Private {

namespace {

char const* const Prefix = "SCRIPTING: ";

} // namespace

void JsConsole::log(QString const& message)
{
    LOG_INFO(Prefix << message);
}

void JsConsole::debug(QString const& message)
{
    log(message);
}

void JsConsole::info(QString const& message)
{
    log(message);
}

void JsConsole::warn(QString const& message)
{
    LOG_WARN(Prefix << message);
}

void JsConsole::error(QString const& message)
{
    LOG_ERROR(Prefix << message);
    if (System::Assert::isEnabled_)
    {
        System::StringBuilder report = System::Assert::StartReport(__FILE__, __LINE__);
        report << Prefix << message;
        System::Assert::ShowAssertMessage(report);
    }
    trace();
}

void JsConsole::trace()
{
    QScriptContext* const current = context();
    if (current == nullptr || current->parentContext() == nullptr)
        return;
    QStringList frames = current->parentContext()->backtrace();
    if (!frames.isEmpty() && frames.last() == QLatin1String("<global>() at -1"))
        frames.removeLast();
    for (QString const& frame : frames)
        log(QStringLiteral("        ") + frame);
}

} // namespace Private
} // namespace Scripting
} // namespace Zorv
