#pragma once

#include "Basis/System/DelegateBridge.h"

namespace Zorv {
namespace System {

// A delegate of any signature, called with loosely typed arguments.
class DynamicDelegateBase
{
public:
    virtual ~DynamicDelegateBase() = default;
    virtual QVariant InvokeVariant(QList<QVariant> const& args, bool isStrictArgsCount) = 0;
    virtual QScriptValue InvokeScriptable(QScriptEngine* engine, QList<QScriptValue> const& args,
                                          bool isStrictArgsCount) = 0;
    virtual QScriptValue InvokeScriptable(QScriptEngine* engine, QScriptValue const& args) = 0;
};

template <typename D>
class DynamicDelegateImpl;

// Holds a copy of the delegate, which shares its target list.
template <typename Signature>
class DynamicDelegateImpl<Delegate<Signature>> : public DynamicDelegateBase
{
public:
    explicit DynamicDelegateImpl(Delegate<Signature> const& delegate) : delegate_(delegate) {}

    QVariant InvokeVariant(QList<QVariant> const& args, bool isStrictArgsCount) override
    {
        return delegate_.InvokeVariant(args, isStrictArgsCount);
    }

    QScriptValue InvokeScriptable(QScriptEngine* engine, QList<QScriptValue> const& args,
                                  bool isStrictArgsCount) override
    {
        return delegate_.InvokeScriptable(engine, args, isStrictArgsCount);
    }

    QScriptValue InvokeScriptable(QScriptEngine* engine, QScriptValue const& args) override
    {
        return delegate_.InvokeScriptable(engine, args);
    }

private:
    Delegate<Signature> delegate_;
};

// A shared handle to a type-erased delegate; null when made empty.
class DynamicDelegate : public QSharedPointer<DynamicDelegateBase>
{
public:
    DynamicDelegate() = default;

    template <typename Signature>
    DynamicDelegate(Delegate<Signature> const& delegate)
        : QSharedPointer<DynamicDelegateBase>(new DynamicDelegateImpl<Delegate<Signature>>(delegate))
    {
    }
};

} // namespace System
} // namespace Zorv
