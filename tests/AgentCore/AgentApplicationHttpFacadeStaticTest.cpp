/*
 * Drives the facade with plain HTTP requests over loopback and checks its answers: port choice,
 * redirects, content types, caching headers, refusals, log lines and fetches from another server.
 * Most tests start the facade through the fixture, write files into the widgets folder and compare
 * status, headers and body. The port tests build the facade directly, because they have to choose
 * the first port themselves. Where a ScriptedHttpServer appears, an extra redirect leads a path
 * prefix to it, so one request passes through both servers.
 */
#include "tests/AgentCore/HttpFacadeFixture.h"

#include "Basis/System/LoggerText.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScriptedHttpServer.h"

#include <QDateTime>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>

using namespace Zorv;
using namespace Zorv::Testing;

namespace {

class HttpFacadeStaticTest : public HttpFacadeFixture
{
};

TEST_F(HttpFacadeStaticTest, TakesTheNextPortWhenTheFirstIsTaken)
{
    HeldPorts held = HoldFreePorts(21);
    ASSERT_FALSE(held.empty());
    quint16 const first = held.front()->serverPort();
    // Only the first port stays taken. The others were free a moment ago, so the facade has to
    // settle on first + 1.
    held.resize(1);
    facade_.reset(new AgentApplicationHttpFacade(MakeDependencies(), first));

    EXPECT_EQ(facade_->port(), first + 1);
    // The property must hold the port really bound, not the one asked for, since links to the
    // facade are built from it.
    EXPECT_EQ(properties_->GetPropertyVariant("HttpFacadePortNumber"), QVariant::fromValue<ushort>(first + 1));
}

TEST_F(HttpFacadeStaticTest, WithoutAFreePortItListensNowhere)
{
    LogCapture log;
    // The facade tries 21 ports, both ends included: with first = 6000 that is 6000 to 6020. All
    // of them must be held, or the search would succeed.
    HeldPorts const held = HoldFreePorts(21);
    ASSERT_FALSE(held.empty());
    quint16 const first = held.front()->serverPort();
    facade_.reset(new AgentApplicationHttpFacade(MakeDependencies(), first));

    EXPECT_EQ(facade_->port(), 0);
    // The property stays absent rather than 0; the actions that open facade pages return false
    // while it is unset.
    EXPECT_FALSE(properties_->HasProperty("HttpFacadePortNumber"));
    QString const line = QString("ERROR AgentApplicationHttpFacade: Cannot start listening of port from %1 to %2")
                             .arg(first)
                             .arg(first + 20);
    EXPECT_TRUE(log.ReadAll().contains(line)) << log.ReadAll().toStdString();
}

// The status redirect ignores letter case and the query but takes only the whole path: /status/x
// falls through to the general redirect and is served as the file status/x. The /LOGO.PNG case
// shows that the file name itself keeps its case on the way to the disk, while its extension is
// still recognised.
TEST_F(HttpFacadeStaticTest, RedirectsAreTriedFromTheLastRegistered)
{
    StartFacade();
    WriteWidgetFile("StatusForm.html", "status page");
    WriteWidgetFile("status/x", "file x");
    WriteWidgetFile("LOGO.PNG", "png bytes");
    struct Case
    {
        char const* path;
        QByteArray body;
        QByteArray type;
    };
    // The expected bytes come from the same resource the facade serves, so the test holds when the
    // icon is changed. The .ico extension has no type of its own and goes out as plain text.
    QFile icon(":/Resources/ApplicationIcon.VLT.ico");
    ASSERT_TRUE(icon.open(QIODevice::ReadOnly));
    QByteArray const iconBytes = icon.readAll();
    for (Case const& c : {Case{"/status", "status page", "text/html; charset=\"utf-8\""},
                          Case{"/STATUS", "status page", "text/html; charset=\"utf-8\""},
                          Case{"/Status", "status page", "text/html; charset=\"utf-8\""},
                          Case{"/status?lang=en", "status page", "text/html; charset=\"utf-8\""},
                          Case{"/status/x", "file x", "text/plain; charset=\"utf-8\""},
                          Case{"/favicon.ico", iconBytes, "text/plain; charset=\"utf-8\""},
                          Case{"/LOGO.PNG", "png bytes", "image/png"}})
    {
        WireResponse const response = Get(c.path);
        EXPECT_EQ(response.status, 200) << c.path;
        EXPECT_EQ(response.body, c.body) << c.path;
        EXPECT_EQ(response.headers.value("content-type"), c.type) << c.path;
        // Content-Length counts the bytes of this body, so a connection kept open can tell where
        // the answer ends.
        EXPECT_EQ(response.headers.value("content-length"), QByteArray::number(c.body.size())) << c.path;
    }
}

TEST_F(HttpFacadeStaticTest, ContentTypeFollowsTheLowerCaseExtension)
{
    StartFacade();
    QByteArray const text = "text/plain; charset=\"utf-8\"";
    // Unlisted extensions, .jpeg and .svg among them, and names without an extension fall back to
    // plain text. Only the text types carry a charset; images and fonts go out without one.
    QMap<QString, QByteArray> const table{{"a.htm", "text/html; charset=\"utf-8\""},
                                          {"a.HTML", "text/html; charset=\"utf-8\""},
                                          {"a.js", "application/javascript; charset=\"utf-8\""},
                                          {"a.css", "text/css; charset=\"utf-8\""},
                                          {"a.png", "image/png"},
                                          {"a.jpg", "image/jpeg"},
                                          {"a.gif", "image/gif"},
                                          {"a.xml", "application/xml; charset=\"utf-8\""},
                                          {"a.json", "application/json; charset=\"utf-8\""},
                                          {"a.ttf", "application/x-font-ttf"},
                                          {"a.woff", "application/x-font-woff"},
                                          {"a.jpeg", text},
                                          {"a.svg", text},
                                          {"readme", text},
                                          {"a.b/readme", text}};
    for (auto entry = table.cbegin(); entry != table.cend(); ++entry)
    {
        WriteWidgetFile(entry.key(), "x");
        EXPECT_EQ(Get("/" + entry.key().toUtf8()).headers.value("content-type"), entry.value())
            << entry.key().toStdString();
    }
}

TEST_F(HttpFacadeStaticTest, AnExactIfModifiedSinceGets304)
{
    StartFacade();
    WriteWidgetFile("page.html", "<p>");
    WireResponse const first = Get("/page.html");
    QByteArray const lastModified = first.headers.value("last-modified");
    ASSERT_FALSE(lastModified.isEmpty());
    EXPECT_EQ(first.headers.value("cache-control"), "public, max-age=0");

    // The Last-Modified value is sent back byte for byte, which is what earns the 304. That answer
    // has no body, and its zero Content-Length keeps the connection usable.
    EXPECT_EQ(Get("/page.html", "If-Modified-Since: " + lastModified + "\r\n").All(),
              "HTTP/1.1 304 Not Modified\r\nCache-Control: public, max-age=0\r\nContent-Length: 0\r\n\r\n");
    // The quoted 'GMT' is matched as literal text and sets no time zone, but date and clock digits
    // survive, which is enough to write the same moment in another form.
    QDateTime const moment = QLocale::c().toDateTime(QString::fromLatin1(lastModified),
                                                     "ddd, dd MMM yyyy hh:mm:ss 'GMT'");
    QByteArray const sameMomentOtherSpelling = moment.toString(Qt::ISODate).toLatin1();
    // The header is compared as text, not as a time: an ISO spelling such as 2014-03-04T09:05:00
    // names the same second, yet the whole page is sent again.
    WireResponse const again = Get("/page.html", "If-Modified-Since: " + sameMomentOtherSpelling + "\r\n");
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body, "<p>");
}

TEST_F(HttpFacadeStaticTest, ACopiedFileCarriesItsCreationTime)
{
    StartFacade();
    // HTTP dates have whole seconds, so a file written at 10:00:05.9 may be reported as 10:00:05.
    // The two seconds of slack keep that from failing the comparison.
    QDateTime const before = QDateTime::currentDateTimeUtc().addSecs(-2);
    WriteWidgetFile("copied.js", "1;");
    QFile file(WidgetsFolder() + "copied.js");
    // setFileTime works only on an open file, and ReadWrite opens it without truncating the
    // content.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QDateTime const old(QDate(2014, 3, 4), QTime(9, 5), Qt::UTC);
    // Imitates a copy that kept the old date of its source. If only the modification time were
    // reported, a freshly copied file would look years old and a browser could keep its stale
    // version.
    ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    file.close();

    QByteArray const lastModified = Get("/copied.js").headers.value("last-modified");
    QDateTime stamp = QLocale::c().toDateTime(QString::fromLatin1(lastModified), "ddd, dd MMM yyyy hh:mm:ss 'GMT'");
    // Reinterprets the digits as UTC without converting them. Otherwise, in a zone three hours
    // ahead, 09:05 GMT would be taken for 09:05 local time, which is 06:05 UTC, and would fall
    // before the lower bound.
    stamp.setTimeSpec(Qt::UTC);
    EXPECT_GE(stamp, before) << lastModified.toStdString();
}

TEST_F(HttpFacadeStaticTest, RefusalsAndMissingContent)
{
    StartFacade();
    // The file really exists outside the widgets folder, so a 404 below comes from the path being
    // refused and not from an absent file.
    QFile secret(content_.path() + "/secret.txt");
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("secret");
    secret.close();
    QByteArray const empty404 = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";

    EXPECT_EQ(Get("/missing.html").All(), empty404);
    EXPECT_EQ(Get("/../secret.txt").All(), empty404);
    EXPECT_EQ(Get("/%2e%2e/secret.txt").All(), empty404);
    // Doubly encoded dots: %252e decodes once to %2e and only a second time to a dot. Decoding the
    // path again at a later step would make this climb out of the folder.
    EXPECT_EQ(Get("/x/%252e%252e/%252e%252e/secret.txt").All(), empty404);
    // StatusForm.html is not written in this test, so 405 instead of 404 shows that the method is
    // judged before the file is looked up.
    EXPECT_EQ(Exchange("HEAD", "/status").All(), "HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 0\r\n\r\n");
    EXPECT_EQ(Exchange("DELETE", "/status").status, 405);
    EXPECT_EQ(Get("/").status, 403); // the widgets folder itself is no content
}

TEST_F(HttpFacadeStaticTest, OnlyItsOwnHostNameIsServed)
{
    StartFacade();
    WriteWidgetFile("StatusForm.html", "status page");
    QByteArray const port = QByteArray::number(facade_->port());
    // In turn: a foreign name with the right port, the right address with a wrong port (5000
    // becomes 15000), the address without a port, and no Host header at all.
    for (QByteArray const& host : {"evil.example:" + port, "127.0.0.1:1" + port, QByteArray("127.0.0.1"), QByteArray()})
    {
        RawHttpClient client(facade_->port());
        // A null array, unlike an empty one, means that the header line is left out.
        client.Send("GET /status HTTP/1.1\r\n" + (host.isNull() ? QByteArray() : "Host: " + host + "\r\n") + "\r\n");
        EXPECT_EQ(client.ReadResponse().All(), "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n") << host.data();
    }
    // Both loopback spellings are accepted, and the name is compared without regard to letter
    // case.
    for (QByteArray const& host : {"localhost:" + port, "LocalHost:" + port, "127.0.0.1:" + port})
    {
        RawHttpClient client(facade_->port());
        client.Send("GET /status HTTP/1.1\r\nHost: " + host + "\r\n\r\n");
        EXPECT_EQ(client.ReadResponse().body, "status page") << host.data();
    }
}

TEST_F(HttpFacadeStaticTest, WithoutRedirectsEveryPathIsUnknown)
{
    LogCapture log;
    StartFacade(false);
    EXPECT_EQ(Get("/status").status, 404);
    EXPECT_TRUE(log.ReadAll().contains("WARN  AgentApplicationHttpFacade: Requesting unknown URL: /status"));
}

// Any local user reaches the loopback port: what it asks for reaches the
// agent's log only cut.
TEST_F(HttpFacadeStaticTest, AClientsUnknownPathAndProxyDataAreCutInTheLog)
{
    LogCapture log;
    StartFacade(false);
    // The slash and 4000 letters make the 4001 characters named in the log. The body's 19
    // characters before the run of b make 100019 in the same way.
    QString const path = "/" + QString(4000, 'q');
    QString const body = "httpMethod=GET&url=" + QString(100000, 'b');
    EXPECT_EQ(Get(path.toLatin1()).status, 404);
    Exchange("POST", "/gadgets/makeRequest", {}, body.toLatin1());
    QString const logged = log.ReadAll();
    EXPECT_TRUE(
        logged.contains("Requesting unknown URL: " + path.left(System::PeerTextLogLength) + "... (4001 characters)"));
    EXPECT_TRUE(logged.contains("Requesting unknown proxy data: " + body.left(System::PeerTextLogLength) +
                                "... (100019 characters)"));
    // A run one letter longer than the limit would mean that some other log line carried the text
    // uncut.
    EXPECT_FALSE(logged.contains(QString(System::PeerTextLogLength + 1, 'q')));
    EXPECT_FALSE(logged.contains(QString(System::PeerTextLogLength + 1, 'b')));
}

TEST_F(HttpFacadeStaticTest, AConnectionServesRequestsInTurn)
{
    StartFacade();
    WriteWidgetFile("a.txt", "first");
    WriteWidgetFile("b.txt", "second");
    RawHttpClient client(facade_->port());
    // Pipelined: the second waits until the first has been answered.
    client.Send("GET /a.txt HTTP/1.1\r\n" + HostHeader() + "\r\nGET /b.txt HTTP/1.1\r\n" + HostHeader() + "\r\n");
    EXPECT_EQ(client.ReadResponse().body, "first");
    EXPECT_EQ(client.ReadResponse().body, "second");
    // The connection must still be usable after both pipelined answers, with nothing left over
    // from them.
    client.Send("GET /a.txt HTTP/1.1\r\n" + HostHeader() + "\r\n");
    EXPECT_EQ(client.ReadResponse().body, "first");
}

TEST_F(HttpFacadeStaticTest, AWebClientGetsPagesAndPosts)
{
    StartFacade();
    WriteWidgetFile("StatusForm.html", "status page");
    QNetworkAccessManager client;
    QUrl const base(QString("http://127.0.0.1:%1").arg(facade_->port()));
    auto const finish = [](QNetworkReply* reply) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // A reply that has already finished will not emit the signal again, so entering the loop
        // then would hang the test.
        if (!reply->isFinished())
            loop.exec();
        // Deletion waits for a later pass of the event loop, so the reply can still be read in the
        // return below.
        reply->deleteLater();
        return std::make_pair(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll());
    };
    // QNetworkAccessManager reuses connections, so the repeats check that an answered connection
    // can take the next request from a real client.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(finish(client.get(QNetworkRequest(base.resolved(QUrl("/Status?lang=en"))))),
                  std::make_pair(200, QByteArray("status page")));
    QNetworkRequest post(base.resolved(QUrl("/action")));
    post.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    // The item posted here is read back through /sessionStorage below, which shows that both paths
    // work on the same storage.
    EXPECT_EQ(finish(client.post(post, QByteArray(R"({"id":"storage","key":"k","value":"v"})"))),
              std::make_pair(200, QByteArray("{}")));
    EXPECT_EQ(finish(client.get(QNetworkRequest(base.resolved(QUrl("/sessionStorage"))))),
              std::make_pair(200, QByteArray(R"({"k":"v"})")));
}

TEST_F(HttpFacadeStaticTest, ABadRequestClosesOnlyItsConnection)
{
    StartFacade();
    WriteWidgetFile("a.txt", "first");
    RawHttpClient keeper(facade_->port());
    keeper.Send("GET /a.txt HTTP/1.1\r\n" + HostHeader() + "\r\n");
    EXPECT_EQ(keeper.ReadResponse().body, "first");
    // An unknown method, a request line without a target and a length that is no number. None of
    // them has a Host header, which in a well-formed request leads to 403, so 400 shows that
    // parsing comes first.
    for (QByteArray const& bad : {QByteArray("FROB /a.txt HTTP/1.1\r\n\r\n"), QByteArray("GET\r\n\r\n"),
                                 QByteArray("GET /a.txt HTTP/1.1\r\nContent-Length: x\r\n\r\n")})
    {
        RawHttpClient client(facade_->port());
        client.Send(bad);
        EXPECT_EQ(client.ReadResponse().status, 400) << bad.data();
        EXPECT_TRUE(client.WaitForClose()) << bad.data();
    }
    // The connection opened before the bad requests must have outlived all of them.
    keeper.Send("GET /a.txt HTTP/1.1\r\n" + HostHeader() + "\r\n");
    EXPECT_EQ(keeper.ReadResponse().body, "first");
}

TEST_F(HttpFacadeStaticTest, LargeContentArrivesWhole)
{
    QByteArray large;
    // Builds the text 0,1,2,... up to at least 100000 bytes. With counting numbers, a lost,
    // repeated or swapped piece changes the content, which a run of one letter would hide.
    for (int i = 0; large.size() < 100000; ++i)
        large += QByteArray::number(i) + ',';
    ScriptedHttpServer site([&large](ScriptedHttpServer::Request const&) {
        return ScriptedHttpServer::Reply::Make(200, large);
    });
    StartFacade();
    WriteWidgetFile("large.js", large);
    // The matched prefix is replaced by the site's address: /remote/known.css is fetched from the
    // site as /known.css.
    facade_->registerRedirect(site.Url("/"), QRegExp("^/remote/"));

    WireResponse const local = Get("/large.js");
    EXPECT_EQ(local.body, large);
    WireResponse const known = Get("/remote/known.css");
    EXPECT_EQ(known.headers.value("content-length"), QByteArray::number(large.size()));
    EXPECT_EQ(known.headers.value("content-type"), "text/css; charset=\"utf-8\"");
    EXPECT_EQ(known.body, large);

}

TEST_F(HttpFacadeStaticTest, AClientThatHangsUpEndsTheFetch)
{
    ScriptedHttpServer site([](ScriptedHttpServer::Request const& request) {
        ScriptedHttpServer::Reply reply = ScriptedHttpServer::Reply::Make(200, QByteArray(10000, 'z'));
        // For this page the site sends 100 of the 10000 bytes and then stalls, so the fetch cannot
        // end by itself.
        if (request.target == "/stall.html")
        {
            reply.ending = ScriptedHttpServer::Reply::StallAfterPart;
            reply.partBytes = 100;
        }
        return reply;
    });
    StartFacade();
    facade_->registerRedirect(site.Url("/"), QRegExp("^/remote/"));
    {
        RawHttpClient client(facade_->port());
        client.Send("GET /remote/stall.html HTTP/1.1\r\n" + HostHeader() + "\r\n");
        // The client may hang up only once the fetch has reached the site; closing earlier would
        // leave no running fetch to end.
        ASSERT_TRUE(WaitForSiteRequests(site, 1));
        client.Close();
    }
    // The site holds the stalled answer until its client, the facade's fetch, goes.
    EXPECT_EQ(Get("/remote/next.html").body, QByteArray(10000, 'z'));
}

} // namespace
