#include "tests/support/ScriptingHostFixture.h"
#include "tests/support/LogCapture.h"

#include "Basis/Scripting/Private/JsEventTarget.h"

namespace Zorv {
namespace Testing {

using JsEventTest = ScriptingHostFixture;

namespace {

// Records calls into `calls` and dispatches "ping" events on the window.
char const* const EventPrelude = "var calls = [];"
                            "function recorder(name) { return function(e) { calls.push(name); }; }"
                            "function ping() { var e = document.createEvent('Event'); e.initEvent('ping', true, true);"
                            "  window.dispatchEvent(e); var seen = calls.join(); calls = []; return seen; }"
                            "var a = recorder('a'), b = recorder('b'), f = recorder('f'), g = recorder('g');";

} // namespace

TEST_F(JsEventTest, ListenersRunNewestFirstAndCaptureChangesNothing)
{
    ASSERT_TRUE(host_.execute(EventPrelude));
    ExpectCases({
        {"addEventListener('ping', a, true); addEventListener('ping', b, false); ping()", "b,a"},
        {"addEventListener('ping', a, false); ping()", "a,b,a"},
        {"removeEventListener('ping', a, true); ping()", "b,a"},
        {"document.addEventListener('ping', f, true); ping()", "f,b,a"},
        {"document.removeEventListener('ping', f, false); ping()", "b,a"},
        {"addEventListener('Ping', g, false); ping()", "b,a"},
    });
}

TEST_F(JsEventTest, DeliveryHappensAtTheTargetOnlyWhateverTheFlags)
{
    ASSERT_TRUE(host_.execute(EventPrelude));
    ASSERT_TRUE(host_.execute("var seen;"
                              "addEventListener('ping', function(e) {"
                              "  e.stopPropagation(); e.preventDefault();"
                              "  seen = [this === arguments.callee, e.target === window, e.currentTarget === window,"
                              "          e.eventPhase, e.bubbles, e.cancelable].join(); }, false);"
                              "addEventListener('ping', a, false);"
                              "var event = document.createEvent('Event'); event.initEvent('ping', true, true);"
                              "var stamp = event.timeStamp.getTime();"
                              "dispatchEvent(event);"));
    ExpectCases({
        {"calls.join() + '|' + seen", "a|true,true,true,2,true,true"},
        {"dispatchEvent(event); event.timeStamp.getTime() == stamp", "true"},
        {"event.timeStamp instanceof Date", "true"},
    });
}

TEST_F(JsEventTest, DirectHandlerStandsBehindTheListeners)
{
    ASSERT_TRUE(host_.execute(EventPrelude));
    ExpectCases({
        {"onping = f; addEventListener('ping', g, false); ping()", "g"},
        {"removeEventListener('ping', g, false); onping === f", "true"},
        {"ping()", "f"},
        {"removeEventListener('ping', f, false); onping === null", "true"},
        {"ping()", ""},
        {"addEventListener('ping', a, false); onping = g; ping()", "g"},
    });
}

TEST_F(JsEventTest, ChangesDuringADispatchAndThrowingListeners)
{
    ASSERT_TRUE(host_.execute(EventPrelude));
    ExpectCases({
        {"var late = recorder('late'); var adder = function() { calls.push('adder'); addEventListener('ping', late, false); };"
         "addEventListener('ping', a, false); addEventListener('ping', adder, false); ping()",
         "adder,a"},
        {"removeEventListener('ping', late, false); removeEventListener('ping', adder, false);"
         "var remover = function() { calls.push('remover'); removeEventListener('ping', a, false); };"
         "addEventListener('ping', b, false); addEventListener('ping', remover, false); ping()",
         "remover,b"},
        {"removeEventListener('ping', remover, false);"
         "var self = function() { calls.push('self'); removeEventListener('ping', self, false); };"
         "addEventListener('ping', a, false); addEventListener('ping', self, false); ping()",
         "self,a,b"},
        {"addEventListener('ping', function() { throw new Error('listener'); }, false);"
         "try { ping(); 'no error' } catch (e) { calls.join() + ':' + e.message }",
         "a,b:listener"},
    });
}

TEST_F(JsEventTest, EventsThatCannotBeDeliveredAreIgnored)
{
    LogCapture log;
    ASSERT_TRUE(host_.execute(EventPrelude));
    ExpectCases({
        {"addEventListener('ping', a, false); var blank = document.createEvent('Event'); dispatchEvent(blank);"
         "calls.length + ' ' + typeof blank.target",
         "0 undefined"},
        {"dispatchEvent({type: 'ping'}); calls.length", "0"},
        {"onping = {}; ping()", ""},
    });
    EXPECT_FALSE(log.ReadAll().contains("ERROR"));
}

TEST_F(JsEventTest, CallsFromProgramsAreRefusedWithALogLine)
{
    LogCapture log;
    host_.addEventListener("ping", QScriptValue(), false);
    host_.dispatchEvent(QScriptValue());
    QString const text = log.ReadAll();
    EXPECT_TRUE(text.contains("ScriptingHost: Method addEventListener() is called outside of scripting context"));
    EXPECT_TRUE(text.contains("ScriptingHost: Method dispatchEvent() is called outside of scripting context"));
}

} // namespace Testing
} // namespace Zorv
