/*
 * Turns what QDom returns for doctypes and implementations into script values through the static
 * JsNode wrappers, which take the engine explicitly because these two classes do not derive from
 * JsNode.
 */
#include "Basis/Scripting/Private/JsDocumentType.h"

#include "Basis/Scripting/Private/JsNode.h"

#include <QDomDocument>

namespace Zorv {
namespace Scripting {
namespace Private {

QScriptValue JsDocumentType::entities() const
{
    return JsNode::WrapNamedNodeMap(engine(), type_.entities());
}

QScriptValue JsDocumentType::notations() const
{
    return JsNode::WrapNamedNodeMap(engine(), type_.notations());
}

QScriptValue JsDocumentImplementation::createDocumentType(QString const& qName, QString const& publicId,
                                                          QString const& systemId)
{
    return JsNode::WrapNode(engine(), implementation_.createDocumentType(qName, publicId, systemId));
}

QScriptValue JsDocumentImplementation::createDocument(QString const& nsURI, QString const& qName,
                                                      QScriptValue const& doctype)
{
    // Anything but a JsDocumentType, such as null, undefined or another node, ends as a null
    // doctype, and the document is then created without one.
    auto const* type = qobject_cast<JsDocumentType*>(doctype.toQObject());
    QDomDocumentType const documentType = type != nullptr ? type->getImpl() : QDomDocumentType();
    return JsNode::WrapNode(engine(), implementation_.createDocument(nsURI, qName, documentType));
}

} // namespace Private
} // namespace Scripting
} // namespace Zorv
