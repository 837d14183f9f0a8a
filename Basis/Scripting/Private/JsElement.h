/*
 * Exposes elements and attributes to scripts as thin views on QDom nodes. Methods convert the
 * generic node held by JsNode to its element or attribute type on the spot; the converted handle
 * shares the node, so a write through it reaches the document at once. Attributes can be handled
 * as texts by name or as JsAttr nodes, and both ways act on the same data.
 */
#pragma once

#include "Basis/Scripting/Private/JsNode.h"

#include <QDomAttr>
#include <QDomElement>

namespace Zorv {
namespace Scripting {
namespace Private {

class JsAttr : public JsNode
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name)
    Q_PROPERTY(bool specified READ specified)
    Q_PROPERTY(QString value READ value WRITE setValue)
    Q_PROPERTY(QScriptValue ownerElement READ ownerElement)

public:
    explicit JsAttr(QDomAttr const& node) : JsNode(node) {}

    QString name() const { return getImpl().toAttr().name(); }
    bool specified() const { return getImpl().toAttr().specified(); }
    QString value() const { return getImpl().toAttr().value(); }
    // The temporary handle refers to the stored node, so an attribute attached to an element
    // changes there too.
    void setValue(QString const& value) { getImpl().toAttr().setValue(value); }
    // Null for an attribute not attached to an element, such as one fresh from createAttribute.
    QScriptValue ownerElement() const { return WrapNode(getImpl().toAttr().ownerElement()); }
};

class JsElement : public JsNode
{
    Q_OBJECT
    Q_PROPERTY(QString tagName READ tagName)

public:
    explicit JsElement(QDomElement const& node) : JsNode(node) {}

    QString tagName() const { return Element().tagName(); }

    // A missing attribute reads as empty text, just like one set to an empty value; hasAttribute
    // tells them apart.
    Q_INVOKABLE QString getAttribute(QString const& name) const { return Element().attribute(name, QString()); }
    Q_INVOKABLE void setAttribute(QString const& name, QString const& value) { Element().setAttribute(name, value); }
    Q_INVOKABLE void removeAttribute(QString const& name) { Element().removeAttribute(name); }
    Q_INVOKABLE QScriptValue getAttributeNode(QString const& name) const
    {
        return WrapNode(Element().attributeNode(name));
    }
    Q_INVOKABLE QScriptValue setAttributeNode(QScriptValue const& newAttr);
    Q_INVOKABLE QScriptValue removeAttributeNode(QScriptValue const& oldAttr);
    Q_INVOKABLE QScriptValue getElementsByTagName(QString const& name) const
    {
        // Searches the descendants; the element itself is not in the result, even if its name
        // matches.
        return WrapNodeList(Element().elementsByTagName(name));
    }
    Q_INVOKABLE QString getAttributeNS(QString const& namespaceURI, QString const& localName) const
    {
        return Element().attributeNS(namespaceURI, localName, QString());
    }
    // Takes the qualified name, while reading, testing and removing take the local one: an
    // attribute set as "x:id" is found as "id" with the same URI.
    Q_INVOKABLE void setAttributeNS(QString const& namespaceURI, QString const& qualifiedName, QString const& value)
    {
        Element().setAttributeNS(namespaceURI, qualifiedName, value);
    }
    Q_INVOKABLE void removeAttributeNS(QString const& namespaceURI, QString const& localName)
    {
        Element().removeAttributeNS(namespaceURI, localName);
    }
    Q_INVOKABLE QScriptValue getAttributeNodeNS(QString const& namespaceURI, QString const& localName) const
    {
        return WrapNode(Element().attributeNodeNS(namespaceURI, localName));
    }
    Q_INVOKABLE QScriptValue setAttributeNodeNS(QScriptValue const& newAttr);
    Q_INVOKABLE QScriptValue getElementsByTagNameNS(QString const& namespaceURI, QString const& localName) const
    {
        return WrapNodeList(Element().elementsByTagNameNS(namespaceURI, localName));
    }
    Q_INVOKABLE bool hasAttribute(QString const& name) const { return Element().hasAttribute(name); }
    Q_INVOKABLE bool hasAttributeNS(QString const& namespaceURI, QString const& localName) const
    {
        return Element().hasAttributeNS(namespaceURI, localName);
    }

private:
    QDomElement Element() const { return getImpl().toElement(); }
};

} // namespace Private
} // namespace Scripting
} // namespace Zorv
