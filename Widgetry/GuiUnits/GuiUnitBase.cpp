#include "Widgetry/GuiUnits/GuiUnitBase.h"

#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeScriptClass.h"

namespace Zorv {
namespace GuiUnits {

GuiUnitBase::GuiUnitBase(QString const& id) : id_(id), node_(nullptr) {}

GuiUnitBase::~GuiUnitBase() = default;

void GuiUnitBase::Init() {}

QScriptValue GuiUnitBase::GetScriptable(QScriptEngine* engine)
{
    if (node_ == nullptr || engine == nullptr)
        return QScriptValue(QScriptValue::UndefinedValue);
    return GuiUnitsTreeScriptClass::ForEngine(engine)->Wrap(node_->GetNodePath());
}

GuiUnitBase* GuiUnitBase::CreateScriptableUnit()
{
    return nullptr;
}

QString GuiUnitBase::GetPathForLog() const
{
    return node_ != nullptr ? node_->GetNodePath() : id_;
}

void GuiUnitBase::SetOrder(QString const& insertAfter, QString const& insertBefore)
{
    insertAfter_ = insertAfter;
    insertBefore_ = insertBefore;
}

} // namespace GuiUnits
} // namespace Zorv
