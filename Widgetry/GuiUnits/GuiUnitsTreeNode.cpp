#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

#include "Widgetry/GuiUnits/GuiUnitBase.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"


namespace Zorv {
namespace GuiUnits {

GuiUnitsTreeNode::GuiUnitsTreeNode(QString const& name, GuiUnitsTreeNode* parent) : name_(name), parent_(parent)
{
}

GuiUnitsTreeNode::~GuiUnitsTreeNode()
{
    for (QSharedPointer<GuiUnitBase> const& unit : childUnits_)
        unit->node_ = nullptr;
}

GuiUnitsTreeNode& GuiUnitsTreeNode::operator[](QString const& path)
{
    std::lock_guard<std::recursive_mutex> guard(GuiUnitsTree::GetLock());
    GuiUnitsTreeNode* node = this;
    for (QString const& name : path.split('.', Qt::SkipEmptyParts))
        node = &node->Child(name);
    return *node;
}

GuiUnitsTreeNode& GuiUnitsTreeNode::Child(QString const& name)
{
    QSharedPointer<GuiUnitsTreeNode>& child = children_[name];
    if (child.isNull())
        child.reset(new GuiUnitsTreeNode(name, this));
    return *child;
}

GuiUnitBase* GuiUnitsTreeNode::AddChildUnit(GuiUnitBase* unit)
{
    if (ALARM_IF(unit == NULL))
        return nullptr;
    {
        std::lock_guard<std::recursive_mutex> guard(GuiUnitsTree::GetLock());
        GuiUnitsTreeNode& child = Child(unit->GetId());
        if (!child.unit_.isNull())
            return nullptr;
        child.unit_.reset(unit);
        unit->node_ = &child;
        InsertChildUnit(child.unit_);
    }
    unit->Init();
    return unit;
}

void GuiUnitsTreeNode::InsertChildUnit(QSharedPointer<GuiUnitBase> const& unit)
{
    auto const indexOf = [this](QString const& id) {
        for (int i = 0; i < childUnits_.size(); ++i)
        {
            if (!id.isEmpty() && childUnits_.at(i)->GetId() == id)
                return i;
        }
        return -1;
    };
    int const after = indexOf(unit->GetInsertAfter());
    int const before = indexOf(unit->GetInsertBefore());
    if (after >= 0)
        childUnits_.insert(after + 1, unit);
    else if (before >= 0)
        childUnits_.insert(before, unit);
    else
        childUnits_.append(unit);
}

bool GuiUnitsTreeNode::RemoveChildUnit(QString const& id)
{
    QSharedPointer<GuiUnitBase> removed;
    {
        std::lock_guard<std::recursive_mutex> guard(GuiUnitsTree::GetLock());
        QSharedPointer<GuiUnitsTreeNode> const child = children_.value(id);
        if (child.isNull() || child->unit_.isNull())
            return false;
        removed.swap(child->unit_);
        childUnits_.removeOne(removed);
        removed->node_ = nullptr;
    }
    return true;
}

GuiUnitBase* GuiUnitsTreeNode::GetUnit() const
{
    return GetUnitShare().data();
}

QSharedPointer<GuiUnitBase> GuiUnitsTreeNode::GetUnitShare() const
{
    std::lock_guard<std::recursive_mutex> guard(GuiUnitsTree::GetLock());
    return unit_;
}

QString GuiUnitsTreeNode::GetNodePath() const
{
    std::lock_guard<std::recursive_mutex> guard(GuiUnitsTree::GetLock());
    QStringList names;
    for (GuiUnitsTreeNode const* node = this; node->parent_ != nullptr; node = node->parent_)
        names.prepend(node->name_);
    return names.join('.');
}

QMap<QString, QSharedPointer<GuiUnitsTreeNode>> GuiUnitsTreeNode::GetChildNodes() const
{
    std::lock_guard<std::recursive_mutex> guard(GuiUnitsTree::GetLock());
    return children_;
}

QList<GuiUnitBase*> GuiUnitsTreeNode::GetChildUnits() const
{
    QList<GuiUnitBase*> units;
    for (QSharedPointer<GuiUnitBase> const& unit : GetChildUnitShares())
        units << unit.data();
    return units;
}

QList<QSharedPointer<GuiUnitBase>> GuiUnitsTreeNode::GetChildUnitShares() const
{
    std::lock_guard<std::recursive_mutex> guard(GuiUnitsTree::GetLock());
    return childUnits_;
}

} // namespace GuiUnits
} // namespace Zorv
