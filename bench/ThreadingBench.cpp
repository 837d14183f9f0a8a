// Cross-thread calls, posts and event raises of the threading kit, each next
// to the Qt mechanism that does the same job, measured in the same run. The
// synchronous call's baseline is Qt's blocking call in its functor form: the
// by-name form would add a method lookup ours does not pay.
#include "Basis/System/Event.h"
#include "Basis/System/SingleThreadSynchronizeInvoke.h"
#include "bench/BenchProcess.h"

#include <QObject>
#include <QThread>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

using namespace Zorv::System;

namespace {

void EnsureApplication()
{
    Zorv::Bench::EnsureApplication("ThreadingBench");
}

int Accumulate(int value)
{
    static int total = 0;
    total += value;
    return total;
}

} // namespace

// The work the Qt side runs: the same function as ours.
class QtTarget : public QObject
{
    Q_OBJECT

public:
    int Add(int value) { return Accumulate(value); }

signals:
    void Fired(int value);
};

class QtReceiver : public QObject
{
    Q_OBJECT

public:
    void OnFired(int value) { benchmark::DoNotOptimize(Accumulate(value)); }
};

namespace {

// A Qt worker thread with an event loop and a target living on it.
class QtWorker
{
public:
    QtWorker()
    {
        EnsureApplication();
        thread_.start();
        target_.moveToThread(&thread_);
    }
    ~QtWorker()
    {
        // Nothing may stay queued for the target when the thread stops.
        Drain();
        thread_.quit();
        thread_.wait();
    }
    QtTarget* Target() { return &target_; }
    void Drain()
    {
        QMetaObject::invokeMethod(&target_, [] {}, Qt::BlockingQueuedConnection);
    }

private:
    QThread thread_;
    QtTarget target_;
};

class Subscriber
{
public:
    void OnFired(int value) { benchmark::DoNotOptimize(Accumulate(value)); }
};

void Sync_Velanta(benchmark::State& state)
{
    EnsureApplication();
    SingleThreadSynchronizeInvoke queue("ThreadingBench::Invoker");
    Delegate<int(int)> const add(&Accumulate);
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(queue.InvokeNowOrSync(add, ++i));
}

void Sync_QtBlockingQueued(benchmark::State& state)
{
    QtWorker worker;
    QtTarget* target = worker.Target();
    int i = 0;
    int result = 0;
    for (auto _ : state)
    {
        ++i;
        QMetaObject::invokeMethod(target, [target, i] { return target->Add(i); }, Qt::BlockingQueuedConnection,
                                  &result);
        benchmark::DoNotOptimize(result);
    }
}

// Posts, then waits once for the worker to have run them all.
void Async_Velanta(benchmark::State& state)
{
    EnsureApplication();
    SingleThreadSynchronizeInvoke queue("ThreadingBench::Invoker");
    Delegate<int(int)> const add(&Accumulate);
    int i = 0;
    for (auto _ : state)
        queue.InvokeNowOrAsync(add, ++i);
    queue.InvokeNowOrSync(Delegate<void()>([] {}));
}

void Async_QtQueued(benchmark::State& state)
{
    QtWorker worker;
    QtTarget* target = worker.Target();
    int i = 0;
    for (auto _ : state)
    {
        ++i;
        QMetaObject::invokeMethod(target, [target, i] { target->Add(i); }, Qt::QueuedConnection);
    }
    worker.Drain();
}

void Event_Velanta(benchmark::State& state)
{
    std::vector<Subscriber> subscribers(state.range(0));
    Event<void(int)> event;
    for (Subscriber& subscriber : subscribers)
        event.Add(Delegate<void(int)>(&subscriber, &Subscriber::OnFired));
    int i = 0;
    for (auto _ : state)
        event(++i);
}

void Event_QtSignal(benchmark::State& state)
{
    EnsureApplication();
    QtTarget sender;
    std::vector<std::unique_ptr<QtReceiver>> receivers;
    for (int n = 0; n < state.range(0); ++n)
    {
        receivers.emplace_back(new QtReceiver());
        QObject::connect(&sender, &QtTarget::Fired, receivers.back().get(), &QtReceiver::OnFired);
    }
    int i = 0;
    for (auto _ : state)
        emit sender.Fired(++i);
}

} // namespace

BENCHMARK(Sync_Velanta)->UseRealTime();
BENCHMARK(Sync_QtBlockingQueued)->UseRealTime();
BENCHMARK(Async_Velanta)->UseRealTime();
BENCHMARK(Async_QtQueued)->UseRealTime();
BENCHMARK(Event_Velanta)->Arg(1)->Arg(8);
BENCHMARK(Event_QtSignal)->Arg(1)->Arg(8);

#include "ThreadingBench.moc"
