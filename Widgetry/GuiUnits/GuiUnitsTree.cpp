#include "Widgetry/GuiUnits/GuiUnitsTree.h"

#include "Basis/System/Assert.h"
#include "Widgetry/GuiUnits/GuiUnitBase.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeScriptClass.h"
#include "Widgetry/Localization/Localizable.h"

#include <QScriptEngine>
#include <atomic>

namespace Zorv {
namespace GuiUnits {

namespace {

GuiUnitsTree* instance = nullptr;
std::atomic<bool> disposing(false);

// Collects the localizable units below node, in walk order.
void CollectLocalizable(GuiUnitsTreeNode* node, QList<QSharedPointer<GuiUnitBase>>& units)
{
    if (ALARM_IF(node == NULL))
        return;
    QSharedPointer<GuiUnitBase> const unit = node->GetUnitShare();
    if (dynamic_cast<Localization::Localizable*>(unit.data()) != nullptr)
        units << unit;
    for (QSharedPointer<GuiUnitsTreeNode> const& child : node->GetChildNodes())
        CollectLocalizable(child.data(), units);
}

} // namespace

GuiUnitsTree::GuiUnitsTree() : root_(new GuiUnitsTreeNode(QString(), nullptr)) {}

GuiUnitsTree::~GuiUnitsTree() = default;

std::recursive_mutex& GuiUnitsTree::GetLock()
{
    static std::recursive_mutex lock;
    return lock;
}

void GuiUnitsTree::CreateInstance()
{
    std::lock_guard<std::recursive_mutex> guard(GetLock());
    if (!ALARM_IF(instance != NULL))
        instance = new GuiUnitsTree;
}

GuiUnitsTree* GuiUnitsTree::GetInstance()
{
    std::lock_guard<std::recursive_mutex> guard(GetLock());
    return instance;
}

void GuiUnitsTree::DeleteInstance()
{
    std::lock_guard<std::recursive_mutex> guard(GetLock());
    GuiUnitsTree* const tree = instance;
    instance = nullptr;
    disposing = true;
    delete tree;
    disposing = false;
}

bool GuiUnitsTree::IsDisposing()
{
    return disposing;
}

GuiUnitsTreeNode& GuiUnitsTree::Root()
{
    std::lock_guard<std::recursive_mutex> guard(GetLock());
    if (!ALARM_IF(instance == NULL))
        return *instance->root_;
    static GuiUnitsTreeNode scratch(QString(), nullptr);
    return scratch;
}

void GuiUnitsTree::updateLocalization()
{
    QList<QSharedPointer<GuiUnitBase>> units;
    CollectLocalizable(root_.data(), units);
    for (QSharedPointer<GuiUnitBase> const& unit : units)
        dynamic_cast<Localization::Localizable*>(unit.data())->updateLocalization();
}

void GuiUnitsTree::RegisterForScripting(QString const& name, QScriptEngine* engine)
{
    engine->globalObject().setProperty(name, GuiUnitsTreeScriptClass::ForEngine(engine)->Wrap(QString()));
}

} // namespace GuiUnits
} // namespace Zorv
