/*
 * Forms the base of the node wrappers and lets scripts read, walk and change an XML tree. A
 * wrapper holds a QDom handle that shares the node with its document, so a change made through one
 * wrapper shows in the others on that node. Navigation wraps the node it reaches, and the
 * tree-changing methods take wrappers back as arguments. The static wrapping functions serve
 * callers that have an engine but are not nodes, such as JsDocumentType.
 */
#pragma once

#include <QDomNode>
#include <QObject>
#include <QScriptValue>
#include <QScriptable>
#include <QString>

class QScriptEngine;

namespace Zorv {
namespace Scripting {
namespace Private {

// A script view on one live XML node. Wrappers are not cached: every read that
// yields a node builds a new one, owned by the engine.
class JsNode : public QObject, public QScriptable
{
    Q_OBJECT
    Q_PROPERTY(QString nodeName READ nodeName)
    Q_PROPERTY(QString nodeValue READ nodeValue WRITE setNodeValue)
    Q_PROPERTY(int nodeType READ nodeType)
    Q_PROPERTY(QScriptValue parentNode READ parentNode)
    Q_PROPERTY(QScriptValue childNodes READ childNodes)
    Q_PROPERTY(QScriptValue firstChild READ firstChild)
    Q_PROPERTY(QScriptValue lastChild READ lastChild)
    Q_PROPERTY(QScriptValue previousSibling READ previousSibling)
    Q_PROPERTY(QScriptValue nextSibling READ nextSibling)
    Q_PROPERTY(QScriptValue attributes READ attributes)
    Q_PROPERTY(QScriptValue ownerDocument READ ownerDocument)
    Q_PROPERTY(QString namespaceURI READ namespaceURI)
    Q_PROPERTY(QString prefix READ prefix WRITE setPrefix)
    Q_PROPERTY(QString localName READ localName)

public:
    // The values equal those of QDomNode::NodeType, which nodeType() returns unconverted, so the
    // two must keep the same numbers.
    enum NODE_TYPE
    {
        ELEMENT_NODE = 1,
        ATTRIBUTE_NODE = 2,
        TEXT_NODE = 3,
        CDATA_SECTION_NODE = 4,
        ENTITY_REFERENCE_NODE = 5,
        ENTITY_NODE = 6,
        PROCESSING_INSTRUCTION_NODE = 7,
        COMMENT_NODE = 8,
        DOCUMENT_NODE = 9,
        DOCUMENT_TYPE_NODE = 10,
        DOCUMENT_FRAGMENT_NODE = 11,
        NOTATION_NODE = 12
    };
    Q_ENUM(NODE_TYPE)

    explicit JsNode(QDomNode const& node);

    // Refers to the held handle: assigning to it points the wrapper at another node and leaves the
    // old node unchanged.
    QDomNode& getImpl() { return node_; }
    QDomNode const& getImpl() const { return node_; }

    static QScriptValue WrapNode(QScriptEngine* engine, QDomNode const& node);
    // Takes the engine from the running script call; outside one, use the static overload with an
    // explicit engine.
    QScriptValue WrapNode(QDomNode const& node) const;
    // Gives a null node for a value that wraps none.
    QDomNode UnwrapNode(QScriptValue const& value) const;
    // Copies a live QDom list into an array once: nodes added later do not appear, while the nodes
    // in it stay live.
    QScriptValue WrapNodeList(QDomNodeList const& list) const;
    // Named maps (attributes, entities, notations) as a snapshot array.
    static QScriptValue WrapNamedNodeMap(QScriptEngine* engine, QDomNamedNodeMap const& map);

    QString nodeName() const { return node_.nodeName(); }
    QString nodeValue() const { return node_.nodeValue(); }
    // Has no effect on nodes that carry no value, such as elements.
    void setNodeValue(QString const& value) { node_.setNodeValue(value); }
    int nodeType() const { return node_.nodeType(); }
    QScriptValue parentNode() const { return WrapNode(node_.parentNode()); }
    QScriptValue childNodes() const { return WrapNodeList(node_.childNodes()); }
    QScriptValue firstChild() const { return WrapNode(node_.firstChild()); }
    QScriptValue lastChild() const { return WrapNode(node_.lastChild()); }
    QScriptValue previousSibling() const { return WrapNode(node_.previousSibling()); }
    QScriptValue nextSibling() const { return WrapNode(node_.nextSibling()); }
    QScriptValue attributes() const { return WrapNamedNodeMap(engine(), node_.attributes()); }
    QScriptValue ownerDocument() const { return WrapNode(node_.ownerDocument()); }
    // Empty for nodes read by JsDocument::load, which parses without namespaces; the same goes for
    // prefix and localName.
    QString namespaceURI() const { return node_.namespaceURI(); }
    QString prefix() const { return node_.prefix(); }
    // Changes an existing prefix; QDom ignores the call on a node made without a namespace.
    void setPrefix(QString const& prefix) { node_.setPrefix(prefix); }
    QString localName() const { return node_.localName(); }

    Q_INVOKABLE QScriptValue insertBefore(QScriptValue const& newChild, QScriptValue const& refChild);
    Q_INVOKABLE QScriptValue replaceChild(QScriptValue const& newChild, QScriptValue const& oldChild);
    Q_INVOKABLE QScriptValue removeChild(QScriptValue const& oldChild);
    Q_INVOKABLE QScriptValue appendChild(QScriptValue const& newChild);
    Q_INVOKABLE bool hasChildNodes() const { return node_.hasChildNodes(); }
    // The copy has no parent and must be inserted to show in the tree; without deep, its children
    // are left out.
    Q_INVOKABLE QScriptValue cloneNode(bool deep) const { return WrapNode(node_.cloneNode(deep)); }
    Q_INVOKABLE void normalize() { node_.normalize(); }
    Q_INVOKABLE bool isSupported(QString const& feature, QString const& version) const
    {
        return node_.isSupported(feature, version);
    }
    Q_INVOKABLE bool hasAttributes() const { return node_.hasAttributes(); }

private:
    QDomNode node_;
};

} // namespace Private
} // namespace Scripting
} // namespace Zorv
