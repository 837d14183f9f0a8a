/*
 * Exercises the scripting host from both sides: the globals scripts find, and the calls a program
 * makes to run scripts, load files, exchange messages and convert JSON. Messages are delivered
 * inside postMessage, while timers need the event loop, so timer tests wait for a "done" message
 * or poll the engine. Results are read back from script globals in the same engine. Tests of
 * refusals and errors also read the captured log, which has to be set up before the script runs.
 */
#include "Basis/Scripting/Private/JsEvent.h"
#include "Basis/Scripting/Private/JsStorage.h"
#include "tests/support/ScriptingHostFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPki.h"
#include "tests/support/TestRoot.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace Zorv {
namespace Testing {

using Scripting::ScriptingHost;

using ScriptingHostTest = ScriptingHostFixture;

TEST_F(ScriptingHostTest, WindowOffersTheBrowserGlobals)
{
    // XMLHttpRequest works with and without `new`. Before any setLocation the location is the
    // current directory as a file URL. The temporary bytes behind that last expectation live until
    // ExpectCases returns.
    ExpectCases({
        {"window === self && window === top && window.window === window", "true"},
        {"parent === null", "true"},
        {"frames.length", "0"},
        {"navigator.userAgent + ' ' + navigator.userLanguage", "QJZ en_US"},
        {"Node.ELEMENT_NODE + ',' + Node.NOTATION_NODE", "1,12"},
        {"DOMException.INDEX_SIZE_ERR + ',' + DOMException.TYPE_MISMATCH_ERR", "1,17"},
        {"Event.CAPTURING_PHASE + ',' + Event.AT_TARGET + ',' + Event.BUBBLING_PHASE", "1,2,3"},
        {"XMLHttpRequest.UNSENT + ',' + XMLHttpRequest.DONE", "0,4"},
        {"new XMLHttpRequest().readyState + ',' + XMLHttpRequest().readyState", "0,0"},
        {"typeof Math.max + typeof parseInt + typeof JSON.stringify", "functionfunctionfunction"},
        {"document.readyState + ' ' + (document.location === location)", "complete true"},
        {"document.documentElement.tagName + document.head.tagName + document.body.tagName", "htmlheadbody"},
        {"String(window.location) === location.href", "true"},
        {"location.href", QUrl::fromLocalFile(QDir::currentPath()).toString().toUtf8().constData()},
    });
}

TEST_F(ScriptingHostTest, ProgramsRegisterObjectsAndEnumerations)
{
    // Lives on the stack and is destroyed before host_, so no script may touch it once this test's
    // body has ended.
    QObject plugin;
    plugin.setObjectName("units");
    host_.registerObject("plugin", &plugin);
    EXPECT_EQ(Text("plugin.objectName"), "units");

    using Phase = Scripting::Private::JsEvent::EVENT_PHASE;
    // Registration covers both directions: the enumerator becomes the number 2 in scripts, and the
    // number 3 casts back to the enumerator.
    host_.registerEnum<Phase>();
    EXPECT_EQ(host_.getEngine()->toScriptValue(Scripting::Private::JsEvent::AT_TARGET).toInt32(), 2);
    EXPECT_EQ(qscriptvalue_cast<Phase>(host_.getEngine()->evaluate("3")), Scripting::Private::JsEvent::BUBBLING_PHASE);
}

TEST_F(ScriptingHostTest, ScriptsCannotDeleteWhatTheHostOwns)
{
    // Three objects are tried directly and the event object inside its listener. postMessage calls
    // that listener before it returns, so `caught` has its four entries when execute ends.
    ASSERT_TRUE(host_.execute("var caught = [];"
                              "[window, sessionStorage, console].forEach(function(owned) {"
                              "  try { owned.deleteLater(); } catch (e) { caught.push(e.name); } });"
                              "addEventListener('message', function(e) {"
                              "  try { e.deleteLater(); } catch (x) { caught.push(x.name); } }, false);"
                              "postMessage('m');"));
    // deleteLater works through a posted event, so a deletion that had been accepted would stay
    // hidden until now. Forcing such events makes the lines below run against what is really left.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Text("caught.join()"), "TypeError,TypeError,TypeError,TypeError");
    EXPECT_TRUE(host_.execute("sessionStorage.setItem('still', 'here'); console.log('alive');"));
}

TEST_F(ScriptingHostTest, ExecuteReportsUncaughtErrorsToTheLog)
{
    LogCapture log;
    // An empty script is a success, not an error.
    EXPECT_TRUE(host_.execute(QString()));
    EXPECT_TRUE(host_.execute("var declared = 5"));
    EXPECT_EQ(Text("declared"), "5");
    EXPECT_FALSE(host_.execute("var = ;"));
    EXPECT_FALSE(host_.execute("throw new Error('broken')", "page.js", 1));
    // execute clears the exception after logging it. One left behind would look like a failure of
    // the next evaluation.
    EXPECT_FALSE(host_.getEngine()->hasUncaughtException());
    QString const text = log.ReadAll();
    EXPECT_TRUE(text.contains(QRegExp("ERROR SCRIPTING: SyntaxError"))) << text.toStdString();
    EXPECT_TRUE(text.contains("ERROR SCRIPTING: Error: broken")) << text.toStdString();
}

TEST_F(ScriptingHostTest, LocationTakesTheUrlParts)
{
    host_.setLocation(QUrl("http://user:pw@example.org:8080/a/b.html?x=1#frag"));
    // These differ from a browser's: host includes the user info, protocol has no colon, and
    // search and hash are empty although the URL has both. The string form still gives the whole
    // URL.
    ExpectCases({
        {"location.host", "user:pw@example.org:8080"},
        {"location.hostname", "example.org"},
        {"location.port", "8080"},
        {"location.path", "/a/b.html"},
        {"location.protocol", "http"},
        {"location.search + '|' + location.hash", "|"},
        {"'' + window.location", "http://user:pw@example.org:8080/a/b.html?x=1#frag"},
    });
    host_.setLocation(QUrl("http://example.org/"));
    // A URL without a port gives an empty string, not the scheme's default.
    EXPECT_EQ(Text("location.port"), "");
}

TEST_F(ScriptingHostTest, LoadRunsTrustedLocalFilesBesideTheLocation)
{
    QTemporaryDir root;
    QString const folder = root.path();
    ASSERT_TRUE(WriteTestFile(folder + "/page.html", "<html/>"));
    // Throws only after its function and variable exist, so the test can tell what a failing file
    // leaves behind from what it returns.
    ASSERT_TRUE(WriteTestFile(folder + "/helper.js", "function helper() { return 'helped'; }\n"
                                                     "var seenHref = location.href;\nthrow new Error('late');"));
    ASSERT_TRUE(WriteTestFile(folder + "/main.js", "load('helper.js'); var fromMain = helper();"));
    QUrl const page = QUrl::fromLocalFile(folder + "/page.html");
    host_.setLocation(page);

    // main.js succeeds although the helper it loads throws: the nested load reports the error by
    // itself, and the next statement can still call helper().
    EXPECT_TRUE(host_.load("main.js"));
    EXPECT_EQ(Text("fromMain"), "helped");
    // While a file runs, location is that file's URL. It returns to the page afterwards, even when
    // the file ended with an exception.
    EXPECT_EQ(Text("seenHref"), QUrl::fromLocalFile(folder + "/helper.js").toString().toStdString());
    EXPECT_EQ(Text("location.href"), page.toString().toStdString());

    // Loaded directly, the same file gives false because of its exception, and the location must
    // again be restored.
    EXPECT_FALSE(host_.load(QUrl::fromLocalFile(folder + "/helper.js").toString()));
    EXPECT_EQ(Text("location.href"), page.toString().toStdString());
    EXPECT_FALSE(host_.load("missing.js"));
}

TEST_F(ScriptingHostTest, LoadRefusesEverythingButLocalFiles)
{
    LogCapture log;
    // Each URL has another scheme, and none may be fetched or run. The data URL would define x,
    // which the check after the loop looks for.
    for (char const* url : {"http://127.0.0.1:1/entry.js", "qrc:/entry.js", "data:text/javascript,var x = 1;",
                            "ftp://127.0.0.1/entry.js"})
    {
        EXPECT_FALSE(host_.load(url)) << url;
        EXPECT_TRUE(log.ReadAll().contains(QString("not a local file: ") + url)) << url;
    }
    EXPECT_EQ(Text("typeof x"), "undefined");
}

TEST_F(ScriptingHostTest, LoadRunsOnlySignedFilesWhileSecurityIsOn)
{
    TestRoot root;
    TestPki pki(root.GetPath() + "/pki");
    // Builds a chain of root, customer and signer. Each issuer must exist before the certificate
    // it issues.
    QSslCertificate const trustedRoot = pki.CreateRoot("root");
    QSslCertificate const customer = pki.CreateIssued("customer", "root", Zorv::Testing::CertificateUse::Authority);
    pki.CreateIssued("signer", "customer", Zorv::Testing::CertificateUse::Signer);
    QString const plugin = root.GetPath() + "/Plugin";
    // Written before SignDirectory so that the signature can cover it. stray.js goes outside the
    // signed folder and has nothing to vouch for it.
    ASSERT_TRUE(WriteTestFile(plugin + "/entry.js", "var signedRan = true;"));
    ASSERT_TRUE(pki.SignDirectory("signer", plugin));
    ASSERT_TRUE(WriteTestFile(root.GetPath() + "/stray.js", "var strayRan = true;"));
    Security::SecureFileSystemConfiguration& files = security_.GetFileSystemConfiguration();
    files.SetCustomerCertificate(customer);
    files.AddTrustedCertificates({trustedRoot, customer});
    files.RegisterVerifiableDirectory(plugin);
    // Switched on last, when certificates and the verifiable directory are in place; the loads
    // below are then checked against them.
    security_.SetSecurityEnabled(true);

    LogCapture log;
    EXPECT_TRUE(host_.load(QUrl::fromLocalFile(plugin + "/entry.js").toString()));
    EXPECT_FALSE(host_.load(QUrl::fromLocalFile(root.GetPath() + "/stray.js").toString()));
    // A declared true reads as "boolean", while "undefined" shows that no line of stray.js ran.
    EXPECT_EQ(Text("typeof signedRan + ' ' + typeof strayRan"), "boolean undefined");
    EXPECT_TRUE(log.ReadAll().contains("stray.js. File is not trusted")) << log.ReadAll().toStdString();
}

TEST_F(ScriptingHostTest, WithoutAnyNetworkAccessManagerRequestsEndAtOnce)
{
    LogCapture log;
    // A separate host, used without registering a network manager for it.
    ScriptingHost bare;
    QScriptValue const states = bare.getEngine()->evaluate(
        "var xhr = new XMLHttpRequest(); var states = [];"
        "xhr.onreadystatechange = function() { states.push(xhr.readyState); };"
        "xhr.open('GET', 'http://127.0.0.1:1/', true); xhr.send(''); states.join() + ' ' + xhr.status");
    // send() goes from state 1 to 4 inside evaluate, with no event loop running, and the missing
    // manager ends like any other network failure, with status 0.
    EXPECT_EQ(states.toString(), "1,4 0");
    EXPECT_TRUE(log.ReadAll().contains("Cannot find interface with name QNetworkAccessManager"))
        << log.ReadAll().toStdString();
}

TEST_F(ScriptingHostTest, TimersRunAfterSynchronousMessages)
{
    // A number is neither a function nor source text, so no timer is started and -1 comes back in
    // place of an id.
    EXPECT_EQ(host_.setTimeout(QScriptValue(5), 0), -1);
    // Delays of 0 still wait for the event loop, so the message listener and the 'after post' line
    // come first. The interval stops itself on its third tick and records that before posting
    // 'done', which puts message:done last.
    ASSERT_TRUE(host_.execute("var order = [];"
                              "window.addEventListener('message', function(e) { order.push('message:' + e.data); }, false);"
                              "setTimeout('order.push(\"string timeout\")', 0);"
                              "var ticks = 0;"
                              "var interval = setInterval(function() {"
                              "  if (++ticks == 3) { clearInterval(interval); order.push('interval'); postMessage('done'); }"
                              "}, 1);"
                              "postMessage('sync'); order.push('after post');"));
    ASSERT_TRUE(RunUntilMessage("done"));
    EXPECT_EQ(Text("order.join()"), "message:sync,after post,string timeout,interval,message:done");
    EXPECT_EQ(Text("ticks"), "3");
}

TEST_F(ScriptingHostTest, ClearTimeoutStopsAnIntervalAndItsIdServesTheNextTimer)
{
    // clearTimeout is used on an interval id on purpose. The 1 ms interval would fire before the 5
    // ms timer if it were still alive, so zero runs by the time of "done" show that it was
    // stopped.
    ASSERT_TRUE(host_.execute("var runs = 0; var id = setInterval(function() { ++runs; }, 1); clearTimeout(id);"
                              "var next = setTimeout(function() { postMessage('done'); }, 5);"));
    ASSERT_TRUE(RunUntilMessage("done"));
    EXPECT_EQ(Text("runs"), "0");
}

TEST_F(ScriptingHostTest, ThrowingTimeoutIsReportedOnceAndStaysPending)
{
    LogCapture log;
    ASSERT_TRUE(host_.execute("setTimeout(function() { throw new Error('from timer'); }, 0);"));
    QElapsedTimer clock;
    clock.start();
    // The exception is the signal to wait for, as this script posts no message. The clock limits
    // the wait to 10 seconds, so a timer that never fires fails the check below instead of hanging
    // the run.
    while (!host_.getEngine()->hasUncaughtException() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    // Unlike execute, a timer leaves its exception in the engine after logging it.
    EXPECT_TRUE(host_.getEngine()->hasUncaughtException());
    EXPECT_EQ(log.ReadAll().count("ERROR SCRIPTING: Error: from timer"), 1);
}

TEST_F(ScriptingHostTest, PostedMessagesReachListenersAndHandlers)
{
    QStringList common;
    QList<QPair<QString, QVariant>> specific;
    // The common handler takes every message as raw text. The specific one is called for its id
    // with the "data" part already converted to a QVariant.
    host_.registerCommonMessageEventHandler([&](QString const& message) { common << message; });
    host_.registerSpecificMessageEventHandler(
        "t", [&](QString const& type, QVariant const& data) { specific.append(qMakePair(type, data)); });
    ASSERT_TRUE(host_.execute("var seen = [];"
                              "onmessage = function(e) { seen.push(e.data + '@' + e.origin + (e.source === window)); };"));

    host_.postMessage("plain text");
    host_.postMessage(R"({"id":"t","data":{"a":1}})");
    host_.postMessage(R"({"id":"t"})");
    host_.postMessage(R"({"id":"other","data":2})");

    // All four messages reach the common handler, but one reaches the specific one: the third has
    // the id "t" without data, and the fourth has an id with no handler.
    EXPECT_EQ(common.size(), 4);
    EXPECT_EQ(common.value(0), "plain text");
    ASSERT_EQ(specific.size(), 1);
    EXPECT_EQ(specific.at(0).first, "t");
    EXPECT_EQ(specific.at(0).second.toMap().value("a").toInt(), 1);
    // The script handler sees the same text, with a fixed file origin and the window itself as
    // source.
    EXPECT_EQ(Text("seen[0]"), "plain text@file://localhosttrue");
}

TEST_F(ScriptingHostTest, NestedPostReplacesTheSharedEventData)
{
    // The nested message calls this listener again, and the test for 'outer' keeps it from posting
    // without end.
    ASSERT_TRUE(host_.execute("var after;"
                              "addEventListener('message', function(e) {"
                              "  if (e.data == 'outer') { postMessage('inner'); after = e.data; } }, false);"));
    host_.postMessage("outer");
    // Both deliveries use one event object, so the outer listener finds the inner data after its
    // own post. A script that needs its data later must copy it before posting.
    EXPECT_EQ(Text("after"), "inner");
}

TEST_F(ScriptingHostTest, JsonRoundTrips)
{
    bool ok = false;
    QVariantMap const parsed = host_.parseJson(R"({"a":[1,"two",null],"b":{"c":true}})", &ok).toMap();
    EXPECT_TRUE(ok);
    EXPECT_EQ(parsed.value("a").toList().value(1).toString(), "two");
    EXPECT_TRUE(parsed.value("b").toMap().value("c").toBool());

    // Bad input is reported through ok alone; the parser's exception must not stay in the engine.
    host_.parseJson("{not json", &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(host_.getEngine()->hasUncaughtException());

    QVariantMap map;
    map.insert("list", QVariantList{1, "x"});
    map.insert("flag", false);
    // "flag" comes out first although it was inserted second, because QVariantMap keeps its keys
    // sorted.
    EXPECT_EQ(host_.stringifyJson(map, &ok), R"({"flag":false,"list":[1,"x"]})");
    EXPECT_TRUE(ok);
    // An invalid QVariant is written as the JSON literal null and counts as success.
    EXPECT_EQ(host_.stringifyJson(QVariant(), &ok), "null");
    EXPECT_EQ(Text("JSON.stringify(JSON.parse('{\"k\":[1,2]}'))"), R"({"k":[1,2]})");
}

} // namespace Testing
} // namespace Zorv
