/*
 * Converts between QDom nodes and the script objects that show them. Results go out through
 * WrapNode, which picks the wrapper class by node type, and script arguments come back through
 * UnwrapNode; the tree-changing methods unwrap, let QDom do the work and wrap its answer. Failure
 * is not thrown: a new child that is no node becomes a null node, QDom refuses it, and the script
 * gets null.
 */
#include "Basis/Scripting/Private/JsNode.h"

#include "Basis/Scripting/Private/JsCharacterData.h"
#include "Basis/Scripting/Private/JsDocument.h"
#include "Basis/Scripting/Private/JsDocumentType.h"
#include "Basis/Scripting/Private/JsElement.h"

#include <QDomNamedNodeMap>
#include <QScriptEngine>

namespace Zorv {
namespace Scripting {
namespace Private {

namespace {

QObject* CreateWrapper(QDomNode const& node)
{
    switch (node.nodeType())
    {
    case QDomNode::ElementNode:
        return new JsElement(node.toElement());
    case QDomNode::AttributeNode:
        return new JsAttr(node.toAttr());
    case QDomNode::TextNode:
        return new JsText(node.toText());
    case QDomNode::CDATASectionNode:
        return new JsCDATASection(node.toCDATASection());
    case QDomNode::EntityReferenceNode:
        return new JsEntityReference(node.toEntityReference());
    case QDomNode::CommentNode:
        return new JsComment(node.toComment());
    case QDomNode::DocumentNode:
        return new JsDocument(node.toDocument());
    // This wrapper does not derive from JsNode, which is why UnwrapNode has a separate branch for
    // it.
    case QDomNode::DocumentTypeNode:
        return new JsDocumentType(node.toDocumentType());
    case QDomNode::DocumentFragmentNode:
        return new JsDocumentFragment(node.toDocumentFragment());
    // Processing instructions are among the types without a wrapper; scripts see them as null.
    default:
        return nullptr;
    }
}

} // namespace

JsNode::JsNode(QDomNode const& node) : node_(node) {}

QScriptValue JsNode::WrapNode(QScriptEngine* engine, QDomNode const& node)
{
    QObject* const wrapper = node.isNull() ? nullptr : CreateWrapper(node);
    if (wrapper == nullptr)
        return QScriptValue(QScriptValue::NullValue);
    // Script ownership lets the garbage collector delete the wrapper; the node itself lives on
    // while its tree or another handle refers to it.
    return engine->newQObject(wrapper, QScriptEngine::ScriptOwnership);
}

QScriptValue JsNode::WrapNode(QDomNode const& node) const
{
    return WrapNode(engine(), node);
}

QDomNode JsNode::UnwrapNode(QScriptValue const& value) const
{
    QObject* const object = value.toQObject();
    if (auto const* node = qobject_cast<JsNode*>(object))
        return node->getImpl();
    if (auto const* type = qobject_cast<JsDocumentType*>(object))
        return type->getImpl();
    return QDomNode();
}

QScriptValue JsNode::WrapNodeList(QDomNodeList const& list) const
{
    int const length = list.length();
    QScriptValue array = engine()->newArray(length);
    // A node without a wrapper keeps its slot: text, instruction, element becomes an array of
    // length 3 with null at index 1.
    for (int i = 0; i < length; ++i)
        array.setProperty(i, WrapNode(list.item(i)));
    return array;
}

QScriptValue JsNode::WrapNamedNodeMap(QScriptEngine* engine, QDomNamedNodeMap const& map)
{
    int const length = map.length();
    QScriptValue array = engine->newArray(length);
    for (int i = 0; i < length; ++i)
        array.setProperty(i, WrapNode(engine, map.item(i)));
    return array;
}

QScriptValue JsNode::insertBefore(QScriptValue const& newChild, QScriptValue const& refChild)
{
    // With a null refChild, QDom puts the new child first.
    return WrapNode(node_.insertBefore(UnwrapNode(newChild), UnwrapNode(refChild)));
}

QScriptValue JsNode::replaceChild(QScriptValue const& newChild, QScriptValue const& oldChild)
{
    // The result is the child taken out, while insertBefore and appendChild return the one put in.
    return WrapNode(node_.replaceChild(UnwrapNode(newChild), UnwrapNode(oldChild)));
}

QScriptValue JsNode::removeChild(QScriptValue const& oldChild)
{
    return WrapNode(node_.removeChild(UnwrapNode(oldChild)));
}

QScriptValue JsNode::appendChild(QScriptValue const& newChild)
{
    return WrapNode(node_.appendChild(UnwrapNode(newChild)));
}

} // namespace Private
} // namespace Scripting
} // namespace Zorv
