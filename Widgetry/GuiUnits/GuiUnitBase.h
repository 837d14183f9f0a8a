#pragma once

#include <QScriptValue>
#include <QString>

class QScriptEngine;

namespace Zorv {
namespace GuiUnits {

class GuiUnitsTreeNode;

// A unit of the tree: named by its id, placed on one node, owned by the tree.
class GuiUnitBase
{
public:
    explicit GuiUnitBase(QString const& id);
    virtual ~GuiUnitBase();
    GuiUnitBase(GuiUnitBase const&) = delete;
    GuiUnitBase& operator=(GuiUnitBase const&) = delete;

    // Runs once, when the unit is placed.
    virtual void Init();
    // The script wrapper of the unit's node; undefined while unattached.
    virtual QScriptValue GetScriptable(QScriptEngine* engine);
    virtual GuiUnitBase* CreateScriptableUnit();

    bool HasNode() const { return node_ != nullptr; }
    GuiUnitsTreeNode* GetNode() const { return node_; }
    QString const& GetId() const { return id_; }
    // The node path, or the id while unattached: names the unit in log lines.
    QString GetPathForLog() const;

    // Applied when attached: after insertAfter when that sibling exists, else
    // before insertBefore, else at the end.
    void SetOrder(QString const& insertAfter, QString const& insertBefore);
    QString const& GetInsertAfter() const { return insertAfter_; }
    QString const& GetInsertBefore() const { return insertBefore_; }

private:
    friend class GuiUnitsTreeNode;

    QString id_;
    GuiUnitsTreeNode* node_;
    QString insertAfter_;
    QString insertBefore_;
};

} // namespace GuiUnits
} // namespace Zorv
