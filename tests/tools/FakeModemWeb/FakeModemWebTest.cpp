// The fake modem web server as a program: its journal, its steps and what it refuses.
#include "tests/support/FakeModemWebProcess.h"

#include <QProcess>
#include <QTcpSocket>
#include <QUrl>
#include <gtest/gtest.h>

using Zorv::Testing::FakeModemWebProcess;

namespace {

// One raw request to the fake; its whole answer (empty when none came in time).
QByteArray Exchange(FakeModemWebProcess const& fake, QByteArray const& request)
{
    QUrl const url(fake.Url());
    QTcpSocket socket;
    socket.connectToHost(url.host(), static_cast<quint16>(url.port()));
    if (!socket.waitForConnected(10000))
        return QByteArray();
    socket.write(request);
    QByteArray answer;
    // The answer is complete once the fake closes the connection. A fake that kept it open would
    // cost a wait of 10 s without data, and the caller would get what had come by then.
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(10000))
        answer += socket.readAll();
    // The loop stops as soon as the socket leaves the connected state, so bytes that came together
    // with the close are still in the buffer and are read here.
    return answer + socket.readAll();
}

// The extra headers go in as they are, directly before Content-Length, so each of them must end
// with its own "\r\n". Host is the fake's own authority; a test of a foreign host has to write its
// request itself.
QByteArray Post(FakeModemWebProcess const& fake, QByteArray const& path, QByteArray const& body,
                QByteArray const& extraHeaders = QByteArray())
{
    QByteArray const host = QUrl(fake.Url()).authority().toUtf8();
    return Exchange(fake, "POST " + path + " HTTP/1.1\r\nHost: " + host + "\r\n" + extraHeaders +
                              "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
}

TEST(FakeModemWebTest, HelpAndBadScenariosAnswerWithTheirExitCodes)
{
    QProcess help;
    help.start(FakeModemWebProcess::GetProgramPath(), {"--help"});
    ASSERT_TRUE(help.waitForFinished(30000));
    EXPECT_EQ(help.exitCode(), 0);
    EXPECT_TRUE(help.readAllStandardOutput().startsWith("usage: FakeModemWeb"));

    // A scenario that cannot be used ends the program with code 2 before it listens, and the
    // message names the line, counted from 1.
    FakeModemWebProcess bad({R"({"path": "/x", "fault": "melt"})"});
    EXPECT_FALSE(bad.IsListening());
    EXPECT_EQ(bad.WaitForExit(30000), 2);
    EXPECT_TRUE(bad.GetStandardError().contains("scenario line 1: unknown fault \"melt\""));
}

TEST(FakeModemWebTest, TheJournalMasksSecretsAndPersonalTexts)
{
    FakeModemWebProcess fake({R"({"path": "/goform/goform_set_cmd_process", "reply": "{\"result\":\"success\"}"})"});
    ASSERT_TRUE(fake.IsListening());
    QByteArray const answer =
        Post(fake, "/goform/goform_set_cmd_process", "goformId=ENTER_PUK&PUKNumber=12345678&PinNumber=7359");
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200 OK\r\n")) << answer.toStdString();
    EXPECT_TRUE(answer.endsWith("\r\n\r\n{\"result\":\"success\"}"));
    // No step of the scenario covers this path and the answer is not looked at: the journal has to
    // show the request whatever the fake replies.
    Post(fake, "/api/client/post", "<request><Phone>+79001234567</Phone><Content>hello</Content></request>");
    QStringList const lines = fake.WaitForLines("request ", 2);
    // This has to be an ASSERT, as the indexing below needs both lines.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "request POST /goform/goform_set_cmd_process goformId=ENTER_PUK&PUKNumber=***&PinNumber=***");
    // Form secrets become "***", which hides their length too, while XML texts become their size:
    // "+79001234567" has 12 bytes and "hello" has 5. Names such as goformId=ENTER_PUK stay
    // readable.
    EXPECT_EQ(lines[1],
              "request POST /api/client/post <request><Phone><12 bytes></Phone><Content><5 bytes></Content></request>");
}

TEST(FakeModemWebTest, OtherOriginsHostsAndOversizedRequestsAreRefused)
{
    FakeModemWebProcess fake({R"({"path": "/x", "reply": "fine"})"});
    ASSERT_TRUE(fake.IsListening());
    QByteArray const own = fake.Url().toUtf8();
    EXPECT_TRUE(Post(fake, "/x", "a", "Referer: " + own + "/x\r\n").startsWith("HTTP/1.1 200"));
    EXPECT_TRUE(Post(fake, "/x", "a", "Origin: http://example.com\r\n").startsWith("HTTP/1.1 403"));
    // This Referer starts with the fake's own URL, character for character, so a comparison by
    // prefix alone would let it pass. The whole authority has to match.
    EXPECT_TRUE(Post(fake, "/x", "a", "Referer: " + own + ".example.com/\r\n").startsWith("HTTP/1.1 403"));
    // Sent without Post, which would fill in the right Host. There is no Origin or Referer here,
    // so the refusal rests on Host alone.
    EXPECT_TRUE(Exchange(fake, "GET /x HTTP/1.1\r\nHost: example.com\r\n\r\n").startsWith("HTTP/1.1 403"));
    // The path is the one that answers 200 above, so it is the body of 66560 bytes that gets the
    // 413.
    EXPECT_TRUE(Post(fake, "/x", QByteArray(65 * 1024, 'b')).startsWith("HTTP/1.1 413"));
    EXPECT_TRUE(Post(fake, "/missing", "a").startsWith("HTTP/1.1 404"));
}

TEST(FakeModemWebTest, StepsWaitForTheirRequestAndFaultsLastOnceOrAlways)
{
    // The fault is held back until a request for /first arrives, so the first request for /x below
    // still gets the plain reply.
    FakeModemWebProcess fake({
        R"({"path": "/x", "reply": "fine"})",
        R"({"when": "/first", "path": "/x", "fault": "status", "status": 500, "always": true})",
    });
    ASSERT_TRUE(fake.IsListening());
    EXPECT_TRUE(Post(fake, "/x", "a").startsWith("HTTP/1.1 200"));
    Post(fake, "/first", "a");
    // The journal line tells that the fault is in force; without this wait the next request could
    // overtake it.
    ASSERT_TRUE(fake.WaitForLine("# fault status /x"));
    // Two rounds tell "always" from a fault that is used up by one request, which would give 200
    // in the second round.
    for (int i = 0; i < 2; ++i)
    {
        QByteArray const answer = Post(fake, "/x", "a");
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 500")) << answer.toStdString();
        // The status fault changes only the status line; the body is still that of the reply step.
        EXPECT_TRUE(answer.endsWith("fine"));
    }
    fake.Send(R"({"path": "/x", "clear": true})");
    ASSERT_TRUE(fake.WaitForLine("# clear /x"));
    // The clear takes the reply away along with the fault, so the path is unknown again and gives
    // 404, not 200.
    EXPECT_TRUE(Post(fake, "/x", "a").startsWith("HTTP/1.1 404"));
    fake.Send(R"({"after": 10, "quit": true})");
    EXPECT_EQ(fake.WaitForExit(30000), 0);
    EXPECT_TRUE(fake.WaitForLine("# quit"));
}

} // namespace

namespace {

// The operation is put inside Request inside the family's element, so a Select of SIM and one of
// News differ only in the family.
QByteArray PostXmlRequest(FakeModemWebProcess const& fake, QByteArray const& family, QByteArray const& operation)
{
    return Post(fake, "/api/client/post",
                "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<RovezOvudo><" + family + "><Request>" + operation +
                    "</Request></" + family + "></RovezOvudo>");
}

TEST(FakeModemWebTest, XmlClientApiMovesOperationResultsAfterTheModemsDelay)
{
    FakeModemWebProcess fake({R"({"modem": {"sim": "PinRequired", "pin": "1111", "delayMs": 300}})"});
    ASSERT_TRUE(fake.IsListening());
    ASSERT_EQ(fake.WaitForLines("# modem", 1).size(), 1);
    QByteArray const select = "<Select></Select>";
    // Error code 0 only says that the operation was taken. 2222 is not the PIN 1111, yet that
    // shows up later, under News.
    EXPECT_TRUE(PostXmlRequest(fake, "SIM", "<EnterPIN><PIN>2222</PIN></EnterPIN>")
                    .endsWith("<SIM><Response><EnterPIN></EnterPIN></Response></SIM>"
                              "<Error><ErrorCode>0</ErrorCode></Error></RovezOvudo>"));
    // This read has to reach the fake within the 300 ms delay, so nothing slow may come between it
    // and the PIN request.
    EXPECT_TRUE(PostXmlRequest(fake, "News", select).contains("<PINEnterResult>Processing</PINEnterResult>"));
    EXPECT_TRUE(fake.WaitUntil(
        [&] { return PostXmlRequest(fake, "News", select).contains("<PINEnterResult>Fail</PINEnterResult>"); }));
    QByteArray const sim = PostXmlRequest(fake, "SIM", select);
    EXPECT_TRUE(sim.contains("<SIMstate>PinRequired</SIMstate>"));
    EXPECT_TRUE(sim.contains("<PinRemainingTimes>2</PinRemainingTimes>"));

    // A device error for one operation, then a reply without its code.
    fake.Send(R"({"modem": {"errors": {"Select": 12}}})");
    // The count covers all modem steps so far: the one of the scenario and the one just sent.
    // Waiting for it keeps the next request from meeting the old state.
    ASSERT_EQ(fake.WaitForLines("# modem", 2).size(), 2);
    EXPECT_TRUE(PostXmlRequest(fake, "SIM", select).contains("<Error><ErrorCode>12</ErrorCode></Error>"));
    fake.Send(R"({"modem": {"errors": {}, "omitErrorCode": true, "root": "Other"}})");
    ASSERT_EQ(fake.WaitForLines("# modem", 3).size(), 3);
    QByteArray const bare = PostXmlRequest(fake, "SIM", select);
    // The root element takes the new name, while the Select answer inside it stays; only the code
    // within Error is gone.
    EXPECT_TRUE(bare.contains("<Other><SIM><Response><Select>")) << bare.toStdString();
    EXPECT_TRUE(bare.endsWith("<Error></Error></Other>"));
    EXPECT_TRUE(Post(fake, "/api/client/post", "not xml").startsWith("HTTP/1.1 400"));
}

} // namespace
