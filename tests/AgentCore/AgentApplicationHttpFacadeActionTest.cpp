#include "Basis/Scripting/Private/JsStorage.h"
#include "tests/AgentCore/HttpFacadeFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScriptedHttpServer.h"

#include <QUrl>

using namespace Zorv;
using namespace Zorv::Testing;

namespace {

using SiteReply = ScriptedHttpServer::Reply;
using SiteRequest = ScriptedHttpServer::Request;

class HttpFacadeActionTest : public HttpFacadeFixture
{
protected:
    HttpFacadeActionTest() { StartFacade(); }

    WireResponse Post(QByteArray const& path, QByteArray const& body) { return Exchange("POST", path, {}, body); }

    std::string Storage()
    {
        return host_.stringifyJson(host_.getSessionStorage()->toVariantMap(), nullptr).toStdString();
    }

    static QByteArray Form(QString const& url, QByteArray const& method, QByteArray const& extra = {})
    {
        return "url=" + QUrl::toPercentEncoding(url) + "&httpMethod=" + method + extra;
    }

    static QByteArray ProxyBody(QString const& url, QByteArray const& inner)
    {
        return "throw 1; < don't be evil' >{\"" + url.toUtf8() + "\":" + inner + "}";
    }
};

QByteArray const ActionDone = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nCache-Control: no-cache\r\n"
                              "Content-Length: 2\r\n\r\n{}";
QByteArray const ActionRefused = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";

TEST_F(HttpFacadeActionTest, AMessageReachesTheHostAndEveryStream)
{
    std::unique_ptr<RawHttpClient> stream = OpenStream();
    ASSERT_TRUE(stream->WaitForBytes(FillerSize + 34));
    stream->Take(FillerSize + 34);

    EXPECT_EQ(Post("/ACTION", R"({"id":"message","data":"x"})").All(), ActionDone);
    ASSERT_TRUE(stream->WaitForBytes(FillerSize + MessageEvent("x").size()));
    EXPECT_EQ(stream->Received(), Filler() + MessageEvent("x"));
}

TEST_F(HttpFacadeActionTest, BodiesThatAreRefused)
{
    host_.getSessionStorage()->setItem("k", QScriptValue("kept"));
    for (QByteArray const& body :
         {QByteArray(R"({"id":"message","data":""})"), QByteArray(R"({"id":"message"})"),
          QByteArray(R"({"id":"message","data":{"a":1}})"), QByteArray(R"({"id":"storage","value":"v"})"),
          QByteArray(R"({"id":"storage","key":"","value":"v"})"), QByteArray(R"({"id":"other","data":"x"})"),
          QByteArray(R"({"data":"x"})"), QByteArray(R"(["message"])"), QByteArray("not json"), QByteArray()})
        EXPECT_EQ(Post("/action", body).All(), ActionRefused) << body.data();
    EXPECT_EQ(Post("/elsewhere", R"({"id":"message","data":"x"})").All(), ActionRefused);
    EXPECT_EQ(Storage(), R"({"k":"kept"})");
}

TEST_F(HttpFacadeActionTest, StorageChanges)
{
    struct Case
    {
        QByteArray body;
        char const* storage;
    };
    static char const cutAtZero[] = "{\"id\":\"storage\",\"key\":\"k\",\"value\":\"w\"}\0trailing";
    for (Case const& c : {Case{R"({"id":"storage","key":"k","value":"v"})", R"({"k":"v"})"},
                          Case{R"({"id":"storage","key":"n","value":5})", R"({"k":"v","n":"5"})"},
                          Case{R"({"id":"storage","key":"k"})", R"({"n":"5"})"},
                          Case{R"({"id":"storage","key":"n","value":null})", "{}"},
                          Case{QByteArray(cutAtZero, sizeof(cutAtZero) - 1), R"({"k":"w"})"}})
    {
        EXPECT_EQ(Post("/Action", c.body).All(), ActionDone) << c.body.data();
        EXPECT_EQ(Storage(), c.storage) << c.body.data();
    }
}

TEST_F(HttpFacadeActionTest, TheProxyFetchesWebAddresses)
{
    ScriptedHttpServer site([](SiteRequest const& request) {
        if (request.target == "/missing")
            return SiteReply::Make(404, "gone");
        return SiteReply::Make(200, QString::fromUtf8("привет, ü").toUtf8() + QByteArray("\0tail", 5));
    });
    QString const page = site.Url("/page");
    QByteArray const inner = QString::fromUtf8(R"({"body":"привет, ü","rc":200})").toUtf8();

    WireResponse const got = Post("/Gadgets/MakeRequest", Form(page, "GET", "&postData=ignored"));
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.headers.value("content-type"), "application/json");
    EXPECT_EQ(got.body, ProxyBody(page, inner));
    EXPECT_EQ(got.headers.value("content-length"), QByteArray::number(got.body.size()));

    EXPECT_EQ(Post("/gadgets/makeRequest", Form(page, "POST")).body, ProxyBody(page, inner));
    EXPECT_EQ(Post("/gadgets/makeRequest", Form(page, "PUT", "&postData=%C3%BC%3D1")).body, ProxyBody(page, inner));
    EXPECT_EQ(Post("/gadgets/makeRequest", Form(site.Url("/missing"), "GET")).body,
              ProxyBody(site.Url("/missing"), R"({"rc":404})"));

    QList<SiteRequest> const requests = site.GetRequests();
    ASSERT_EQ(requests.size(), 4);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].body, "");
    EXPECT_EQ(requests[2].method, "PUT");
    EXPECT_EQ(requests[2].body, QString::fromUtf8("ü=1").toUtf8());
}

TEST_F(HttpFacadeActionTest, AnUnreachableSiteGivesRcZero)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    QString const url = QString("http://127.0.0.1:%1/x").arg(closed.serverPort());
    closed.close();
    EXPECT_EQ(Post("/gadgets/makeRequest", Form(url, "GET")).body, ProxyBody(url, R"({"rc":0})"));
}

TEST_F(HttpFacadeActionTest, ProxyRequestsThatAreRefused)
{
    LogCapture log;
    ScriptedHttpServer site([](SiteRequest const&) { return SiteReply::Make(200, "page"); });
    QFile local(content_.path() + "/local.txt");
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write("local");
    local.close();
    for (QByteArray const& body : {Form(site.Url("/page"), "get"), Form(site.Url("/page"), "DELETE"),
                                  Form(QUrl::fromLocalFile(local.fileName()).toString(), "GET"),
                                  Form("qrc:///Resources/ApplicationIcon.VLT.ico", "GET"),
                                  QByteArray("httpMethod=GET")})
    {
        EXPECT_EQ(Post("/gadgets/makeRequest", body).All(), ActionRefused) << body.data();
        EXPECT_TRUE(log.ReadAll().contains("WARN  AgentApplicationHttpFacade: Requesting unknown proxy data: " +
                                           QString::fromUtf8(body)))
            << body.data();
    }
    EXPECT_TRUE(site.GetRequests().isEmpty());
}

TEST_F(HttpFacadeActionTest, AClientThatHangsUpBeforeTheFetchEnds)
{
    ScriptedHttpServer site([](SiteRequest const& request) {
        SiteReply reply = SiteReply::Make(200, "late");
        if (request.target == "/stall")
            reply.ending = SiteReply::StallBeforeAnswer;
        return reply;
    });
    {
        RawHttpClient client(facade_->port());
        QByteArray const body = Form(site.Url("/stall"), "GET");
        client.Send("POST /gadgets/makeRequest HTTP/1.1\r\n" + HostHeader() +
                    "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        ASSERT_TRUE(WaitForSiteRequests(site, 1));
        client.Close();
    }
    // The site is free again only once the facade has given up the fetch.
    QString const page = site.Url("/page");
    EXPECT_EQ(Post("/gadgets/makeRequest", Form(page, "GET")).body, ProxyBody(page, R"({"body":"late","rc":200})"));
}

} // namespace
