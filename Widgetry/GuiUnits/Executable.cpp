#include "Widgetry/GuiUnits/Executable.h"

#include "Basis/System/EscapedException.h"
#include "Basis/System/Logger.h"
#include "Widgetry/GuiUnits/GuiUnitBase.h"
#include "Widgetry/GuiUnits/GuiUnitsTree.h"
#include "Widgetry/GuiUnits/GuiUnitsTreeNode.h"

namespace Zorv {
namespace GuiUnits {

namespace {

Executable* AsExecutable(QSharedPointer<GuiUnitBase> const& unit)
{
    return dynamic_cast<Executable*>(unit.data());
}

// False with the exception's text when call threw.
bool Run(std::function<void()> const& call, QString* failure)
{
    try
    {
        call();
        return true;
    }
    catch (...)
    {
        *failure = System::EscapedException::DescribeCurrent();
        return false;
    }
}

void LogFailure(QString const& path, QString const& failure)
{
    LOG_ERROR("GuiUnits: the unit \"" << path << "\" failed: " << failure);
}

} // namespace

QVariant Executable::ExecuteVariant(QString const& path, QList<QVariant> const& args)
{
    QVariant result;
    System::Assert::AlarmIfUnequalHelperFunction(TryExecuteVariant(path, args, &result),
                                                 "TryExecuteVariant(GuiUnitsTree::Root()[path].GetUnit(), args, &result)",
                                                 true, __FILE__, __LINE__);
    return result;
}

bool Executable::TryExecuteVariant(QString const& path, QList<QVariant> const& args, QVariant* result)
{
    QSharedPointer<GuiUnitBase> const unit = GuiUnitsTree::Root()[path].GetUnitShare();
    Executable* executable = AsExecutable(unit);
    if (executable == nullptr)
        return false;
    RunGuarded(path, [&] {
        QVariant const value = executable->ExecuteVariant(args);
        if (result != nullptr)
            *result = value;
    });
    return true;
}

void Executable::ExecuteChildrenVariant(QString const& path, QList<QVariant> const& args)
{
    for (QSharedPointer<GuiUnitBase> const& unit : GuiUnitsTree::Root()[path].GetChildUnitShares())
    {
        if (Executable* executable = AsExecutable(unit))
            RunGuarded(unit.data(), [&] { executable->ExecuteVariant(args); });
    }
}

void Executable::ExecuteChildrenScriptable(QString const& path, QList<QScriptValue> const& args)
{
    for (QSharedPointer<GuiUnitBase> const& unit : GuiUnitsTree::Root()[path].GetChildUnitShares())
    {
        if (Executable* executable = AsExecutable(unit))
            RunGuarded(unit.data(), [&] { executable->ExecuteScriptable(args); });
    }
}

void Executable::RunGuarded(QString const& path, std::function<void()> const& call)
{
    QString failure;
    if (!Run(call, &failure))
        LogFailure(path, failure);
}

void Executable::RunGuarded(GuiUnitBase const* unit, std::function<void()> const& call)
{
    QString failure;
    if (!Run(call, &failure))
        LogFailure(unit->GetPathForLog(), failure);
}

} // namespace GuiUnits
} // namespace Zorv
