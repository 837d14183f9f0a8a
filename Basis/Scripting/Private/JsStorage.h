#pragma once

#include <QMap>
#include <QObject>
#include <QScriptValue>
#include <QStringList>
#include <QVariantMap>

namespace Zorv {
namespace Scripting {
namespace Private {

// In-memory key/value texts in insertion order; every change is announced
// synchronously, after it happens (for clear, before).
class JsStorage : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int length READ length)

public:
    JsStorage() = default;

    int length() const { return keys_.size(); }

    Q_INVOKABLE QScriptValue key(int index) const;
    Q_INVOKABLE QScriptValue getItem(QString const& key) const;
    // An invalid value (only programs can pass one) removes the key.
    Q_INVOKABLE void setItem(QString const& key, QScriptValue value);
    Q_INVOKABLE void removeItem(QString const& key);
    Q_INVOKABLE void clear();

    QVariantMap toVariantMap() const;

signals:
    void itemAdded(QString const& key, QString const& newValue);
    void itemUpdated(QString const& key, QString const& oldValue, QString const& newValue);
    void itemRemoved(QString const& key, QString const& oldValue);

private:
    QStringList keys_;
    QStringList values_;
    QMap<QString, int> indexes_;
};

} // namespace Private
} // namespace Scripting
} // namespace Zorv
