#pragma once

#include "Basis/System/Assert.h"

#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QString>

namespace Zorv {
namespace GuiUnits {

class GuiUnitBase;

// A named place in the units tree: at most one unit of its own, the units of
// its children in attach order, and child nodes made on first lookup.
// Every operation takes the tree lock; units are run outside it.
class GuiUnitsTreeNode
{
public:
    GuiUnitsTreeNode(QString const& name, GuiUnitsTreeNode* parent);
    ~GuiUnitsTreeNode();
    GuiUnitsTreeNode(GuiUnitsTreeNode const&) = delete;
    GuiUnitsTreeNode& operator=(GuiUnitsTreeNode const&) = delete;

    // Walks the "."-separated path (empty parts skipped), creating missing
    // nodes; "" is this node.
    GuiUnitsTreeNode& operator[](QString const& path);

    // Places the unit on the child node named by its id and takes it; null
    // when the unit is null or that node holds a unit already (the caller keeps it then).
    GuiUnitBase* AddChildUnit(GuiUnitBase* unit);
    // Takes the unit off the child node named id; it is deleted once no call runs it.
    bool RemoveChildUnit(QString const& id);

    GuiUnitBase* GetUnit() const;
    // Null, silently, on an empty node; null with a report on a unit of another type.
    template <typename T>
    T* GetUnit() const
    {
        GuiUnitBase* unit = GetUnit();
        if (unit == nullptr)
            return nullptr;
        T* t = dynamic_cast<T*>(unit);
        ALARM_IF_UNEQUAL(t != NULL, true);
        return t;
    }

    QString GetNodePath() const;
    QMap<QString, QSharedPointer<GuiUnitsTreeNode>> GetChildNodes() const;
    QList<GuiUnitBase*> GetChildUnits() const;

    // Shares that keep a unit alive while it runs outside the tree lock.
    QSharedPointer<GuiUnitBase> GetUnitShare() const;
    QList<QSharedPointer<GuiUnitBase>> GetChildUnitShares() const;

private:
    GuiUnitsTreeNode& Child(QString const& name);
    void InsertChildUnit(QSharedPointer<GuiUnitBase> const& unit);

    QString name_;
    GuiUnitsTreeNode* parent_;
    QMap<QString, QSharedPointer<GuiUnitsTreeNode>> children_;
    QSharedPointer<GuiUnitBase> unit_;
    QList<QSharedPointer<GuiUnitBase>> childUnits_;
};

} // namespace GuiUnits
} // namespace Zorv
