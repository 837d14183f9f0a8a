#pragma once

#include "Basis/System/Assert.h"
#include "Basis/System/VariantConverter.h"

#include <QList>
#include <QScriptValue>
#include <QVariant>
#include <functional>

namespace Zorv {
namespace GuiUnits {

class GuiUnitBase;

// A unit that can be run; the static operations run units by tree path.
// Whatever a run unit throws is logged as ERROR with its path and gives the
// empty result; the next unit still runs.
class Executable
{
public:
    virtual ~Executable() = default;
    virtual QVariant ExecuteVariant(QList<QVariant> const& args) = 0;
    virtual QScriptValue ExecuteScriptable(QList<QScriptValue> const& args) = 0;
    // args is a script call's arguments object.
    virtual QScriptValue ExecuteScriptable(QScriptValue const& args) = 0;

    // Reports a missing executable unit and gives an invalid variant.
    static QVariant ExecuteVariant(QString const& path, QList<QVariant> const& args);
    // False, silently, when the node holds no executable unit; result may be null.
    static bool TryExecuteVariant(QString const& path, QList<QVariant> const& args, QVariant* result);

    static void Execute(QString const& path) { ExecuteVariant(path, QList<QVariant>()); }
    template <typename... A>
    static void Execute(QString const& path, A const&... args)
    {
        ExecuteVariant(path, System::variant_args(args...));
    }
    template <typename... A>
    static bool TryExecute(QString const& path, A const&... args)
    {
        return TryExecuteVariant(path, System::variant_args(args...), nullptr);
    }

    // Fires an event: runs every executable child unit of the node, in child
    // order, on a copy of the list taken first.
    static void ExecuteChildrenVariant(QString const& path, QList<QVariant> const& args);
    static void ExecuteChildren(QString const& path) { ExecuteChildrenVariant(path, QList<QVariant>()); }
    template <typename... A>
    static void ExecuteChildren(QString const& path, A const&... values)
    {
        ExecuteChildrenVariant(path, System::variant_args(values...));
    }
    static void ExecuteChildrenScriptable(QString const& path, QList<QScriptValue> const& args);

    template <typename T>
    static bool TryExecuteWithResult(QString const& path, T* result)
    {
        QVariant value;
        if (!TryExecuteVariant(path, QList<QVariant>(), &value))
            return false;
        if (result != nullptr)
            *result = ResultFromVariant<T>(value);
        return true;
    }

    template <typename T>
    static void ExecuteWithResult(QString const& path, T* result)
    {
        ALARM_IF_UNEQUAL(TryExecuteWithResult(path, result), true);
    }

    // Runs call for the unit named by path; an exception ends it with an ERROR line.
    static void RunGuarded(QString const& path, std::function<void()> const& call);
    // The same for a unit whose path is looked up only when it fails.
    static void RunGuarded(GuiUnitBase const* unit, std::function<void()> const& call);

private:
    // Reads a result: the variant's own value, else Qt's conversion, else the default.
    template <typename T>
    static T ResultFromVariant(QVariant const& value)
    {
        return value.canConvert<T>() ? value.value<T>() : T();
    }
};

} // namespace GuiUnits
} // namespace Zorv
