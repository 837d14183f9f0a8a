/*
 * Gives scripts a DOM document: reading its parts, searching it and making new nodes. The inline
 * methods take a fresh handle on the same QDom document, work through it and hand the result to
 * JsNode, which builds the script object. A node made by a create method belongs to the document
 * but has no place in its tree until a script inserts it, for example with appendChild. What load
 * parses has no namespace data, while createElementNS and createAttributeNS supply it.
 */
#pragma once

#include "Basis/Scripting/Private/JsNode.h"

#include <QByteArray>
#include <QDomDocument>
#include <QDomDocumentFragment>
#include <QDomEntityReference>

namespace Zorv {
namespace Scripting {
namespace Private {

class JsDocument : public JsNode
{
    Q_OBJECT
    Q_PROPERTY(QScriptValue doctype READ doctype)
    Q_PROPERTY(QScriptValue implementation READ implementation)
    Q_PROPERTY(QScriptValue documentElement READ documentElement)
    Q_PROPERTY(QScriptValue body READ body)
    Q_PROPERTY(QScriptValue head READ head)

public:
    // Copies a handle, not the document: wrappers made from it see each other's changes.
    explicit JsDocument(QDomDocument const& node) : JsNode(node) {}

    // Parses without namespace processing; text that does not parse gives
    // whatever was built before the error, and nothing is reported. A document
    // nested too deeply to build safely gives null, with a WARN line.
    static QScriptValue load(QScriptEngine* engine, QByteArray const& content);

    // The first element of that tag name anywhere in the document; undefined when none.
    QScriptValue findChildElementByTagName(QString const& tagName) const;

    QScriptValue doctype() const { return WrapNode(Document().doctype()); }
    QScriptValue implementation() const;
    QScriptValue documentElement() const { return WrapNode(Document().documentElement()); }
    QScriptValue body() const;
    // Unlike documentElement, which gives null on an empty document, a missing head gives
    // undefined. The search covers the whole tree, so a head element nested elsewhere is found
    // too.
    QScriptValue head() const { return findChildElementByTagName(QStringLiteral("head")); }

    Q_INVOKABLE QScriptValue createElement(QString const& tagName) { return WrapNode(Document().createElement(tagName)); }
    Q_INVOKABLE QScriptValue createDocumentFragment() { return WrapNode(Document().createDocumentFragment()); }
    Q_INVOKABLE QScriptValue createTextNode(QString const& data) { return WrapNode(Document().createTextNode(data)); }
    Q_INVOKABLE QScriptValue createComment(QString const& data) { return WrapNode(Document().createComment(data)); }
    Q_INVOKABLE QScriptValue createCDATASection(QString const& data)
    {
        return WrapNode(Document().createCDATASection(data));
    }
    Q_INVOKABLE QScriptValue createAttribute(QString const& name) { return WrapNode(Document().createAttribute(name)); }
    Q_INVOKABLE QScriptValue createEntityReference(QString const& name)
    {
        return WrapNode(Document().createEntityReference(name));
    }
    Q_INVOKABLE QScriptValue createEvent(QString const& eventType);
    Q_INVOKABLE QScriptValue getElementsByTagName(QString const& name) const
    {
        return WrapNodeList(Document().elementsByTagName(name));
    }
    Q_INVOKABLE QScriptValue createElementNS(QString const& namespaceURI, QString const& localName)
    {
        // The second argument goes to QDom as a qualified name: "p:item" gives prefix p and local
        // name item.
        return WrapNode(Document().createElementNS(namespaceURI, localName));
    }
    Q_INVOKABLE QScriptValue createAttributeNS(QString const& namespaceURI, QString const& localName)
    {
        return WrapNode(Document().createAttributeNS(namespaceURI, localName));
    }
    Q_INVOKABLE QScriptValue getElementsByTagNameNS(QString const& namespaceURI, QString const& localName) const
    {
        // Elements from load carry no namespace, so a search with a non-empty URI finds those made
        // with createElementNS, not parsed ones.
        return WrapNodeList(Document().elementsByTagNameNS(namespaceURI, localName));
    }
    Q_INVOKABLE QScriptValue getElementById(QString const& id) const { return WrapNode(Document().elementById(id)); }

private:
    // Calls that create nodes on the returned temporary still act on this document, because QDom
    // handles share their data.
    QDomDocument Document() const { return getImpl().toDocument(); }
};

// Appending or inserting a fragment moves its children into the target and leaves the fragment
// empty.
class JsDocumentFragment : public JsNode
{
    Q_OBJECT

public:
    explicit JsDocumentFragment(QDomDocumentFragment const& node) : JsNode(node) {}
};

class JsEntityReference : public JsNode
{
    Q_OBJECT

public:
    explicit JsEntityReference(QDomEntityReference const& node) : JsNode(node) {}
};

} // namespace Private
} // namespace Scripting
} // namespace Zorv
