#include "Basis/Scripting/Private/JsDocument.h"

#include "Basis/Scripting/Private/JsDOMException.h"
#include "Basis/Scripting/Private/JsDocumentType.h"
#include "Basis/Scripting/Private/JsEvent.h"
#include "Basis/System/XmlDocumentReader.h"

#include <QScriptEngine>

namespace Zorv {
namespace Scripting {
namespace Private {

QScriptValue JsDocument::load(QScriptEngine* engine, QByteArray const& content)
{
    QDomDocument document;
    // A refused document stays null, which the script sees as null.
    System::XmlDocumentReader::SetContent(document, content, "JsDocument", false);
    return WrapNode(engine, document);
}

QScriptValue JsDocument::findChildElementByTagName(QString const& tagName) const
{
    QDomDocument const document = Document();
    if (document.isNull())
        return QScriptValue(QScriptValue::NullValue);
    QDomNodeList const elements = document.elementsByTagName(tagName);
    if (elements.isEmpty())
        return QScriptValue(QScriptValue::UndefinedValue);
    return WrapNode(elements.at(0));
}

QScriptValue JsDocument::implementation() const
{
    QDomDocument const document = Document();
    if (document.isNull())
        return QScriptValue(QScriptValue::NullValue);
    return engine()->newQObject(new JsDocumentImplementation(document.implementation()),
                                QScriptEngine::ScriptOwnership);
}

QScriptValue JsDocument::body() const
{
    QScriptValue const body = findChildElementByTagName(QStringLiteral("body"));
    if (body.isUndefined() || body.isNull())
        return findChildElementByTagName(QStringLiteral("frameset"));
    return body;
}

QScriptValue JsDocument::createEvent(QString const& eventType)
{
    if (eventType == QLatin1String("Event") || eventType == QLatin1String("Events") ||
        eventType == QLatin1String("HTMLEvents"))
        return engine()->newQObject(new JsEvent(), QScriptEngine::ScriptOwnership);
    return JsDOMException::throwError(context(), JsDOMException::NOT_SUPPORTED_ERR,
                                      QStringLiteral("Unsupported event type"));
}

} // namespace Private
} // namespace Scripting
} // namespace Zorv
