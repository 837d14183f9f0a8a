/*
 * Drives the script-side XMLHttpRequest against a local HTTP server whose answers come from a
 * table of routes. SetUp loads a script helper and fills the table; a test then runs one request
 * at a time, spins the event loop until the script posts "done", and reads the global `result`.
 * That variable is replaced when a request ends, so checks must come before the next Run. Other
 * checks look at what the server received or at the captured log.
 */
#include "Basis/Scripting/Private/JsXMLHttpRequest.h"
#include "Basis/Security/BoundedCookieJar.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScriptingHostFixture.h"
#include "tests/support/ScriptedHttpServer.h"

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

namespace Zorv {
namespace Testing {

namespace {

using Reply = ScriptedHttpServer::Reply;

Reply Redirect(QByteArray const& location, QByteArray const& body = QByteArray(),
               QList<QByteArray> const& headers = {})
{
    // Location goes first and the caller's headers follow, so a redirect can also carry a media
    // type of its own.
    return Reply::Make(302, body, QList<QByteArray>{"Location: " + location} + headers);
}

// A loopback port on which nothing listens.
quint16 RefusingPort()
{
    // Port 0 lets the system choose a free port. The probe stops listening when it is destroyed on
    // return, which leaves the number with no listener behind it.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// request(method, url, body, headers, onState) sends one request; when it is
// DONE, `result` holds what the script saw and "done" is posted.
char const* const Prelude =
    "var result;"
    "function request(method, url, body, headers, onState) {"
    "  var xhr = new XMLHttpRequest(); var states = [];"
    "  xhr.onreadystatechange = function() {"
    "    states.push(xhr.readyState);"
    "    if (onState) onState(xhr);"
    "    if (xhr.readyState == 4) {"
    "      result = { states: states.join(), status: xhr.status, statusText: xhr.statusText,"
    "                 text: xhr.responseText, xhr: xhr };"
    "      postMessage('done');"
    "    }"
    "  };"
    "  xhr.open(method, url, true);"
    "  for (var name in headers) xhr.setRequestHeader(name, headers[name]);"
    "  xhr.send(body);"
    "  return xhr;"
    "}";

} // namespace

// Adds the server and its routes to the scripting fixture. A test calls Run, usually with a script
// from Get, and then inspects `result` or LastRequest.
class JsXMLHttpRequestTest : public ScriptingHostFixture
{
protected:
    // The handler captures this and reads routes_, so it must not be called once the fixture is
    // gone; server_ being a member ties the two lifetimes together.
    JsXMLHttpRequestTest() : server_([this](ScriptedHttpServer::Request const& request) { return Route(request); }) {}

    void SetUp() override
    {
        // Every script built by Get calls request(), so the prelude has to run before any test
        // body.
        ASSERT_TRUE(host_.execute(Prelude));
        routes_.insert("/data", Reply::Make(200, "hello", {"Content-Type: text/plain", "Set-Cookie: a=b", "X-Custom: v"}));
        routes_.insert("/empty", Reply::Make(200));
        routes_.insert("/feed",
                       Reply::Make(200, "<feed><entry/></feed>", {"Content-Type: application/atom+xml; charset=utf-8"}));
        routes_.insert("/page", Reply::Make(200, "<p>page</p>", {"Content-Type: text/html"}));
        // The body is 3 + 10000 * 3 + 10000 * 4 + 4 = 70007 bytes, well below the size cap, so
        // that nesting alone decides the outcome.
        routes_.insert("/deep", Reply::Make(200, "<a>" + QByteArray("<b>").repeated(10000) + QByteArray("</b>").repeated(10000) + "</a>",
                                            {"Content-Type: text/xml"}));
        // The next two routes sit on either side of the limit: cap bytes must pass, cap + 1 must
        // not.
        int const cap = Scripting::Private::JsXMLHttpRequest::MaxResponseBytes;
        routes_.insert("/at-cap", Reply::Make(200, QByteArray(cap, 'x'), {"Content-Type: text/plain"}));
        routes_.insert("/past-cap", Reply::Make(200, QByteArray(cap + 1, 'x'), {"Content-Type: text/plain"}));
        // 8 MiB deflated to some KB, sent though the request asks for none.
        routes_.insert("/deflated", Reply::Make(200, qCompress(QByteArray(8 * cap, 'x')).mid(4),
                                                {"Content-Type: text/plain", "Content-Encoding: deflate"}));
        // Each empty element counts twice: once itself, once for a text node that could follow it.
        int const nodes = Scripting::Private::JsXMLHttpRequest::MaxResponseXmlNodes;
        // With a bound of 65536 this makes 32768 empty elements, which count as 65536 by
        // themselves; the root element then takes the total past the bound.
        routes_.insert("/many-nodes", Reply::Make(200, "<a>" + QByteArray("<b/>").repeated(nodes / 2) + "</a>",
                                                  {"Content-Type: text/xml"}));
        // The same elements with no '<' byte: UTF-7 spells it "+ADw-".
        routes_.insert("/many-nodes-in-utf-7",
                       Reply::Make(200,
                                   "<?xml version=\"1.0\" encoding=\"UTF-7\"?>+ADw-a+AD4-" +
                                       QByteArray("+ADw-b/+AD4-").repeated(nodes / 2) + "+ADw-/a+AD4-",
                                   {"Content-Type: text/xml"}));
        // Few nodes, the most text: each read builds the whole text again.
        routes_.insert("/long-text", Reply::Make(200, "<a>" + QByteArray(cap - 7, 'x') + "</a>",
                                                 {"Content-Type: text/xml"}));
        // Three elements fewer: 32765 * 2 = 65530, and the root adds 2 for 65532. One read fits,
        // while a second one would bring the sum to 131064.
        routes_.insert("/nodes-in-bound",
                       Reply::Make(200, "<a>" + QByteArray("<b/>").repeated(nodes / 2 - 3) + "</a>",
                                   {"Content-Type: text/xml"}));
        // The first hop has a relative target plus an XML type and a body, so that anything kept
        // from it would show in the final response. The second hop uses an absolute URL.
        routes_.insert("/r1", Redirect("/r2", "Moved", {"Content-Type: text/xml"}));
        routes_.insert("/r2", Redirect(server_.Url("/data").toUtf8()));
        // A chain rather than a true loop: /loop0 points to /loop1 and so on up to /loop20, which
        // has no route. It is longer than the number of redirects followed, so its end is not
        // reached.
        for (int i = 0; i < 20; ++i)
            routes_.insert("/loop" + QByteArray::number(i), Redirect("/loop" + QByteArray::number(i + 1)));
        QList<QByteArray> cookies;
        for (int i = 0; i < CookiesSet; ++i)
            cookies.append("Set-Cookie: c" + QByteArray::number(i) + "=v");
        // Takes the list while it holds the c cookies alone; the d cookies appended below go to
        // the other route.
        routes_.insert("/cookies", Reply::Make(200, QByteArray(), cookies));
        // The same names again for the parts of the server's address.
        for (int i = 0; i < CookiesSet; ++i)
            cookies.append("Set-Cookie: d" + QByteArray::number(i) + "=v; Domain=.0.0.1");
        routes_.insert("/spread-cookies", Reply::Make(200, QByteArray(), cookies));
    }

    // The whole request target is the key, so a path with a query needs its own route. The 404 has
    // a body on purpose: a test checks that scripts do not get it.
    Reply Route(ScriptedHttpServer::Request const& request) const
    {
        return routes_.value(request.target, Reply::Make(404, "no such page", {"Content-Type: text/plain"}));
    }

    // Runs a script that starts a request and waits until it is DONE.
    bool Run(QString const& script)
    {
        // A failed script is recorded but does not stop the helper, which returns bool and so
        // cannot use ASSERT_TRUE. Callers assert on the result, since `result` may be left from an
        // earlier request when no "done" arrives.
        EXPECT_TRUE(host_.execute(script)) << script.toStdString();
        return RunUntilMessage("done");
    }

    // Leaves body, headers and onState undefined. The prelude copes with that: for-in over
    // undefined runs no turn, and onState is tested before it is called.
    QString Get(QString const& path) { return QString("request('GET', '%1');").arg(server_.Url(path)); }

    // With no request received the index is -1, for which value() gives a default Request instead
    // of failing.
    ScriptedHttpServer::Request LastRequest() const { return server_.GetRequests().value(server_.GetRequests().size() - 1); }

    // More distinct cookies than the jar keeps of one server.
    static constexpr int CookiesSet = Security::BoundedCookieJar::COOKIES_PER_DOMAIN + 10;

    // Filled before the first request and only read afterwards.
    QMap<QByteArray, Reply> routes_;
    // Declared after routes_, so it is built later and destroyed earlier: the table its handler
    // reads outlives it.
    ScriptedHttpServer server_;
};

TEST_F(JsXMLHttpRequestTest, SuccessfulRequestAnnouncesEveryStateOnce)
{
    // The empty body matters: state 3 is announced even when there is nothing to load.
    for (char const* path : {"/data", "/empty"})
    {
        ASSERT_TRUE(Run(Get(path))) << path;
        EXPECT_EQ(Text("result.states"), "1,2,3,4") << path;
    }
    // `result` still belongs to /empty, the last path of the loop.
    ExpectCases({
        {"result.status + ' ' + result.statusText + ' [' + result.text + ']'", "200 OK []"},
    });
    ASSERT_TRUE(Run(Get("/data")));
    // Names are looked up without regard to case. An absent header reads as an empty string, since
    // null would show as "null" in the joined text. The list of all headers has lower-case names
    // and leaves out Set-Cookie, although the server sent it.
    ExpectCases({
        {"result.status + ' ' + result.statusText + ' ' + result.text", "200 OK hello"},
        {"result.xhr.getResponseHeader('X-CUSTOM') + '|' + result.xhr.getResponseHeader('absent') + '|'", "v||"},
        {"/set-cookie/i.test(result.xhr.getAllResponseHeaders())", "false"},
        {"result.xhr.getAllResponseHeaders().split('\\r\\n').indexOf('x-custom: v') >= 0", "true"},
        {"result.xhr.getAllResponseHeaders().split('\\r\\n').indexOf('content-type: text/plain') >= 0", "true"},
        {"result.xhr.responseXML", "null"},
    });
}

TEST_F(JsXMLHttpRequestTest, RequestHeadersAreFilteredAndJoined)
{
    // X-Twice is given in two spellings, which must end as one header with both values in order.
    // Referer, User-Agent and names starting with Proxy- or Sec- are not the script's to set, in
    // whatever case it writes them.
    ASSERT_TRUE(Run(QString("request('GET', '%1', '', {'X-Twice': '1', 'x-twice': '2', 'Referer': 'r',"
                            " 'USER-agent': 'u', 'Proxy-Thing': 'p', 'sec-thing': 's', 'Content-Type': 'a/b'});")
                        .arg(server_.Url("/data"))));
    QMap<QByteArray, QByteArray> const headers = LastRequest().headers;
    EXPECT_EQ(headers.value("x-twice"), "1,2");
    EXPECT_EQ(headers.value("content-type"), "a/b");
    EXPECT_FALSE(headers.contains("referer"));
    // Compares the value instead of asking for absence, because the host may send a user agent of
    // its own.
    EXPECT_NE(headers.value("user-agent"), "u");
    EXPECT_FALSE(headers.contains("proxy-thing"));
    EXPECT_FALSE(headers.contains("sec-thing"));
}

TEST_F(JsXMLHttpRequestTest, BodiesAreSentAsUtf8)
{
    struct Case
    {
        char const* method;
        char const* contentType;
        char const* sent;
    };
    // The three ways to a UTF-8 label: a charset is appended where none is given, a different one
    // is replaced in place with the parameters after it kept, and a request without a type becomes
    // text/plain.
    Case const cases[] = {
        {"POST", "application/json", "application/json;charset=UTF-8"},
        {"PUT", "text/plain; charset=latin1; format=flowed", "text/plain; charset=UTF-8; format=flowed"},
        {"POST", nullptr, "text/plain;charset=UTF-8"},
    };
    for (Case const& c : cases)
    {
        QString const headers = c.contentType ? QString("{'Content-Type': '%1'}").arg(c.contentType) : "{}";
        // The doubled backslashes leave the escapes for the script engine to read, so the body
        // starts as characters and its bytes depend on the encoding done by send().
        ASSERT_TRUE(Run(QString("request('%1', '%2', 'gr\\u00fc\\u00dfe', %3);")
                            .arg(c.method, server_.Url("/data"), headers)));
        ScriptedHttpServer::Request const sent = LastRequest();
        EXPECT_EQ(sent.method, c.method);
        EXPECT_EQ(sent.headers.value("content-type"), c.sent) << c.method << " " << (c.contentType ? c.contentType : "");
        EXPECT_EQ(sent.body, QString::fromUtf8("grüße").toUtf8());
    }
}

// A server cannot make every later request carry all the cookies it ever set:
// the next request carries the newest the jar keeps of it.
TEST_F(JsXMLHttpRequestTest, ALaterRequestCarriesOnlyTheNewestCookiesTheJarKeeps)
{
    // The first request fills the jar and the second shows what is left in it; /empty sets no
    // cookies that could disturb the count.
    ASSERT_TRUE(Run(Get("/cookies")));
    ASSERT_TRUE(Run(Get("/empty")));
    QList<QByteArray> sent;
    // Pairs in a Cookie header are separated by a semicolon and a space, so the space has to go
    // before names are compared.
    for (QByteArray const& cookie : LastRequest().headers.value("cookie").split(';'))
        sent.append(cookie.trimmed());
    int const kept = Security::BoundedCookieJar::COOKIES_PER_DOMAIN;
    EXPECT_EQ(sent.size(), kept);
    // CookiesSet is kept + 10, so c0 to c9 have been dropped: this index is 9, the newest cookie
    // dropped, and the next line's is 10, the oldest one kept.
    EXPECT_FALSE(sent.contains("c" + QByteArray::number(CookiesSet - kept - 1) + "=v"));
    EXPECT_TRUE(sent.contains("c" + QByteArray::number(CookiesSet - kept) + "=v"));
    EXPECT_TRUE(sent.contains("c" + QByteArray::number(CookiesSet - 1) + "=v"));
}

// Cookies a server at an address sets for the address's parts are refused,
// so they neither reach other addresses nor add to what it receives.
TEST_F(JsXMLHttpRequestTest, AServerAtAnAddressCannotSpreadItsCookiesOverTheAddresssParts)
{
    ASSERT_TRUE(Run(Get("/spread-cookies")));
    ASSERT_TRUE(Run(Get("/empty")));
    QList<QByteArray> const sent = LastRequest().headers.value("cookie").split(';');
    // The d cookies came last, so had they been accepted for this host they would have displaced c
    // cookies or raised the count. A full set of c names rules out both.
    EXPECT_EQ(sent.size(), Security::BoundedCookieJar::COOKIES_PER_DOMAIN);
    for (QByteArray const& cookie : sent)
        EXPECT_TRUE(cookie.trimmed().startsWith('c')) << cookie.constData();
}

TEST_F(JsXMLHttpRequestTest, RedirectsAreFollowedUpToFourteenTimes)
{
    // The path is /r1, /r2, /data: three requests at the server, but one run of states for the
    // script.
    ASSERT_TRUE(Run(Get("/r1")));
    EXPECT_EQ(Text("result.states + ' ' + result.status + ' ' + result.text"), "1,2,3,4 200 hello");
    // /r1 was sent as text/xml. Its type must not survive into the final response, where it would
    // make responseXML a document.
    EXPECT_EQ(Text("result.xhr.getResponseHeader('content-type') + ' ' + result.xhr.responseXML"), "text/plain null");
    EXPECT_EQ(server_.GetRequests().size(), 3);

    ASSERT_TRUE(Run(Get("/loop0")));
    // /loop0 is the original request and fourteen redirects lead to /loop14. Its answer, a 302
    // naming /loop15, is handed to the script as the final response.
    EXPECT_EQ(Text("result.status + ' ' + result.xhr.getResponseHeader('location')"), "302 /loop15");
    EXPECT_EQ(LastRequest().target, "/loop14");
}

TEST_F(JsXMLHttpRequestTest, FailuresEndInDoneWithTheirStatus)
{
    ASSERT_TRUE(Run(Get("/missing")));
    // `states` is a joined string, so slice(-3) takes three characters, "3,4", not three states.
    // The text is empty although the server sent "no such page".
    EXPECT_EQ(Text("result.states.slice(-3) + ' ' + result.status + ' [' + result.text + ']'"), "3,4 404 []");

    ASSERT_TRUE(Run(QString("request('GET', 'http://127.0.0.1:%1/data');").arg(RefusingPort())));
    // With no connection there are no headers and no body, so states 2 and 3 are skipped and the
    // status stays 0.
    EXPECT_EQ(Text("result.states + ' ' + result.status + ' [' + result.statusText + ']'"), "1,4 0 []");
}

TEST_F(JsXMLHttpRequestTest, XmlMediaTypesOfferADocument)
{
    ASSERT_TRUE(Run(Get("/feed")));
    // application/atom+xml counts as XML through its suffix, and its charset parameter does not
    // get in the way.
    EXPECT_EQ(Text("result.xhr.responseXML.documentElement.firstChild.tagName"), "entry");
    // Each read builds a new tree, so two reads are never the same object. A script that changes a
    // document has to keep its own reference.
    EXPECT_EQ(Text("result.xhr.responseXML === result.xhr.responseXML"), "false");

    ASSERT_TRUE(Run(Get("/page")));
    EXPECT_EQ(Text("result.xhr.responseXML"), "null");
    ASSERT_TRUE(Run(Get("/empty")));
    // The /empty route names no media type and still gets a document, though one without a root,
    // unlike text/html, which gives null.
    EXPECT_EQ(Text("result.xhr.responseXML.documentElement"), "null");

    // Once an object has had an XML response, its later responses are offered too.
    ASSERT_TRUE(Run(QString("var reused = result.xhr; reused.open('GET', '%1', true); reused.send('');")
                        .arg(server_.Url("/page"))));
    // The handler set by request() is still attached to the reused object, which is how Run got
    // its "done". On a fresh object the same text/html page gives null, as checked above.
    EXPECT_EQ(Text("reused.responseXML.documentElement.tagName"), "p");
}

// Building a DOM of 10,000 nested elements would overflow the stack: the
// document is refused, with a WARN line, and the script gets null.
TEST_F(JsXMLHttpRequestTest, DeeplyNestedXmlAnswerIsRefused)
{
    Zorv::Testing::LogCapture log;
    ASSERT_TRUE(Run(Get("/deep")));
    // Refusing the tree leaves the rest of the response alone: the status and all 70007 characters
    // stay readable.
    EXPECT_EQ(Text("result.status + ' ' + result.text.length + ' ' + result.xhr.responseXML"), "200 70007 null");
    EXPECT_TRUE(log.ReadAll().contains("WARN  JsDocument: XML document refused")) << log.ReadAll().toStdString();
    // A refusal must not outlast its response, so an ordinary document is parsed right after it.
    ASSERT_TRUE(Run(Get("/feed")));
    EXPECT_EQ(Text("result.xhr.responseXML.documentElement.tagName"), "feed");
}

// A body past its cap is a network error: DONE with the reply's status and
// no text, and the bytes past the cap are not read.
TEST_F(JsXMLHttpRequestTest, ABodyPastItsCapEndsAsANetworkError)
{
    Zorv::Testing::LogCapture log;
    ASSERT_TRUE(Run(Get("/past-cap")));
    // Takes the last state alone, which leaves open what was announced before the cap was passed.
    EXPECT_EQ(Text("result.states.slice(-1) + ' ' + result.status + ' [' + result.text + ']'"), "4 200 []");
    EXPECT_TRUE(log.ReadAll().contains("WARN  JsXMLHttpRequest: The reply of " + server_.Url("/past-cap") +
                                       " passes 1048576 bytes: taken as a network error"))
        << log.ReadAll().toStdString();
    // Exactly 1048576 bytes is still accepted, which fixes the comparison as "more than the cap".
    ASSERT_TRUE(Run(Get("/at-cap")));
    EXPECT_EQ(Text("result.states + ' ' + result.status + ' ' + result.text.length"), "1,2,3,4 200 1048576");
}

// Qt would inflate a compressed body into the reply's buffer before any read
// could stop it: the request asks for none, and a body compressed anyway is
// the script's as it came.
TEST_F(JsXMLHttpRequestTest, ARepliesBodyIsNotInflated)
{
    // qCompress puts four length bytes before the zlib stream, and the route cuts them off to
    // leave what the deflate encoding carries.
    ASSERT_TRUE(Run(Get("/deflated")));
    EXPECT_EQ(LastRequest().headers.value("accept-encoding"), "identity");
    // Inflated, the text would have 8 * 1048576 characters; staying below 65536 shows that the
    // compressed bytes were passed on.
    EXPECT_EQ(Text("result.status + ' ' + (result.text.length > 0 && result.text.length < 65536)"), "200 true");
}

// Each read of responseXML builds a tree: the reads of one response together
// build no more nodes and characters than the bounds, and a read past one
// gives an empty document, with one WARN line.
TEST_F(JsXMLHttpRequestTest, AResponsesDocumentsHoldAtMostTheBounds)
{
    Zorv::Testing::LogCapture log;
    // Both reads fail but warn once, so this response adds one line to the log count below.
    ASSERT_TRUE(Run(Get("/many-nodes")));
    EXPECT_EQ(Text("result.xhr.responseXML.documentElement + ' ' + result.xhr.responseXML.documentElement"),
              "null null");
    // Here the XML declaration holds the one '<' byte, so a count made on the raw bytes would let
    // the document through.
    ASSERT_TRUE(Run(Get("/many-nodes-in-utf-7")));
    EXPECT_EQ(Text("result.xhr.responseXML.documentElement"), "null");
    ASSERT_TRUE(Run(Get("/nodes-in-bound")));
    EXPECT_EQ(Text("result.xhr.responseXML.documentElement.lastChild.tagName"), "b");
    // The second read fails because the first one used up the budget: the count runs over all
    // reads of a response, not per tree.
    EXPECT_EQ(Text("result.xhr.responseXML.documentElement"), "null");
    // One line for each of the three responses so far.
    EXPECT_EQ(log.ReadAll().count("WARN  JsXMLHttpRequest: The response's documents could make more than 65536 nodes"),
              3)
        << log.ReadAll().toStdString();
    ASSERT_TRUE(Run(Get("/long-text")));
    // The text is cap - 7 characters long, since the tags fill the other 7 bytes. Eight reads
    // build 8 * 1048569 = 8388552 characters, and the ninth passes the bound on text.
    EXPECT_EQ(Text("var built = 0;"
                   "for (var i = 0; i < 9; ++i) built += result.xhr.responseXML.documentElement != null; built"),
              "8");
    // Running out of text gives the same message as running out of nodes, so the count goes from 3
    // to 4.
    EXPECT_EQ(log.ReadAll().count("WARN  JsXMLHttpRequest: The response's documents could make more than 65536 nodes"),
              4);
    ASSERT_TRUE(Run(Get("/feed")));
    // A new response starts with an unspent budget, and a small document can be read 100 times
    // without reaching it.
    EXPECT_EQ(Text("var tags = '';"
                   "for (var i = 0; i < 100; ++i) tags = result.xhr.responseXML.documentElement.tagName; tags"),
              "feed");
}

TEST_F(JsXMLHttpRequestTest, LocalFilesAreReadWithoutStatus)
{
    QTemporaryDir folder;
    QFile file(folder.path() + "/data.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("local");
    // Closing flushes the buffered text to disk, which must happen before the script reads the
    // file.
    file.close();
    // Relative URLs are resolved against this location. The page itself is not created, as its
    // folder is all that matters here.
    host_.setLocation(QUrl::fromLocalFile(folder.path() + "/page.html"));

    ASSERT_TRUE(Run("request('GET', 'data.txt');"));
    // A file has no HTTP status, so status 0 also goes with success: a script must look at the
    // text to tell the two apart.
    EXPECT_EQ(Text("result.status + ' [' + result.statusText + '] ' + result.text"), "0 [] local");
    ASSERT_TRUE(Run("request('GET', 'absent.txt');"));
    // A missing file goes through state 3 but not 2, unlike the refused connection above, which
    // gives 1,4.
    EXPECT_EQ(Text("result.states + ' ' + result.status + ' [' + result.text + ']'"), "1,3,4 0 []");
}

TEST_F(JsXMLHttpRequestTest, WrongCallsRaiseDomExceptions)
{
    // code() turns an exception into "code:message", so a call that does not throw shows up as
    // 'none'.
    ASSERT_TRUE(host_.execute("var xhr = new XMLHttpRequest(); var announced = 0;"
                              "xhr.onreadystatechange = function() { ++announced; };"
                              "function code(f) { try { f(); return 'none'; } catch (e) { return e.code + ':' + e.message; } }"));
    // The cases share one object and their order counts. The refused calls must leave it at
    // readyState 0 with nothing announced; then open() moves it to 1. Aborting before send() goes
    // back to 0 without an announcement. Method names are matched by case, so 'get' is refused
    // where 'GET' is accepted.
    ExpectCases({
        {"code(function() { xhr.setRequestHeader('a', 'b'); })", "11:Invalid state"},
        {"code(function() { xhr.status; })", "11:Invalid state"},
        {"code(function() { xhr.getAllResponseHeaders(); })", "11:Invalid state"},
        {"code(function() { xhr.open('get', 'http://127.0.0.1/', true); })", "12:Unsupported HTTP method type"},
        {"code(function() { xhr.open('GET', 'http://127.0.0.1/', false); })",
         "9:Synchronous XMLHttpRequest calls are not supported"},
        {"DOMException.NOT_SUPPORTED_ERR + ' ' + xhr.readyState + ' ' + announced", "9 0 0"},
        {"xhr.open('GET', 'http://127.0.0.1/', true); xhr.readyState + ' ' + announced", "1 1"},
        {"xhr.abort(); xhr.readyState + ' ' + announced", "0 1"},
    });
}

TEST_F(JsXMLHttpRequestTest, AbortDuringTheResponseAnnouncesDone)
{
    ASSERT_TRUE(Run(QString("request('GET', '%1', '', {}, function(x) { if (x.readyState == 2) x.abort(); });")
                        .arg(server_.Url("/data"))));
    // Aborting from inside the state 2 handler skips 3 but still announces 4, so a script waiting
    // for the end gets it. The object then stays at 4.
    EXPECT_EQ(Text("result.states + ' ' + result.xhr.readyState + ' [' + result.text + ']'"), "1,2,4 4 []");
    // With the request over there is nothing to stop, and abort() resets the object to 0.
    EXPECT_EQ(Text("var sent = result.xhr; sent.abort(); sent.readyState"), "0");
}

} // namespace Testing
} // namespace Zorv
