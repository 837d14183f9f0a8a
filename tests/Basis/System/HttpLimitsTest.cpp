// The client's bounds against servers that connect, answer or send too slowly
// or too much. Time is a fake tick count that moves a step at every reading,
// so every limit trips after a known number of the client's progress ticks,
// whatever the machine's load.
#include "Basis/System/Environment.h"
#include "Basis/System/HttpUtils.h"
#include "tests/support/ScriptedHttpServer.h"
#include "tests/support/TestRoot.h"

#include <QFile>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Zorv::System;
using namespace Zorv::Testing;
using Reply = ScriptedHttpServer::Reply;
using Request = ScriptedHttpServer::Request;

namespace {

std::atomic<uint32_t> ticks{0};
std::atomic<uint32_t> tickStep{0};

uint32_t SteppingTicks()
{
    return ticks.fetch_add(tickStep) + tickStep;
}

// A listener whose one-place accept queue is full: a further connect is
// never answered, as a host that drops the client's packets.
class UnansweringListener
{
public:
    UnansweringListener()
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), size);
        listen(listener_, 0);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        filler_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        connect(filler_, reinterpret_cast<sockaddr*>(&address), size);
    }
    ~UnansweringListener()
    {
        close(filler_);
        close(listener_);
    }
    QString Url() const { return QString("http://127.0.0.1:%1/").arg(port_); }

private:
    int listener_;
    int filler_;
    int port_;
};

class HttpLimitsTest : public testing::Test
{
protected:
    // Each reading of the clock moves it by step milliseconds.
    static void StepTime(uint32_t step)
    {
        tickStep = step;
        Environment::SetTickCountSource(&SteppingTicks);
    }
    void TearDown() override { Environment::SetTickCountSource(nullptr); }

    static Reply Dripping(QByteArray const& body, int partBytes)
    {
        Reply reply = Reply::Make(200, body);
        reply.ending = Reply::DripAfterPart;
        reply.partBytes = partBytes;
        return reply;
    }

    // count chunks of one byte, each line padded by an extension of padBytes.
    static QByteArray PaddedChunks(int count, int padBytes)
    {
        QByteArray body;
        for (int i = 0; i < count; ++i)
            body += "1;x=" + QByteArray(padBytes, 'p') + "\r\nc\r\n";
        return body + "0\r\n\r\n";
    }

    static QString FailureOf(std::function<void()> const& exchange)
    {
        try
        {
            exchange();
        }
        catch (HttpException const& e)
        {
            return e.GetMessage();
        }
        return "no failure";
    }

    TestRoot root;
};

} // namespace

// A byte every few milliseconds never stalls the exchange, yet a text answer
// ends at the time-outs' sum and a file at the lowest rate.
TEST_F(HttpLimitsTest, ADrippingServerMeetsTheDeadlineOrTheRate)
{
    QByteArray const body(100000, 'd');
    ScriptedHttpServer server([&](Request const&) { return Dripping(body, 10); });
    // The stall limit (30 s of ticks without a byte) is far beyond the drip's pauses.
    HttpTimeouts const timeouts(1000, 1000, 30000, 1000);
    StepTime(100);
    EXPECT_EQ(FailureOf([&] { HttpUtils::DownloadToString(server.Url("/text"), timeouts); }),
              "Answer timeout exceeded");
    EXPECT_EQ(FailureOf([&] {
                  HttpUtils::UploadAndDownloadToString(server.Url("/post"), "x", 1, timeouts,
                                                       HttpUtils::ProgressDelegate());
              }),
              "Answer timeout exceeded");

    HttpLimits limits = HttpLimits::File();
    limits.minimumRate = 500;
    QString const path = root.GetPath() + "/file.bin";
    EXPECT_EQ(FailureOf([&] { HttpUtils::DownloadToFile(server.Url("/file"), path, {}, limits); }),
              "Receiving rate below 500 bytes per second");
    // Each attempt went on from what the one before had kept.
    QList<Request> const requests = server.GetRequests();
    ASSERT_EQ(requests.size(), 5);
    EXPECT_EQ(requests.at(2).headers.value("range"), "");
    EXPECT_TRUE(requests.at(3).headers.value("range").startsWith("bytes="));
    EXPECT_TRUE(requests.at(4).headers.value("range").startsWith("bytes="));
}

TEST_F(HttpLimitsTest, AFastFileKeepsTheRateUnderTheSameClock)
{
    QByteArray const body(200000, 'f');
    ScriptedHttpServer server([&](Request const&) { return Reply::Make(200, body); });
    StepTime(100);
    QString const path = root.GetPath() + "/file.bin";
    EXPECT_TRUE(HttpUtils::DownloadToFile(server.Url("/file"), path, {}, HttpLimits::File()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), body);
}

TEST_F(HttpLimitsTest, AConnectionThatIsNeverAnsweredEndsAtTheConnectingLimit)
{
    UnansweringListener listener;
    // Two ticks pass the limit; the sending time-out alone would allow far more.
    StepTime(10000);
    HttpTimeouts const timeouts(5000, 10000, 1000000, 1000000);
    EXPECT_EQ(FailureOf([&] { HttpUtils::DownloadToString(listener.Url(), timeouts); }),
              "Error when downloading \"" + listener.Url() +
                  "\". Cannot connect to the server. Connecting timeout exceeded");
}

TEST_F(HttpLimitsTest, AnAnswerPastTheCapIsRefusedWithoutReadingOn)
{
    struct Case
    {
        char const* name;
        int bodyBytes;
        bool declared;
        Reply::Ending ending;
        bool refused;
    } const cases[] = {
        {"exactly the cap", 4096, true, Reply::Complete, false},
        {"one byte more", 4097, true, Reply::Complete, true},
        {"one byte more, no length declared", 4097, false, Reply::Complete, true},
        // The server would stall after the head: only the declared length can end it at once.
        {"a declared length past the cap", 1000000, true, Reply::StallAfterPart, true},
    };
    for (Case const& c : cases)
    {
        Reply reply = Reply::Make(200, QByteArray(c.bodyBytes, 'x'), {}, c.declared);
        reply.ending = c.ending;
        ScriptedHttpServer server([&](Request const&) { return reply; });
        HttpTimeouts const patient(100000, 100000, 100000, 100000);
        for (bool post : {false, true})
        {
            QString const failure = FailureOf([&] {
                QString const answer =
                    post ? HttpUtils::UploadAndDownloadToString(server.Url("/"), "x", 1, patient, HttpLimits::Text(4096))
                         : HttpUtils::DownloadToString(server.Url("/"), patient, HttpLimits::Text(4096));
                EXPECT_EQ(answer.size(), c.bodyBytes) << c.name;
            });
            EXPECT_EQ(failure, c.refused ? "Answer larger than 4096 bytes" : "no failure") << c.name << post;
        }
    }
}

TEST_F(HttpLimitsTest, AFilePastTheCapIsRefusedOnceAndNotRetried)
{
    QByteArray const body(21000, 'f');
    ScriptedHttpServer server([&](Request const&) { return Reply::Make(200, body); });
    QString const path = root.GetPath() + "/file.bin";
    HttpLimits const small = HttpLimits::File(20000);
    EXPECT_EQ(FailureOf([&] { HttpUtils::DownloadToFile(server.Url("/file"), path, {}, small); }),
              "Answer larger than 20000 bytes");
    EXPECT_EQ(server.GetRequests().size(), 1);
    // Resumed: the server's declared size is refused before anything is asked for.
    EXPECT_EQ(FailureOf([&] { HttpUtils::ResumeDownloadToFile(server.Url("/file"), path, {}, small); }),
              "Answer larger than 20000 bytes");
    QList<Request> const requests = server.GetRequests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests.at(1).method, "HEAD");
}

// The cancel check runs while nothing moves, in each phase, so a stopping
// caller never waits for a time-out.
TEST_F(HttpLimitsTest, ACancelEndsAnExchangeInEveryPhase)
{
    Reply silent = Reply::Make(200, QByteArray(50000, 's'));
    silent.ending = Reply::StallBeforeAnswer;
    Reply stalled = Reply::Make(200, QByteArray(50000, 's'));
    stalled.ending = Reply::StallAfterPart;
    stalled.partBytes = 100;
    HttpTimeouts const patient(100000, 100000, 100000, 100000);
    enum Kind
    {
        Text,
        File,
        Resume, // a part on disk: the sizing HEAD comes first
        Size,
    };
    struct Case
    {
        char const* name;
        Reply reply;
        Kind kind;
    } const cases[] = {
        {"no answer yet, text", silent, Text},   {"half an answer, text", stalled, Text},
        {"no answer yet, file", silent, File},   {"half a file", stalled, File},
        {"an unanswered HEAD of a resumed file", silent, Resume},
        {"an unanswered HEAD", silent, Size},
    };
    QString const path = root.GetPath() + "/file.bin";
    for (Case const& c : cases)
    {
        ScriptedHttpServer server([&](Request const&) { return c.reply; });
        HttpLimits limits = c.kind == Text ? HttpLimits() : HttpLimits::File();
        limits.isCanceled = [&server] { return !server.GetRequests().isEmpty(); };
        QFile::remove(path);
        try
        {
            switch (c.kind)
            {
            case Text:
                HttpUtils::DownloadToString(server.Url("/text"), patient, limits);
                break;
            case File:
                HttpUtils::DownloadToFile(server.Url("/file"), path, {}, limits);
                break;
            case Resume:
                ASSERT_TRUE(QFile(path).open(QIODevice::WriteOnly)) << c.name;
                HttpUtils::ResumeDownloadToFile(server.Url("/file"), path, {}, limits);
                break;
            case Size:
                HttpUtils::GetFileSize(server.Url("/file"), patient, limits);
                break;
            }
            ADD_FAILURE() << c.name;
        }
        catch (HttpCanceledException const&)
        {
        }
        EXPECT_EQ(server.GetRequests().size(), 1) << c.name;
    }

    UnansweringListener listener;
    HttpLimits stop;
    stop.isCanceled = [] { return true; };
    EXPECT_THROW(HttpUtils::DownloadToString(listener.Url(), patient, stop), HttpCanceledException);
}

// What HTTP forbids is refused before any of the body counts, and a file
// download does not ask again.
TEST_F(HttpLimitsTest, AnAnswerFramedAgainstHttpIsRefused)
{
    QByteArray const chunked = "5\r\nhello\r\n0\r\n\r\n";
    struct Case
    {
        char const* name;
        QList<QByteArray> headers;
        QByteArray body;
        bool withLength;
        char const* failure;
    } const cases[] = {
        {"a length beside chunked coding", {"Transfer-Encoding: chunked"}, chunked, true,
         "Refused answer: both Transfer-Encoding and Content-Length"},
        {"a length that is no number", {"Content-Length: 12abc"}, "hello", false,
         "Refused answer: Content-Length \"12abc\" is no length"},
        {"two lengths that differ", {"Content-Length: 5", "Content-Length: 4"}, "hello", false,
         "Refused answer: two different Content-Length values"},
        {"chunked alone", {"Transfer-Encoding: chunked"}, chunked, false, "no failure"},
        {"the same length twice", {"Content-Length: 5", "Content-Length: 5"}, "hello", false, "no failure"},
    };
    QString const path = root.GetPath() + "/file.bin";
    for (Case const& c : cases)
    {
        ScriptedHttpServer server([&](Request const&) { return Reply::Make(200, c.body, c.headers, c.withLength); });
        EXPECT_EQ(FailureOf([&] { HttpUtils::DownloadToString(server.Url("/text")); }), c.failure) << c.name;
        EXPECT_EQ(FailureOf([&] { HttpUtils::DownloadToFile(server.Url("/file"), path, {}, HttpLimits::File()); }),
                  c.failure)
            << c.name;
        EXPECT_EQ(server.GetRequests().size(), 2) << c.name;
        // The sizing HEAD of a resumed download meets the same rule.
        EXPECT_EQ(FailureOf([&] { HttpUtils::GetFileSize(server.Url("/file")); }), c.failure) << c.name;
    }
}

// A read budget shared by the exchanges of a run counts every byte their
// connections receive, chunk lines included, over the attempts of a file and
// its start over after a range answered whole: the run ends as the budget
// would be passed, with no attempt more.
TEST_F(HttpLimitsTest, AReadBudgetCountsEveryAttemptAndEndsTheRun)
{
    QByteArray const body(50000, 'b');
    Reply dropped = Reply::Make(200, body);
    dropped.ending = Reply::DropAfterPart;
    dropped.partBytes = 20000;
    struct Case
    {
        char const* name;
        Reply reply;
        bool resumed; // a part on disk, which the server's whole answers start over
        int requests;
    } const cases[] = {
        // 20,000 bytes an attempt: the third passes 50,000.
        {"every attempt dropped", dropped, false, 3},
        // The HEAD, then the first GET's whole answer passes it.
        {"a range answered whole", Reply::Make(200, QByteArray(60000, 'w')), true, 2},
        // One byte of file in each chunk, the rest of its line an extension
        // the decoded body never shows: the wire's bytes count, not the file's.
        {"chunks padded by their extensions",
         Reply::Make(200, PaddedChunks(40, 5000), {"Transfer-Encoding: chunked"}, false), false, 1},
    };
    QString const path = root.GetPath() + "/file.bin";
    for (Case const& c : cases)
    {
        ScriptedHttpServer server([&](Request const&) { return c.reply; });
        QFile::remove(path);
        if (c.resumed)
        {
            QFile part(path);
            ASSERT_TRUE(part.open(QIODevice::WriteOnly) && part.write(QByteArray(100, 'p')) == 100) << c.name;
        }
        HttpReadBudget budget(50000);
        HttpLimits limits = HttpLimits::File();
        limits.readBudget = &budget;
        EXPECT_EQ(FailureOf([&] {
                      if (c.resumed)
                          HttpUtils::ResumeDownloadToFile(server.Url("/file"), path, {}, limits);
                      else
                          HttpUtils::DownloadToFile(server.Url("/file"), path, {}, limits);
                  }),
                  "Read budget of 50000 bytes spent")
            << c.name;
        EXPECT_EQ(server.GetRequests().size(), c.requests) << c.name;
        EXPECT_GT(budget.GetRead(), 40000) << c.name;
        EXPECT_LE(budget.GetRead(), 50000) << c.name;
    }
}

// A text answer under no budget of a run: chunk lines padded without end
// end the exchange at twice its cap and a MiB, though its body stays tiny.
TEST_F(HttpLimitsTest, AnExchangeUnderNoBudgetReadsAtMostTwiceItsCapAndAMiB)
{
    ScriptedHttpServer server([&](Request const&) {
        return Reply::Make(200, PaddedChunks(600, 4000), {"Transfer-Encoding: chunked"}, false);
    });
    EXPECT_EQ(FailureOf([&] { HttpUtils::DownloadToString(server.Url("/text"), HttpTimeouts::Default, HttpLimits::Text(1000)); }),
              QString("Read budget of %1 bytes spent").arg(2 * 1000 + 1024 * 1024));
    // An honest chunked answer of the same cap is read whole.
    ScriptedHttpServer honest([&](Request const&) {
        return Reply::Make(200, PaddedChunks(1000, 0), {"Transfer-Encoding: chunked"}, false);
    });
    EXPECT_EQ(HttpUtils::DownloadToString(honest.Url("/text"), HttpTimeouts::Default, HttpLimits::Text(1000)),
              QString(1000, 'c'));
}

// A server that holds a retry's connection without a byte: the cancel asked
// meanwhile ends the download while the server still holds it, not at the
// HTTP library's own second-long wait.
TEST_F(HttpLimitsTest, ACancelDuringARetrysHeldConnectionEndsItWhileHeld)
{
    // Far past the client's twenty looks at the cancel query, short of the library's own second-long wait.
    std::chrono::milliseconds const hold(900);
    std::mutex mutex;
    std::condition_variable returned;
    bool downloadReturned = false;
    bool heldUntilReturn = false;
    Reply dropped = Reply::Make(200, QByteArray(5000, 'd'));
    dropped.ending = Reply::DropAfterPart;
    dropped.partBytes = 1000;
    std::atomic<int> requests{0};
    auto server = std::make_unique<ScriptedHttpServer>([&](Request const&) {
        if (++requests == 1)
            return dropped;
        std::unique_lock<std::mutex> lock(mutex);
        heldUntilReturn = returned.wait_for(lock, hold, [&] { return downloadReturned; });
        return Reply::Make(500);
    });
    // Asked for at the client's twentieth look during the hold: the dozen
    // or so that follow the request come at once, the later ones only after
    // a wait for the silent connection.
    std::atomic<int> looks{0};
    HttpLimits limits = HttpLimits::File();
    limits.isCanceled = [&] { return requests >= 2 && ++looks >= 20; };
    QString const path = root.GetPath() + "/file.bin";
    EXPECT_THROW(HttpUtils::DownloadToFile(server->Url("/file"), path, {}, limits), HttpCanceledException);
    {
        std::lock_guard<std::mutex> lock(mutex);
        downloadReturned = true;
    }
    returned.notify_all();
    // Its thread ends with the held answer.
    server.reset();
    EXPECT_EQ(requests, 2);
    EXPECT_TRUE(heldUntilReturn);
}
