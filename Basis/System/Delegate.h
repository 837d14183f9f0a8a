#pragma once

#include "Basis/System/AsyncResult.h"
#include "Basis/System/DetachedThread.h"
#include "Basis/System/EscapedException.h"
#include "Basis/System/InvalidCallException.h"

#include <QSharedPointer>
#include <QThread>
#include <QVector>
#include <tuple>
#include <type_traits>
#include <utility>

class QScriptEngine;
class QScriptValue;
class QVariant;

namespace Zorv {
namespace System {

template <typename R>
struct DelegateInvoker
{
    [[noreturn]] static R HandleInvalidCall() { throw InvalidCallException("An empty delegate is called"); }
};

template <>
struct DelegateInvoker<void>
{
    static void HandleInvalidCall() {}
};

template <typename Signature>
class Delegate;

template <typename Signature>
class Event;

template <typename T>
struct IsDelegate : std::false_type
{
};

template <typename Signature>
struct IsDelegate<Delegate<Signature>> : std::true_type
{
};

// A multicast callable: an ordered list of targets, shared between copies and
// copied on the first change made through one of them.
template <typename R, typename... A>
class Delegate<R(A...)>
{
public:
    class DelegateImplBase
    {
    public:
        virtual ~DelegateImplBase() = default;
        virtual bool Equals(DelegateImplBase const* other) const { return false; }
        virtual R Invoke(A... args) const = 0;
    };

    // The object is not owned: it must outlive every delegate that targets it.
    template <typename T, typename Member>
    class MemberDelegateImpl : public DelegateImplBase
    {
    public:
        MemberDelegateImpl(T* object, Member member) : object_(object), member_(member) {}

        bool Equals(DelegateImplBase const* other) const override
        {
            auto const* same = dynamic_cast<MemberDelegateImpl const*>(other);
            return same != nullptr && same->object_ == object_ && same->member_ == member_;
        }

        R Invoke(A... args) const override { return (object_->*member_)(std::forward<A>(args)...); }

    private:
        T* object_;
        Member member_;
    };

    class StaticDelegateImpl : public DelegateImplBase
    {
    public:
        explicit StaticDelegateImpl(R (*function)(A...)) : function_(function) {}

        bool Equals(DelegateImplBase const* other) const override
        {
            auto const* same = dynamic_cast<StaticDelegateImpl const*>(other);
            return same != nullptr && same->function_ == function_;
        }

        R Invoke(A... args) const override { return function_(std::forward<A>(args)...); }

    private:
        R (*function_)(A...);
    };

    // Equal to no other target: removable only through the delegate that holds it.
    template <typename F>
    class FunctorDelegateImpl : public DelegateImplBase
    {
    public:
        explicit FunctorDelegateImpl(F function) : function_(std::move(function)) {}

        R Invoke(A... args) const override { return function_(std::forward<A>(args)...); }

    private:
        F function_;
    };

    class InvocationInfo;

    Delegate() = default;

    template <typename T, typename U>
    Delegate(T* const& object, R (U::*member)(A...))
        : targets_{Target(new MemberDelegateImpl<U, R (U::*)(A...)>(object, member))}
    {
    }

    template <typename T, typename U>
    Delegate(T* const& object, R (U::*member)(A...) const)
        : targets_{Target(new MemberDelegateImpl<U const, R (U::*)(A...) const>(object, member))}
    {
    }

    Delegate(R (*function)(A...)) : targets_{Target(new StaticDelegateImpl(function))} {}

    template <typename F, typename = std::enable_if_t<!std::is_same<std::decay_t<F>, Delegate>::value &&
                                                      !std::is_pointer<std::decay_t<F>>::value &&
                                                      std::is_invocable_r<R, F const&, A...>::value>>
    Delegate(F function) : targets_{Target(new FunctorDelegateImpl<std::decay_t<F>>(std::move(function)))}
    {
    }

    void Add(Delegate const& other) { targets_ += other.targets_; }

    // Each target of other removes the first equal target here; no match is skipped.
    void Remove(Delegate const& other)
    {
        Targets const removals = other.targets_;
        for (Target const& removal : removals)
        {
            for (int i = 0; i < targets_.size(); ++i)
            {
                Target const& candidate = targets_.at(i);
                if (candidate == removal || removal->Equals(candidate.data()))
                {
                    targets_.remove(i);
                    break;
                }
            }
        }
    }

    bool IsEmpty() const { return targets_.isEmpty(); }

    // Calls every target in order and returns the last one's result.
    // A target may change this delegate while it runs: the call goes on with
    // the list as it was.
    R Invoke(A... args) const
    {
        Targets const targets = targets_;
        return InvokeTargets(targets, std::forward<A>(args)...);
    }

    R operator()(A... args) const { return Invoke(std::forward<A>(args)...); }

    // Runs Invoke on a new detached thread. When no thread can be created the
    // failure is logged and the result comes back already completed.
    QSharedPointer<AsyncResult<void>> BeginInvoke(A... args) const;

    // Calls with loosely typed arguments converted to the parameter types; a
    // missing argument is the type's default. Defined in DelegateBridge.h.
    QVariant InvokeVariant(QList<QVariant> const& args, bool isStrictArgsCount) const;
    QScriptValue InvokeScriptable(QScriptEngine* engine, QList<QScriptValue> const& args, bool isStrictArgsCount) const;
    // Argument i is args' element i (a script call's arguments object); no count check.
    QScriptValue InvokeScriptable(QScriptEngine* engine, QScriptValue const& args) const;

private:
    using Target = QSharedPointer<DelegateImplBase>;
    using Targets = QVector<Target>;

    template <typename Signature>
    friend class Event;

    static R InvokeTargets(Targets const& targets, A... args)
    {
        int const last = targets.size() - 1;
        if (last < 0)
            return DelegateInvoker<R>::HandleInvalidCall();
        for (int i = 0; i < last; ++i)
            targets.at(i)->Invoke(args...);
        return targets.at(last)->Invoke(std::forward<A>(args)...);
    }

    Targets targets_;
};

// The record of one begun call; the begun thread holds it too until it ends.
template <typename R, typename... A>
class Delegate<R(A...)>::InvocationInfo : public AsyncResult<void>
{
public:
    InvocationInfo(Delegate const& delegate, A... args) : delegate_(delegate), arguments_(args...)
    {
        completion_ = EventHandle::CreateAutoResetEvent();
    }

    // Returns without waiting for the thread to run: starting many (one per
    // accepted connection) costs no scheduling round trip each.
    static QSharedPointer<AsyncResult<void>> Begin(Delegate const& delegate, A... args)
    {
        QSharedPointer<InvocationInfo> info(new InvocationInfo(delegate, args...));
        auto* threadShare = new QSharedPointer<InvocationInfo>(info);
        info->hasThread_ = true;
        if (!DetachedThread::Start(&InvocationInfo::Run, threadShare))
        {
            info->hasThread_ = false;
            delete threadShare;
            info->completion_.Set();
        }
        return info;
    }

private:
    static void* Run(void* threadShare)
    {
        auto* share = static_cast<QSharedPointer<InvocationInfo>*>(threadShare);
        InvocationInfo& info = **share;
        info.executingThread_ = QThread::currentThread();
        EscapedException::RunGuarded([&info] { std::apply(info.delegate_, info.arguments_); });
        info.completion_.Set();
        delete share;
        return nullptr;
    }

    Delegate delegate_;
    std::tuple<std::decay_t<A>...> arguments_;
};

template <typename R, typename... A>
QSharedPointer<AsyncResult<void>> Delegate<R(A...)>::BeginInvoke(A... args) const
{
    static_assert(std::is_void<R>::value, "Only delegates without a result can be begun");
    return InvocationInfo::Begin(*this, args...);
}

} // namespace System
} // namespace Zorv
