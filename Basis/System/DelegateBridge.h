/*
 * Lets callers that hold only QVariant or QScriptValue arguments invoke a typed delegate. The
 * public methods optionally check the argument count, then DelegateBridge converts each argument
 * by its position into a tuple of plain values, calls the delegate with them and converts the
 * result back. It holds the template bodies that Delegate.h only declares, so code that calls
 * these methods has to include it.
 */
#pragma once

#include "Basis/System/Assert.h"
#include "Basis/System/Delegate.h"
#include "Basis/System/VariantConverter.h"

#include <tuple>
#include <utility>

namespace Zorv {
namespace System {
namespace Private {

// Converts a call's loose arguments to a delegate's parameter types, first to
// last, then invokes it and hands the result back loosely.
template <typename R, typename... A>
struct DelegateBridge
{
    using Values = std::tuple<std::decay_t<A>...>;
    // The converter is chosen by the decayed type, so a parameter of type QString const& uses the
    // one for QString.
    template <std::size_t I>
    using Parameter = VariantConverter<std::tuple_element_t<I, Values>>;

    template <std::size_t... I>
    static Values FromVariants(QList<QVariant> const& args, std::index_sequence<I...>)
    {
        // The braces matter: a braced list is evaluated left to right, while the order of function
        // arguments is unspecified. value() yields an invalid QVariant past the end of the list,
        // which is how a missing argument gets its default.
        return Values{Parameter<I>::FromVariant(args.value(static_cast<int>(I)))...};
    }

    // fetch hides where argument i comes from, a list or a script object. It goes unused when the
    // delegate takes no parameters.
    template <typename Fetch, std::size_t... I>
    static Values FromScriptables([[maybe_unused]] Fetch fetch, std::index_sequence<I...>)
    {
        return Values{Parameter<I>::FromScriptable(Missing(fetch(I)))...};
    }

    // A missing or undefined argument converts like no value at all: an empty
    // text, never the text "undefined".
    static QScriptValue Missing(QScriptValue const& value) { return value.isUndefined() ? QScriptValue() : value; }

    // Passes the tuple's elements as lvalues, so a parameter that is a non-const reference can
    // bind to them. What a target writes there stays in the tuple and does not reach the caller's
    // arguments.
    static R Call(Delegate<R(A...)> const& delegate, Values& values)
    {
        return std::apply([&delegate](auto&... value) -> R { return delegate.Invoke(value...); }, values);
    }

    static QVariant CallForVariant(Delegate<R(A...)> const& delegate, Values values)
    {
        // A void result cannot be stored or converted, so the branch has to be discarded at
        // compile time.
        if constexpr (std::is_void<R>::value)
        {
            Call(delegate, values);
            return QVariant();
        }
        else
        {
            return VariantConverter<R>::ToVariant(Call(delegate, values));
        }
    }

    static QScriptValue CallForScriptable(QScriptEngine* engine, Delegate<R(A...)> const& delegate, Values values)
    {
        if constexpr (std::is_void<R>::value)
        {
            Call(delegate, values);
            return QScriptValue();
        }
        else
        {
            R result = Call(delegate, values);
            // Without an engine the delegate has still run; only its result is dropped, and an
            // invalid value is returned.
            return engine != nullptr ? engine->toScriptValue(result) : QScriptValue();
        }
    }
};

} // namespace Private

template <typename R, typename... A>
QVariant Delegate<R(A...)>::InvokeVariant(QList<QVariant> const& args, bool isStrictArgsCount) const
{
    int const DELEGATE_NUM_ARGS = sizeof...(A);
    // Tested before the report, which formats its file name even when silent.
    if (isStrictArgsCount && args.length() != DELEGATE_NUM_ARGS)
    {
        ALARM_IF(isStrictArgsCount && args.length() != DELEGATE_NUM_ARGS);
        return QVariant();
    }
    using Bridge = Private::DelegateBridge<R, A...>;
    // With the count unchecked, surplus arguments are ignored: three passed to a two-parameter
    // delegate convert only the first two.
    return Bridge::CallForVariant(*this, Bridge::FromVariants(args, std::index_sequence_for<A...>()));
}

template <typename R, typename... A>
QScriptValue Delegate<R(A...)>::InvokeScriptable(QScriptEngine* engine, QList<QScriptValue> const& args,
                                                 bool isStrictArgsCount) const
{
    int const DELEGATE_NUM_ARGS = sizeof...(A);
    if (isStrictArgsCount && args.length() != DELEGATE_NUM_ARGS)
    {
        ALARM_IF(isStrictArgsCount && args.length() != DELEGATE_NUM_ARGS);
        // A refused call returns undefined without running the delegate, whereas a completed void
        // call returns an invalid QScriptValue.
        return engine != nullptr ? engine->undefinedValue() : QScriptValue(QScriptValue::UndefinedValue);
    }
    using Bridge = Private::DelegateBridge<R, A...>;
    auto const fetch = [&args](std::size_t i) { return args.value(static_cast<int>(i)); };
    return Bridge::CallForScriptable(engine, *this, Bridge::FromScriptables(fetch, std::index_sequence_for<A...>()));
}

template <typename R, typename... A>
QScriptValue Delegate<R(A...)>::InvokeScriptable(QScriptEngine* engine, QScriptValue const& args) const
{
    using Bridge = Private::DelegateBridge<R, A...>;
    // An index the object lacks yields an invalid value, which converts as a missing argument.
    auto const fetch = [&args](std::size_t i) { return args.property(static_cast<quint32>(i)); };
    return Bridge::CallForScriptable(engine, *this, Bridge::FromScriptables(fetch, std::index_sequence_for<A...>()));
}

} // namespace System
} // namespace Zorv
