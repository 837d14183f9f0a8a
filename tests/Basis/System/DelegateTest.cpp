/*
 * Checks a Delegate's list of targets: the order of calls, results, removal by equality, sharing
 * between copies, and how arguments are passed. Event is tested with a subscriber that changes the
 * list during a raise, and BeginInvoke with calls that run on another thread. Targets leave their
 * traces in Recorder's static list, which the fixture clears before each test. That list has no
 * lock, so the threaded tests read it only after EndInvoke or an event handle has shown that the
 * target is done.
 */
#include "Basis/System/Delegate.h"
#include "Basis/System/Event.h"
#include "Basis/System/ThreadName.h"
#include "tests/support/LogCapture.h"

#include <QStringList>
#include <cerrno>
#include <gtest/gtest.h>

using namespace Zorv::System;

namespace {

// Records every call made to it.
class Recorder
{
public:
    explicit Recorder(QString name = QString(), bool answer = true) : name_(name), answer_(answer) {}

    bool Answer()
    {
        calls_ << name_;
        return answer_;
    }
    void Note(QString text) { calls_ << name_ + ":" + text; }

    // Free functions and lambdas write here as well, so one list shows the order across all kinds
    // of target.
    static QStringList& Calls() { return calls_; }

private:
    static QStringList calls_;
    QString name_;
    bool answer_;
};

QStringList Recorder::calls_;

void FreeNote(QString text)
{
    Recorder::Calls() << "free:" + text;
}

class DelegateTest : public testing::Test
{
protected:
    void SetUp() override { Recorder::Calls().clear(); }
};

TEST_F(DelegateTest, ReturnsTheLastTargetsResultAfterCallingEveryTarget)
{
    struct Case
    {
        bool first;
        bool second;
    };
    // The two mixed pairs rule out a combined answer: true then false must give false, and false
    // then true must give true, which neither "and" nor "or" would do.
    for (Case const c : {Case{true, false}, Case{false, true}})
    {
        Recorder::Calls().clear();
        Recorder a("a", c.first);
        Recorder b("b", c.second);
        Delegate<bool()> delegate(&a, &Recorder::Answer);
        delegate.Add(Delegate<bool()>(&b, &Recorder::Answer));
        EXPECT_EQ(delegate(), c.second);
        EXPECT_EQ(Recorder::Calls(), QStringList({"a", "b"}));
    }
}

TEST_F(DelegateTest, EmptyDelegateDoesNothingWithoutResultAndThrowsWithOne)
{
    // With no result to give, an empty delegate can simply do nothing; the bool one below has no
    // value to return and throws.
    Delegate<void(QString)>()("ignored");
    try
    {
        Delegate<bool()>().Invoke();
        FAIL() << "no exception";
    }
    catch (InvalidCallException const& exception)
    {
        EXPECT_EQ(exception.GetMessage(), QString("An empty delegate is called"));
    }
}

TEST_F(DelegateTest, RemoveTakesOutOneEqualTargetPerTarget)
{
    Recorder a("a");
    Recorder other("other");
    // Lambdas cannot be compared, so equality rests on the delegate they came from. The cases add
    // and remove copies of this one, while a second lambda with the same text counts as different.
    Delegate<void(QString)> const functor([](QString text) { Recorder::Calls() << "functor:" + text; });
    struct Case
    {
        char const* name;
        Delegate<void(QString)> added;
        int timesAdded;
        Delegate<void(QString)> removed;
        // Calls recorded after one removal: adding a target twice and removing it once leaves 1.
        int callsLeft;
    };
    Case const cases[] = {
        {"same member twice", Delegate<void(QString)>(&a, &Recorder::Note), 2, Delegate<void(QString)>(&a, &Recorder::Note), 1},
        {"member of another object", Delegate<void(QString)>(&a, &Recorder::Note), 1,
         Delegate<void(QString)>(&other, &Recorder::Note), 1},
        {"free function", Delegate<void(QString)>(&FreeNote), 2, Delegate<void(QString)>(&FreeNote), 1},
        {"the added functor", functor, 1, functor, 0},
        {"an equal-looking functor", functor, 1,
         Delegate<void(QString)>([](QString text) { Recorder::Calls() << "functor:" + text; }), 1},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        Recorder::Calls().clear();
        Delegate<void(QString)> delegate;
        for (int i = 0; i < c.timesAdded; ++i)
            delegate.Add(c.added);
        delegate.Remove(c.removed);
        delegate("x");
        EXPECT_EQ(Recorder::Calls().size(), c.callsLeft);
    }
}

TEST_F(DelegateTest, CopiesShareTargetsUntilOneChanges)
{
    Recorder a("a");
    Delegate<void(QString)> original(&a, &Recorder::Note);
    Delegate<void(QString)> copy = original;
    copy.Add(Delegate<void(QString)>(&FreeNote));
    original("1");
    copy("2");
    EXPECT_EQ(Recorder::Calls(), QStringList({"a:1", "a:2", "free:2"}));
    // The argument is the very delegate being changed, so removal must cope with its list of
    // targets shrinking while it serves as the list to remove. The original keeps its own target.
    copy.Remove(copy);
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_FALSE(original.IsEmpty());
}

TEST_F(DelegateTest, ReferenceArgumentsReachEveryTargetAndValuesAreCopiedPerTarget)
{
    // The first target changes its own copy of the text, so the second still gets "text" and not
    // "text!". The bool is a reference and carries the change over, hence "seen".
    Delegate<void(QString, bool&)> delegate([](QString text, bool& handled) {
        text += "!";
        handled = true;
    });
    delegate.Add(Delegate<void(QString, bool&)>([](QString text, bool& handled) {
        Recorder::Calls() << text + (handled ? " seen" : " unseen");
    }));
    bool handled = false;
    delegate("text", handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(Recorder::Calls(), QStringList({"text seen"}));
}

TEST_F(DelegateTest, WrapsADelegateOfACompatibleSignature)
{
    Delegate<void(QString const&, QString const&)> inner(
        [](QString const& a, QString const& b) { Recorder::Calls() << a + b; });
    // The inner delegate becomes a single target of the outer one; its const references bind to
    // the outer call's values.
    Delegate<void(QString, QString)> outer(inner);
    outer("a", "b");
    EXPECT_EQ(Recorder::Calls(), QStringList({"ab"}));
}

TEST_F(DelegateTest, EventSubscriberRemovingItselfMidRaiseLetsTheRestRun)
{
    Event<void(int)> event;
    Delegate<void(int)> second([](int value) { Recorder::Calls() << "second" + QString::number(value); });
    // Declared before it is assigned so that the lambda can capture it by reference and later
    // remove the finished delegate.
    Delegate<void(int)> self;
    self = Delegate<void(int)>([&event, &self, &second](int value) {
        Recorder::Calls() << "self" + QString::number(value);
        event.Remove(self);
        // Added during the raise: counts from the next one.
        event.Add(second);
    });
    Delegate<void(int)> third([](int value) { Recorder::Calls() << "third" + QString::number(value); });
    event.Add(self);
    event.Add(third);
    event(1);
    event(2);
    // A raise works on the subscribers present at its start. The first one therefore still reaches
    // third after self has gone, and second, added meanwhile, runs from the second raise on,
    // behind third.
    EXPECT_EQ(Recorder::Calls(), QStringList({"self1", "third1", "third2", "second2"}));
    event.Remove(third);
    event.Remove(second);
    EXPECT_TRUE(event.IsEmpty());
}

TEST_F(DelegateTest, EndInvokeWaitsElsewhereAndReturnsAtOnceOnTheBegunThread)
{
    EventHandle resultReady = EventHandle::CreateAutoResetEvent();
    EventHandle innerReturned = EventHandle::CreateAutoResetEvent();
    QSharedPointer<AsyncResult<void>> result;
    Delegate<void()> target([&] {
        // The result is assigned only once BeginInvoke has returned, which may be after the target
        // starts. Without this wait the next line could use a null pointer.
        resultReady.WaitOne();
        result->EndInvoke(); // would wait for itself
        innerReturned.Set();
        Recorder::Calls() << "done";
    });
    result = target.BeginInvoke();
    resultReady.Set();
    // Waits for the target to end, so the locals it captured by reference are still alive while it
    // runs.
    result->EndInvoke();
    // A timeout of 0 only polls: the inner EndInvoke must already have returned by now.
    EXPECT_TRUE(innerReturned.WaitOne(0));
    EXPECT_EQ(Recorder::Calls(), QStringList({"done"}));
    resultReady.Dispose();
    innerReturned.Dispose();
}

TEST_F(DelegateTest, BegunCallWithArgumentsMayOutliveItsDroppedResult)
{
    EventHandle done = EventHandle::CreateAutoResetEvent();
    Delegate<void(QString, int)> target([&done](QString text, int number) {
        Recorder::Calls() << text + QString::number(number);
        done.Set();
    });
    // Drops the caller's hold on the result while the call may still be running; the begun call
    // has to keep its arguments and its own state alive.
    target.BeginInvoke("n", 8).clear();
    ASSERT_TRUE(done.WaitOne(10000));
    EXPECT_EQ(Recorder::Calls(), QStringList({"n8"}));
    done.Dispose();
}

// Has the signature of pthread_create and answers with the error it gives when no thread can be
// made.
int RefuseThread(pthread_t*, pthread_attr_t const*, void* (*)(void*), void*)
{
    return EAGAIN;
}

TEST_F(DelegateTest, BeginInvokeWithoutAThreadReturnsACompletedResultAndLogs)
{
    Zorv::Testing::LogCapture log;
    DetachedThread::SetCreateFunction(&RefuseThread);
    auto result = Delegate<void()>([] { Recorder::Calls() << "ran"; }).BeginInvoke();
    // Restored before the wait, so that later tests can start threads again.
    DetachedThread::SetCreateFunction(nullptr);
    // Must return although the target never ran; a result left incomplete would block here for
    // good.
    result->EndInvoke();
    EXPECT_TRUE(Recorder::Calls().isEmpty());
    EXPECT_TRUE(log.ReadAll().contains("ERROR Cannot start a thread"));
}

TEST_F(DelegateTest, BegunTargetThatThrowsIsLoggedAndCompletes)
{
    Zorv::Testing::LogCapture log;
    auto result = Delegate<void()>([] {
                      // Set on the worker itself, since the log line names the thread the
                      // exception escaped from.
                      Zorv::System::ThreadName::SetCurrent("Worker::Routine()");
                      throw InvalidCallException("broken target");
                  }).BeginInvoke();
    // The exception stays on the worker and the result still completes. Waiting first also ensures
    // that the log line is written before it is read.
    result->EndInvoke();
    EXPECT_TRUE(log.ReadAll().contains("ERROR Exception escaped a call run on thread \"Worker::Routine()\": broken target"))
        << log.ReadAll().toStdString();
}

} // namespace
