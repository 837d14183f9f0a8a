#pragma once

#include "Basis/System/AsyncResult.h"
#include "Basis/System/Delegate.h"
#include "Basis/System/EventHandle.h"
#include "Basis/System/InvocationTypes.h"

#include <QMap>
#include <QObject>
#include <QQueue>
#include <QSharedPointer>
#include <tuple>
#include <type_traits>

namespace Zorv {
namespace System {

// An invocation queue bound to one owner thread: other threads run calls on it
// synchronously, asynchronously or begun, and its timers fire there.
class SynchronizeInvoke : public QObject
{
    Q_OBJECT

public:
    enum INVOKE_TYPE
    {
        Synchronous = 0,
        Asynchronous = 1,
        Begin = 2
    };

    // One queued call.
    class ThreadMethodEntry
    {
    public:
        explicit ThreadMethodEntry(INVOKE_TYPE type) : type_(type) {}
        virtual ~ThreadMethodEntry() = default;
        ThreadMethodEntry(ThreadMethodEntry const&) = delete;
        ThreadMethodEntry& operator=(ThreadMethodEntry const&) = delete;

        virtual void Invoke() = 0;
        virtual EventHandle& GetEntryWaitHandle() = 0;

        INVOKE_TYPE GetInvokeType() const { return type_; }

        // A begun entry keeps its shared result alive until it has completed,
        // so a caller may drop the result early.
        void KeepAliveUntilCompleted(QSharedPointer<AsyncResultCore> const& self) { self_ = self; }
        QSharedPointer<AsyncResultCore> TakeKeepAlive() { return std::move(self_); }

    private:
        INVOKE_TYPE type_;
        QSharedPointer<AsyncResultCore> self_;
    };

    template <typename R>
    class ThreadMethodEntryT : public ThreadMethodEntry, public AsyncResult<R>
    {
    public:
        explicit ThreadMethodEntryT(INVOKE_TYPE type) : ThreadMethodEntry(type)
        {
            if (type != Asynchronous)
                this->completion_ = EventHandle::CreateAutoResetEvent();
        }

        EventHandle& GetEntryWaitHandle() override { return this->completion_; }
    };

    // A call of a delegate with copies of its arguments; an empty delegate does nothing.
    template <typename R, typename... A>
    class ThreadMethodEntryTN : public ThreadMethodEntryT<R>
    {
    public:
        ThreadMethodEntryTN(INVOKE_TYPE type, Delegate<R(A...)> const& delegate,
                            typename InvocationTypes<A>::ConstRefParam... args)
            : ThreadMethodEntryT<R>(type), delegate_(delegate), arguments_(args...)
        {
        }

        void Invoke() override
        {
            if (delegate_.IsEmpty())
                return;
            if constexpr (std::is_void<R>::value)
                std::apply(delegate_, arguments_);
            else
                this->result_ = std::apply(delegate_, arguments_);
        }

        // The result once the entry has completed (its wait handle was consumed).
        R GetResult() const
        {
            if constexpr (!std::is_void<R>::value)
                return this->result_;
        }

    private:
        Delegate<R(A...)> delegate_;
        std::tuple<std::decay_t<A>...> arguments_;
    };

    template <typename R>
    using ThreadMethodEntryT0 = ThreadMethodEntryTN<R>;
    template <typename R, typename A1>
    using ThreadMethodEntryT1 = ThreadMethodEntryTN<R, A1>;
    template <typename R, typename A1, typename A2>
    using ThreadMethodEntryT2 = ThreadMethodEntryTN<R, A1, A2>;
    template <typename R, typename A1, typename A2, typename A3>
    using ThreadMethodEntryT3 = ThreadMethodEntryTN<R, A1, A2, A3>;
    template <typename R, typename A1, typename A2, typename A3, typename A4>
    using ThreadMethodEntryT4 = ThreadMethodEntryTN<R, A1, A2, A3, A4>;
    template <typename R, typename A1, typename A2, typename A3, typename A4, typename A5>
    using ThreadMethodEntryT5 = ThreadMethodEntryTN<R, A1, A2, A3, A4, A5>;
    template <typename R, typename A1, typename A2, typename A3, typename A4, typename A5, typename A6>
    using ThreadMethodEntryT6 = ThreadMethodEntryTN<R, A1, A2, A3, A4, A5, A6>;
    template <typename R, typename A1, typename A2, typename A3, typename A4, typename A5, typename A6, typename A7>
    using ThreadMethodEntryT7 = ThreadMethodEntryTN<R, A1, A2, A3, A4, A5, A6, A7>;
    template <typename R, typename A1, typename A2, typename A3, typename A4, typename A5, typename A6, typename A7,
              typename A8>
    using ThreadMethodEntryT8 = ThreadMethodEntryTN<R, A1, A2, A3, A4, A5, A6, A7, A8>;

    struct TimerInfo
    {
        int qtTimerId = 0;
        Delegate<void()> callbacks;
    };

    explicit SynchronizeInvoke(QObject* parent = nullptr);
    // Entries still pending are completed without running: waiters are released.
    ~SynchronizeInvoke() override;

    // True when the calling thread is not the owner thread.
    virtual bool InvokeRequired();

    // Queues an entry; runs, posts or waits by its type.
    void InvokeEntry(ThreadMethodEntry* entry);

    template <typename R, typename... A>
    R InvokeNowOrSync(Delegate<R(A...)> const& delegate, typename InvocationTypes<A>::ConstRefParam... args)
    {
        if (!InvokeRequired())
            return delegate(args...);
        // The caller waits for the entry, so it can live on the caller's stack.
        ThreadMethodEntryTN<R, A...> entry(Synchronous, delegate, args...);
        InvokeEntry(&entry);
        return entry.GetResult();
    }

    template <typename R, typename... A>
    void InvokeNowOrAsync(Delegate<R(A...)> const& delegate, typename InvocationTypes<A>::ConstRefParam... args)
    {
        if (!InvokeRequired())
            delegate(args...);
        else
            InvokeEntry(new ThreadMethodEntryTN<R, A...>(Asynchronous, delegate, args...));
    }

    // Queues a begun entry; the caller waits later with EndInvoke.
    template <typename R, typename... A>
    QSharedPointer<AsyncResult<R>> InvokeBegin(Delegate<R(A...)> const& delegate,
                                               typename InvocationTypes<A>::ConstRefParam... args)
    {
        auto* entry = new ThreadMethodEntryTN<R, A...>(Begin, delegate, args...);
        QSharedPointer<AsyncResult<R>> result(entry);
        entry->KeepAliveUntilCompleted(result);
        InvokeEntry(entry);
        return result;
    }

    unsigned int CreateTimer();
    void StartTimer(unsigned int id, Delegate<void()> const& callbacks, int interval, bool runNow);
    void StopTimer(unsigned int id);
    void DisposeTimer(unsigned int id);
    void StopAllTimers();
    void DisposeAllTimers();

    void ProcessCallbacks(bool invoke);
    bool TryProcessCallback(bool invoke);
    bool WakeupInvocationThread();

    static void SetCurrentThreadName(QString const& name);
    static void SetCurrentThreadNameImpl(char const* name);

    static int const callbackEvent_;

protected:
    void timerEvent(QTimerEvent* event) override;
    void customEvent(QEvent* event) override;
    virtual void OnWakeupInvocationThread();

    // After this the queue takes no more asynchronous calls and starts no timers.
    void Close();

    CriticalSection lock_;
    // Held across each wake-up's post and by a queue leaving its thread: the
    // thread's loop, whose dispatcher a post wakes, then outlives every post begun.
    CriticalSection wakeupLock_;

private:
    void PostWakeupOnce();
    void Complete(ThreadMethodEntry* entry);

    void StartTimerRoutine(unsigned int id, Delegate<void()> callbacks, int interval, bool runNow);
    void StopTimerRoutine(unsigned int id, bool dispose);
    void StopAllTimersRoutine(bool dispose);

    QMap<unsigned int, TimerInfo> timers_;
    unsigned int lastTimerId_;
    QQueue<ThreadMethodEntry*> pending_;
    bool wakeupPosted_;
    bool closed_;
};

} // namespace System
} // namespace Zorv
