/*
 * Stores texts under keys in insertion order. Two parallel lists hold keys and values, and a map
 * gives a key's position in both, so the map entry of keys_[i] must be i. setItem and removeItem
 * restore this before they emit, because directly connected receivers run at once and may call
 * back.
 */
#include "Basis/Scripting/Private/JsStorage.h"

namespace Zorv {
namespace Scripting {
namespace Private {

QScriptValue JsStorage::key(int index) const
{
    if (index < 0 || index >= keys_.size())
        return QScriptValue(QScriptValue::NullValue);
    return QScriptValue(keys_.at(index));
}

QScriptValue JsStorage::getItem(QString const& key) const
{
    auto const found = indexes_.constFind(key);
    if (found == indexes_.constEnd())
        return QScriptValue(QScriptValue::NullValue);
    return QScriptValue(values_.at(found.value()));
}

void JsStorage::setItem(QString const& key, QScriptValue value)
{
    if (!value.isValid())
    {
        removeItem(key);
        return;
    }
    // Values are kept as text, so the number 5 is read back as "5".
    QString const text = value.toString();
    auto const found = indexes_.constFind(key);
    if (found != indexes_.constEnd())
    {
        QString const old = values_.at(found.value());
        // Setting an equal text is no change and announces nothing.
        if (old == text)
            return;
        values_[found.value()] = text;
        emit itemUpdated(key, old, text);
        return;
    }
    // The size before the append is the new key's position.
    indexes_.insert(key, keys_.size());
    keys_.append(key);
    values_.append(text);
    emit itemAdded(key, text);
}

void JsStorage::removeItem(QString const& key)
{
    auto const found = indexes_.constFind(key);
    if (found == indexes_.constEnd())
        return;
    int const position = found.value();
    indexes_.remove(key);
    keys_.removeAt(position);
    QString const old = values_.takeAt(position);
    // Later keys move up: after removing b from a, b, c, the entry of c goes from 2 to 1.
    for (int i = position; i < keys_.size(); ++i)
        indexes_[keys_.at(i)] = i;
    emit itemRemoved(key, old);
}

void JsStorage::clear()
{
    // Announced from a snapshot, so a receiver that changes the storage meanwhile
    // cannot send the walk out of range.
    QStringList const keys = keys_;
    QStringList const values = values_;
    for (int i = keys.size() - 1; i >= 0; --i)
        emit itemRemoved(keys.at(i), values.at(i));
    keys_.clear();
    values_.clear();
    indexes_.clear();
}

QVariantMap JsStorage::toVariantMap() const
{
    QVariantMap map;
    // The map sorts by key, so insertion order is lost.
    for (int i = 0; i < keys_.size(); ++i)
        map.insert(keys_.at(i), values_.at(i));
    return map;
}

} // namespace Private
} // namespace Scripting
} // namespace Zorv
