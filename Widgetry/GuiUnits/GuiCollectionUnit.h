#pragma once

#include "Basis/System/Assert.h"
#include "Widgetry/GuiUnits/GuiUnitBase.h"
#include "Widgetry/Localization/Localizable.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>

namespace Zorv {
namespace GuiUnits {

// Objects by key, in ascending key order; a destroyed object leaves the collection.
class GuiCollectionUnit : public GuiUnitBase
{
public:
    explicit GuiCollectionUnit(QString const& id);

    // A new lower-case GUID text.
    static QString GenerateName();

    // Stores or replaces the item; "" for a null item.
    QString AddItem(QObject* item, QString const& key);
    // Null, silently, for an unknown key.
    QObject* FindItem(QString const& key) const;
    QStringList GetKeys();

    // A missing item or one of another type reports.
    template <typename T>
    T* GetItem(QString const& key) const
    {
        T* obj = dynamic_cast<T*>(FindItem(key));
        ALARM_IF(obj == NULL);
        return obj;
    }

private:
    void DropDeadItems();

    QMap<QString, QPointer<QObject>> items_;
};

// A collection that makes its items: the derived unit supplies them, and
// "Events.ItemCreated" fires with each new key.
class GuiCollectionFactoryUnit : public GuiCollectionUnit, public Localization::Localizable
{
public:
    explicit GuiCollectionFactoryUnit(QString const& id);

    // The new item's key; "" when no item was made.
    QString CreateItem();
    void updateLocalization() override;

protected:
    virtual QObject* CreateItemInternal(QString const& key) = 0;
    virtual void InitItem(QString const& key);
    virtual void UpdateLocalization(QString const& key);
};

} // namespace GuiUnits
} // namespace Zorv
