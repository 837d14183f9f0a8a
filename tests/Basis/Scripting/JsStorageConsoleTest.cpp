/*
 * Checks sessionStorage, localStorage and console as scripts see them, and the session storage and
 * log as the host program sees them. Scripts run in host_ and leave their findings in global
 * variables, which Text and ExpectCases evaluate afterwards. State stays in the host between those
 * calls, so later expressions depend on earlier scripts.
 */
#include "Basis/Scripting/Private/JsStorage.h"
#include "tests/support/ScriptingHostFixture.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/LogCapture.h"

namespace Zorv {
namespace Testing {

using JsStorageConsoleTest = ScriptingHostFixture;

TEST_F(JsStorageConsoleTest, StorageKeepsInsertionOrderAndTextValues)
{
    for (char const* storage : {"sessionStorage", "localStorage"})
    {
        // Setting 'a' again keeps its place: after a, b, c the new value 2.5 still comes first,
        // and with 'b' removed the keys are a, c. Removing an absent key must not throw, or
        // execute would fail.
        ASSERT_TRUE(host_.execute(QString("var s = %1; s.setItem('a', 1); s.setItem('b', null); s.setItem('c', 'x');"
                                          "s.setItem('a', 2.5); s.removeItem('b'); s.removeItem('absent');")
                                      .arg(storage)));
        ExpectCases({
            {"s.length + ' ' + s.key(0) + ' ' + s.key(1)", "2 a c"},
            {"typeof s.getItem('a') + ' ' + s.getItem('a') + ' ' + s.getItem('c')", "string 2.5 x"},
            {"s.getItem('b') === null && s.key(-1) === null && s.key(2) === null", "true"},
            {"s.clear(); s.length", "0"},
        });
    }
}

TEST_F(JsStorageConsoleTest, SessionStorageChangesRaiseStorageEventsBeforeReturning)
{
    // Each entry is key/old/new/length, with null joined as an empty part.
    ASSERT_TRUE(host_.execute(
        "var events = [];"
        "addEventListener('storage', function(e) {"
        "  events.push([e.key, e.oldValue, e.newValue, sessionStorage.length].join('/')); }, false);"
        "sessionStorage.setItem('a', 'one'); events.push('returned');"
        "sessionStorage.setItem('a', 'one'); sessionStorage.setItem('a', 'two'); sessionStorage.setItem('b', 'x');"
        "sessionStorage.setItem('c', 'y'); sessionStorage.removeItem('b'); sessionStorage.clear();"
        "localStorage.setItem('quiet', 1);"));
    // Setting 'a' to 'one' again raises nothing. clear() announces c before a, and both listeners
    // still see length 2. The localStorage write adds no entry.
    EXPECT_EQ(Text("events.join(' ')"), "a//one/1 returned a/one/two/1 b//x/2 c//y/3 b/x//2 c/y//2 a/two//2");
}

TEST_F(JsStorageConsoleTest, ProgramsSeeTheSessionStorageAsAMap)
{
    Scripting::Private::JsStorage* storage = host_.getSessionStorage();
    storage->setItem("b", QScriptValue("2"));
    ASSERT_TRUE(host_.execute("sessionStorage.setItem('a', 1);"));
    QVariantMap const map = storage->toVariantMap();
    // QVariantMap sorts by key, so 'a' leads although 'b' was stored first.
    EXPECT_EQ(map.keys(), (QStringList{"a", "b"}));
    EXPECT_EQ(map.value("a").toString(), "1");
    // An invalid script value takes 'a' away: the length falls from 2 to 1.
    storage->setItem("a", QScriptValue());
    EXPECT_EQ(storage->length(), 1);

    Scripting::ScriptingHost other;
    EXPECT_EQ(other.getSessionStorage()->length(), 0);
    EXPECT_TRUE(other.getEngine()->evaluate("localStorage.length").toInt32() == 0);
}

TEST_F(JsStorageConsoleTest, ConsoleWritesScriptLinesToTheLog)
{
    LogCapture log;
    // console.error also raises an assertion report, which this object collects for the checks
    // below.
    AssertRecorder asserts;
    ASSERT_TRUE(host_.execute("console.log('plain'); console.info('info'); console.debug('debug');"
                              "console.warn('careful');"
                              "function failing() { console.error('broken ' + 42); }\nfailing();",
                              "page.js", 1));
    QString const text = log.ReadAll();
    for (char const* line : {"      SCRIPTING: plain", "      SCRIPTING: info", "      SCRIPTING: debug",
                             " WARN  SCRIPTING: careful", " ERROR SCRIPTING: broken 42",
                             "      SCRIPTING:         failing() at page.js:1"})
        EXPECT_TRUE(text.contains(line)) << line << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("<global>() at -1"));
    ASSERT_EQ(asserts.GetReports().size(), 1);
    EXPECT_TRUE(asserts.GetReports().at(0).contains("SCRIPTING: broken 42"));
}

TEST_F(JsStorageConsoleTest, UncaughtExceptionCarriesItsBacktraceOnce)
{
    LogCapture log;
    EXPECT_FALSE(host_.execute("function inner() { throw new TypeError('bad'); }\ninner();", "page.js", 1));
    QString const text = log.ReadAll();
    EXPECT_EQ(text.count("ERROR SCRIPTING: TypeError: bad"), 1) << text.toStdString();
    EXPECT_EQ(text.count("ERROR SCRIPTING:         inner() at page.js:1"), 1) << text.toStdString();
}

} // namespace Testing
} // namespace Zorv
