/*
 * Keeps objects by key through guarded pointers without owning them; a destroyed one reads as null
 * until the next add or key listing drops its entry. The factory variant makes a key, has the
 * derived unit build the object, stores and initialises it, then fires the event with the key.
 */
#include "Widgetry/GuiUnits/GuiCollectionUnit.h"

#include "Basis/System/Assert.h"
#include "Basis/System/Guid.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

namespace Zorv {
namespace GuiUnits {

GuiCollectionUnit::GuiCollectionUnit(QString const& id) : GuiUnitBase(id) {}

QString GuiCollectionUnit::GenerateName()
{
    return System::Guid::Generate().ToString().toLower();
}

QString GuiCollectionUnit::AddItem(QObject* item, QString const& key)
{
    QObject* obj = item;
    if (ALARM_IF(obj == NULL))
        return QString("");
    DropDeadItems();
    items_.insert(key, item);
    return key;
}

QObject* GuiCollectionUnit::FindItem(QString const& key) const
{
    return items_.value(key).data();
}

QStringList GuiCollectionUnit::GetKeys()
{
    DropDeadItems();
    return items_.keys();
}

void GuiCollectionUnit::DropDeadItems()
{
    for (auto it = items_.begin(); it != items_.end();)
        it = it->isNull() ? items_.erase(it) : it + 1;
}

GuiCollectionFactoryUnit::GuiCollectionFactoryUnit(QString const& id) : GuiCollectionUnit(id) {}

QString GuiCollectionFactoryUnit::CreateItem()
{
    QString const key = GenerateName();
    QObject* obj = CreateItemInternal(key);
    if (ALARM_IF(obj == NULL))
        return QString("");
    AddItem(obj, key);
    // InitItem gets just the key, so the item must already be stored for FindItem to return it.
    InitItem(key);
    if (ALARM_IF(!HasNode()))
        return QString("");
    Executable::ExecuteChildren(GetNode()->GetNodePath() + ".Events.ItemCreated", key);
    return key;
}

void GuiCollectionFactoryUnit::updateLocalization()
{
    // GetKeys returns a copy without the dead entries, so the loop starts from keys whose objects
    // were still alive.
    for (QString const& key : GetKeys())
        UpdateLocalization(key);
}

void GuiCollectionFactoryUnit::InitItem(QString const&) {}

void GuiCollectionFactoryUnit::UpdateLocalization(QString const&) {}

} // namespace GuiUnits
} // namespace Zorv
