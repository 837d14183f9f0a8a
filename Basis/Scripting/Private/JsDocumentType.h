#pragma once

#include <QDomDocumentType>
#include <QDomImplementation>
#include <QObject>
#include <QScriptValue>
#include <QScriptable>
#include <QString>

namespace Zorv {
namespace Scripting {
namespace Private {

// Not a node wrapper: scripts see only these six properties. A document
// with an internal subset is refused when it is read, so internalSubset is
// always empty and entities and notations always have length 0.
class JsDocumentType : public QObject, public QScriptable
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name)
    Q_PROPERTY(QScriptValue entities READ entities)
    Q_PROPERTY(QScriptValue notations READ notations)
    Q_PROPERTY(QString publicId READ publicId)
    Q_PROPERTY(QString systemId READ systemId)
    Q_PROPERTY(QString internalSubset READ internalSubset)

public:
    explicit JsDocumentType(QDomDocumentType const& type) : type_(type) {}

    QDomDocumentType& getImpl() { return type_; }
    QDomDocumentType const& getImpl() const { return type_; }

    QString name() const { return type_.name(); }
    QScriptValue entities() const;
    QScriptValue notations() const;
    QString publicId() const { return type_.publicId(); }
    QString systemId() const { return type_.systemId(); }
    QString internalSubset() const { return type_.internalSubset(); }

private:
    QDomDocumentType type_;
};

class JsDocumentImplementation : public QObject, public QScriptable
{
    Q_OBJECT

public:
    explicit JsDocumentImplementation(QDomImplementation const& implementation) : implementation_(implementation) {}

    QDomImplementation& getImpl() { return implementation_; }
    QDomImplementation const& getImpl() const { return implementation_; }

    Q_INVOKABLE bool hasFeature(QString const& feature, QString const& version) const
    {
        return implementation_.hasFeature(feature, version);
    }
    Q_INVOKABLE QScriptValue createDocumentType(QString const& qName, QString const& publicId, QString const& systemId);
    Q_INVOKABLE QScriptValue createDocument(QString const& nsURI, QString const& qName, QScriptValue const& doctype);

private:
    QDomImplementation implementation_;
};

} // namespace Private
} // namespace Scripting
} // namespace Zorv
