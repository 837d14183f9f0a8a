#include "Basis/Scripting/Private/JsDOMException.h"

#include <QScriptContext>

namespace Zorv {
namespace Scripting {
namespace Private {

QScriptValue JsDOMException::throwError(QScriptContext* context, int code, QString const& message)
{
    QScriptValue error = context->throwError(message);
    error.setProperty(QStringLiteral("code"), code);
    return error;
}

} // namespace Private
} // namespace Scripting
} // namespace Zorv
