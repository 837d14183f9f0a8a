// The kit's HTTP transport against a real local server.
#include "DongleKit/HttpAdapter/HttpPost.h"
#include "tests/DongleKit/KitTestFolder.h"
#include "tests/support/EnvironmentSetting.h"
#include "tests/support/FakeModemWebProcess.h"
#include "tests/support/ScriptedHttpServer.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <memory>

using Zorv::Testing::EnvironmentSetting;
using Zorv::Testing::FakeModemWebProcess;
using Zorv::Testing::KitTestFolder;
using Zorv::Testing::ScriptedHttpServer;

namespace {

using Reply = ScriptedHttpServer::Reply;

QByteArray ServerUrlSetting(QString const& url)
{
    return "[HTTPSERVER]\nSERVER_URL=" + url.toUtf8() + "\n";
}

std::unique_ptr<_MemoryStruct> NewReply()
{
    std::unique_ptr<_MemoryStruct> reply(new _MemoryStruct);
    reply->size = 12345;
    return reply;
}

TEST(KitHttpUrlsTest, WithoutSettingEachDialectGoesToItsModemsAddress)
{
    KitTestFolder folder("");
    EXPECT_EQ(DongleKit::Http::XmlUrl(), "http://192.168.32.1/api/client/post");
    EXPECT_EQ(DongleKit::Http::FormUrl(kFormQuery), "http://192.168.0.1/goform/goform_get_cmd_process");
    EXPECT_EQ(DongleKit::Http::FormUrl(kFormSetting), "http://192.168.0.1/goform/goform_set_cmd_process");
    EXPECT_EQ(DongleKit::Http::FormUrl(7), "http://192.168.0.1");
}

TEST(KitHttpUrlsTest, ServerUrlIsTheXmlUrlAndTheFormBase)
{
    ScriptedHttpServer server([](ScriptedHttpServer::Request const& request) {
        return Reply::Make(200, request.method + " " + request.target + " " + request.body);
    });
    KitTestFolder folder(ServerUrlSetting(server.Url("")));
    // The real time-out: a hundredth of it is too short for a loaded machine.
    DongleKit::KitClock::SetSpeedUp(1);
    auto reply = NewReply();
    ASSERT_TRUE(PostXml("<request/>", reply.get()));
    EXPECT_STREQ(reply->data, "POST / <request/>");
    ASSERT_TRUE(PostJson("cmd=imei", reply.get(), kFormQuery));
    EXPECT_STREQ(reply->data, "POST /goform/goform_get_cmd_process cmd=imei");
    ASSERT_TRUE(PostJson("goformId=X", reply.get(), kFormSetting));
    EXPECT_STREQ(reply->data, "POST /goform/goform_set_cmd_process goformId=X");
    // The referrer is the URL itself; an empty body makes a GET.
    ASSERT_TRUE(HttpPost(server.Url("/page").toUtf8().constData(), "", nullptr, reply.get()));
    EXPECT_STREQ(reply->data, "GET /page ");
    EXPECT_EQ(server.GetRequests().last().headers.value("referer"), server.Url("/page").toUtf8());
}

TEST(KitHttpPostTest, AnyStatusWithABodySucceedsAndAnEmptyReplyFails)
{
    ScriptedHttpServer server([](ScriptedHttpServer::Request const& request) {
        return request.body == "empty" ? Reply::Make(200) : Reply::Make(500, "{\"result\":\"failure\"}");
    });
    auto reply = NewReply();
    QByteArray const url = server.Url("/goform/goform_set_cmd_process").toUtf8();
    EXPECT_TRUE(HttpPost(url.constData(), "goformId=X", nullptr, reply.get()));
    EXPECT_EQ(reply->size, 20u);
    EXPECT_FALSE(HttpPost(url.constData(), "empty", nullptr, reply.get()));
    EXPECT_FALSE(HttpPost(nullptr, "x", nullptr, reply.get()));
    EXPECT_FALSE(HttpPost("", "x", nullptr, reply.get()));
    EXPECT_FALSE(HttpPost("file:///etc/passwd", "x", nullptr, reply.get()));
}

TEST(KitHttpPostTest, AReplyAboveTheBufferFailsWithoutWritingPastIt)
{
    ScriptedHttpServer server([](ScriptedHttpServer::Request const& request) {
        return Reply::Make(200, QByteArray(request.body.toInt(), 'y'));
    });
    QByteArray const url = server.Url("/").toUtf8();
    auto reply = NewReply();
    EXPECT_TRUE(HttpPost(url.constData(), "40960", nullptr, reply.get()));
    EXPECT_EQ(reply->size, 40960u);
    EXPECT_EQ(reply->data[40960], '\0');
    EXPECT_FALSE(HttpPost(url.constData(), "40961", nullptr, reply.get()));
    EXPECT_FALSE(HttpPost(url.constData(), "200000", nullptr, reply.get()));
}

TEST(KitHttpPostTest, AStalledModemEndsAtTheTimeOutOnTheKitsTimeBase)
{
    ScriptedHttpServer server([](ScriptedHttpServer::Request const&) {
        Reply stalled = Reply::Make(200, "never");
        stalled.ending = Reply::StallBeforeAnswer;
        return stalled;
    });
    KitTestFolder fasterClock("");
    auto reply = NewReply();
    QElapsedTimer timer;
    timer.start();
    // 20 kit seconds are 200 ms here; the shipped kit waits the whole time.
    EXPECT_FALSE(HttpPostEx(server.Url("/").toUtf8().constData(), "x", nullptr, reply.get(), 20));
    EXPECT_LT(timer.elapsed(), 20000);
}

TEST(KitHttpPostTest, NoProxyIsTakenFromTheEnvironmentAndNoRedirectIsFollowed)
{
    ScriptedHttpServer elsewhere([](ScriptedHttpServer::Request const&) { return Reply::Make(200, "proxied"); });
    ScriptedHttpServer server([&](ScriptedHttpServer::Request const& request) {
        if (request.target == "/moved")
            return Reply::Make(302, "moved", {"Location: " + elsewhere.Url("/").toUtf8()});
        return Reply::Make(200, "direct");
    });
    EnvironmentSetting const lowerCaseProxy("http_proxy", elsewhere.Url("").toUtf8());
    EnvironmentSetting const upperCaseProxy("HTTP_PROXY", elsewhere.Url("").toUtf8());
    auto reply = NewReply();
    EXPECT_TRUE(HttpPost(server.Url("/").toUtf8().constData(), "x", nullptr, reply.get()));
    EXPECT_STREQ(reply->data, "direct");
    EXPECT_TRUE(HttpPost(server.Url("/moved").toUtf8().constData(), "x", nullptr, reply.get()));
    EXPECT_STREQ(reply->data, "moved");
    EXPECT_TRUE(elsewhere.GetRequests().isEmpty());
}

TEST(KitHttpPostTest, CountingAddsTheHeadersOfEachRequestAndReply)
{
    ScriptedHttpServer server([](ScriptedHttpServer::Request const&) { return Reply::Make(200, QByteArray(200, 'r')); });
    QByteArray const url = server.Url("/").toUtf8();
    QByteArray const body(100, 'b');
    auto reply = NewReply();
    uint64_t sent = 1, received = 1;
    EXPECT_FALSE(GetCount(&sent, &received));
    ASSERT_TRUE(HttpPost(url.constData(), body.constData(), nullptr, reply.get()));
    ASSERT_TRUE(StartCount());
    ASSERT_TRUE(GetCount(&sent, &received));
    EXPECT_EQ(sent, 0u);
    ASSERT_TRUE(HttpPost(url.constData(), body.constData(), nullptr, reply.get()));
    ASSERT_TRUE(GetCount(&sent, &received));
    EXPECT_EQ(sent, 3426u);
    EXPECT_EQ(received, 3182u);
    ASSERT_TRUE(StopCount());
    ASSERT_TRUE(HttpPost(url.constData(), body.constData(), nullptr, reply.get()));
    EXPECT_FALSE(GetCount(&sent, &received));
    EXPECT_EQ(CHttpManager::GetTxBytes(), 3426u);
}

// The fake modem web server's faults as the transport meets them.
TEST(KitHttpPostTest, FaultsOfTheModemWebServerFailTheRequest)
{
    FakeModemWebProcess modem({R"({"path": "/goform/goform_get_cmd_process", "reply": "{\"imei\":\"1\"}"})"});
    ASSERT_TRUE(modem.IsListening()) << modem.GetStandardError().toStdString();
    KitTestFolder folder(ServerUrlSetting(modem.Url()));
    // A tenth of the time-out: the stall ends in a second, and an answer
    // beats it even on a loaded machine (a hundredth does not).
    DongleKit::KitClock::SetSpeedUp(10);
    auto reply = NewReply();
    ASSERT_TRUE(PostJson_Check("cmd=imei", reply.get(), kFormQuery));
    EXPECT_STREQ(reply->data, "{\"imei\":\"1\"}");
    for (char const* fault : {"drop", "empty", "oversize", "garbage", "stall"})
    {
        modem.Send(QString(R"({"path": "/goform/goform_get_cmd_process", "fault": "%1"})").arg(fault));
        ASSERT_TRUE(modem.WaitForLine(QString("# fault %1 /goform/goform_get_cmd_process").arg(fault)));
        EXPECT_FALSE(PostJson_Check("cmd=imei", reply.get(), kFormQuery)) << fault;
        // The fault hit one request only.
        EXPECT_TRUE(PostJson_Check("cmd=imei", reply.get(), kFormQuery)) << fault;
    }
    EXPECT_EQ(modem.WaitForLines("request POST /goform/goform_get_cmd_process cmd=imei", 11).size(), 11);
}

} // namespace
