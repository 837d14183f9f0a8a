/*
 * Runs the static HttpUtils functions against servers on the local machine and checks both ends of
 * each exchange. Most cases give a ScriptedHttpServer a lambda that chooses the answer, make the
 * call, compare the returned text, file or exception, and then read the recorded requests to see
 * what was asked. The fixture supplies a scratch folder and two sets of time limits. The user
 * agent, the certificate file and the proxy variables outlive the call that sets them, so the
 * order of calls and the restoring steps matter to whatever runs later in the same process.
 */
#include "Basis/System/HttpUtils.h"
#include "Basis/System/RuntimePaths.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ScriptedHttpServer.h"
#include "tests/support/TestPki.h"
#include "tests/support/TestRoot.h"
#include "tools/ToolSupport/LocalHttpsServer.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <memory>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Zorv::System;
using namespace Zorv::Testing;
using Reply = ScriptedHttpServer::Reply;
using Request = ScriptedHttpServer::Request;

namespace {

// The explicit length 21 keeps the zero byte and what follows it, which a plain C string would cut
// off. Repeated 1000 times this gives 21000 bytes, the size behind the progress figures below. The
// content recurs every 21 bytes, so cases that must notice a misplaced piece use PositionalBytes
// instead.
QByteArray const Resource = QByteArray("0123456789\0abcdefghij", 21).repeated(1000);

// Serves Resource, honouring "Range: bytes=N-" with 206.
Reply ServeResource(Request const& request)
{
    QByteArray const range = request.headers.value("range");
    if (!range.startsWith("bytes="))
        return Reply::Make(200, Resource);
    // For "bytes=1000-" the dash is at index 10, so mid(6, 4) yields 1000. The answer then carries
    // the last 20000 bytes and names the range 1000-20999/21000, its end being inclusive.
    int const from = range.mid(6, range.indexOf('-') - 6).toInt();
    return Reply::Make(206, Resource.mid(from),
                       {"Content-Range: bytes " + QByteArray::number(from) + "-" +
                        QByteArray::number(Resource.size() - 1) + "/" + QByteArray::number(Resource.size())});
}

// No period: each byte depends on where it stands.
QByteArray PositionalBytes(int size)
{
    QByteArray bytes(size, '\0');
    // The start value is fixed, so a shorter result is the beginning of a longer one:
    // PositionalBytes(50005) opens with exactly the bytes of PositionalBytes(50000). The resume
    // cases rely on this.
    quint32 state = 2463534242u;
    for (char& byte : bytes)
    {
        // Unsigned arithmetic wraps modulo 2^32 by definition, so the sequence is the same on
        // every run.
        state = state * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat after short
        // cycles.
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

QByteArray ReadFile(QString const& path)
{
    // A file that cannot be opened reads as empty, so callers see no difference between a missing
    // file and one of zero bytes.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Exchanges run with the library's own time limits, so a loaded machine cannot
// make them time out; only the stall cases use short limits, and there the
// server stalls until it is stopped.
class HttpUtilsTest : public testing::Test
{
protected:
    // Every call within a test gives the same path. Loops that reuse it must write their own
    // starting content each turn, or they begin with what the previous case left.
    QString FilePath() const { return root.GetPath() + "/downloads/file.bin"; }

    static HttpTimeouts const Fast;
    static HttpTimeouts const Explicit;
    TestRoot root;
};

HttpTimeouts const HttpUtilsTest::Fast(300, 300, 300, 300);
HttpTimeouts const HttpUtilsTest::Explicit(20000, 20000, 20000, 20000);

} // namespace

TEST_F(HttpUtilsTest, TextKeepsZeroBytesAndUtf8AndCarriesTheUserAgent)
{
    // Six bytes per repeat, the last two being one UTF-8 character, so the 18000-byte body has
    // many places where a chunk border could split a character.
    QByteArray const body = QByteArray("a\0b \xc3\xa9", 6).repeated(3000);
    ScriptedHttpServer server([&](Request const&) { return Reply::Make(200, body); });

    EXPECT_EQ(HttpUtils::DownloadToString(server.Url("/text")), QString::fromUtf8(body));
    // The setting outlives this call and has no counterpart here that clears it. The download that
    // expects the state before it must therefore come first.
    HttpUtils::SetUserAgentVersion("Velanta Internet", "VLT2.3.5.6606");
    EXPECT_EQ(HttpUtils::DownloadToString(server.Url("/text"), Explicit), QString::fromUtf8(body));

    QList<Request> const requests = server.GetRequests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].method, "GET");
    // value() returns an empty array for a missing header too, so only contains() shows that the
    // header was sent at all.
    EXPECT_TRUE(requests[0].headers.contains("user-agent"));
    EXPECT_EQ(requests[0].headers.value("user-agent"), "");
    EXPECT_TRUE(requests[1].headers.value("user-agent").startsWith("Velanta Internet/VLT2.3.5.6606 (Linux "));
    EXPECT_TRUE(requests[1].headers.value("user-agent").endsWith(")"));
}

TEST_F(HttpUtilsTest, AnswerStatusesBecomeTheirExceptions)
{
    struct Case
    {
        int status;
        QList<QByteArray> headers;
        char const* message;
        // -1 marks a row that must not end in HttpUnauthorizedException, and a null newUrl one
        // that must not end in HttpRedirectException. A 401 without Retry-After expects 0, which
        // is why 0 cannot serve as the marker.
        int retryAfter;
        char const* newUrl;
    } const cases[] = {
        {302, {"Location: http://elsewhere/x"},
         "Request must be redirected to another url. Response status code: 302. New url: http://elsewhere/x", -1,
         "http://elsewhere/x"},
        {401, {"Retry-After: 120"}, "Server can not immediately authenticate the client. Retry request after 120 sec",
         120, nullptr},
        {401, {}, "Server can not immediately authenticate the client. Retry request after 0 sec", 0, nullptr},
        {300, {}, "Cannot connect to the server. Response status code: 300", -1, nullptr},
        {404, {}, "Cannot connect to the server. Response status code: 404", -1, nullptr},
        {500, {}, "Cannot connect to the server. Response status code: 500", -1, nullptr},
    };
    for (auto const& c : cases)
    {
        ScriptedHttpServer server([&](Request const&) { return Reply::Make(c.status, "body", c.headers); });
        try
        {
            HttpUtils::DownloadToString(server.Url("/"));
            // Reached only if no exception came. The failure is recorded without throwing, so the
            // loop goes on to the next status.
            ADD_FAILURE() << c.status;
        }
        catch (HttpRedirectException const& e)
        {
            // The Location is only reported, not followed: the host it names has no server in this
            // test.
            EXPECT_EQ(e.GetNewUrl(), QString(c.newUrl));
            EXPECT_EQ(e.GetMessage(), QString(c.message));
        }
        catch (HttpUnauthorizedException const& e)
        {
            EXPECT_EQ(e.GetRetryAfter(), c.retryAfter);
            EXPECT_EQ(e.GetMessage(), QString(c.message));
        }
        catch (HttpException const& e)
        {
            // The handlers for the special exceptions stand before this one, as the first matching
            // handler wins. A 302 or 401 that arrives here as a plain HttpException fails on this
            // check.
            EXPECT_TRUE(c.newUrl == nullptr && c.retryAfter < 0) << c.status;
            EXPECT_EQ(e.GetMessage(), QString(c.message));
            EXPECT_EQ(e.GetStatusCode(), c.status);
        }
    }
}

TEST_F(HttpUtilsTest, UploadSendsTheWholeBodyAndRefusesAnErrorAnswer)
{
    // The lambda reads this variable by reference at each request, so assigning it between two
    // calls changes the next answer without a new server.
    int status = 200;
    ScriptedHttpServer server([&](Request const& request) { return Reply::Make(status, "echo:" + request.body); });
    // Four letters, a zero byte and six letters make 11. The length must be passed along, since
    // strlen would stop at 4.
    QByteArray const data("stat\0istics", 11);

    HttpUtils::UploadBytes(server.Url("/upload"), data.constData(), data.size(), {{"X-Kind", "raw"}},
                           HttpUtils::ProgressDelegate());
    EXPECT_EQ(HttpUtils::UploadAndDownloadToString(server.Url("/upload"), data.constData(), data.size(),
                                                   HttpUtils::ProgressDelegate()),
              QString::fromUtf8("echo:" + data));
    // Success is not tied to 200: an answer without content must also count as delivered.
    status = 204;
    HttpUtils::UploadBytes(server.Url("/upload"), data.constData(), data.size(), HttpUtils::ProgressDelegate());
    status = 500;
    try
    {
        HttpUtils::UploadBytes(server.Url("/upload"), data.constData(), data.size(), HttpUtils::ProgressDelegate());
        ADD_FAILURE() << "a 500 answer was taken as delivered";
    }
    catch (HttpException const& e)
    {
        EXPECT_EQ(e.GetStatusCode(), 500);
    }

    QList<long long> totals;
    // Returning false from the delegate asks for cancellation. The totals are collected to show
    // that the first report already names the full 11 bytes.
    HttpUtils::ProgressDelegate const refuse([&](long long total, long long) {
        totals.append(total);
        return false;
    });
    EXPECT_THROW(HttpUtils::UploadBytes(server.Url("/upload"), data.constData(), data.size(), refuse),
                 HttpCanceledException);
    // value(0) yields 0 for an empty list, so a delegate that was never called shows as a failed
    // comparison and not as a crash.
    EXPECT_EQ(totals.value(0), data.size());

    QList<Request> const requests = server.GetRequests();
    // Four exchanges have finished before the cancelled one, which may or may not have got as far
    // as the server, hence "at least".
    ASSERT_GE(requests.size(), 4);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, data);
    EXPECT_EQ(requests[0].headers.value("x-kind"), "raw");
}

TEST_F(HttpUtilsTest, FileSizeComesFromTheHeadAnswer)
{
    bool withLength = true;
    ScriptedHttpServer server([&](Request const&) { return Reply::Make(200, Resource, {}, withLength); });
    EXPECT_EQ(HttpUtils::GetFileSize(server.Url("/file")), Resource.size());
    // An answer that tells no length gives 0, so callers cannot distinguish an unknown size from
    // an empty file by this result alone.
    withLength = false;
    EXPECT_EQ(HttpUtils::GetFileSize(server.Url("/file"), Explicit), 0);
    EXPECT_EQ(server.GetRequests().value(0).method, "HEAD");
}

TEST_F(HttpUtilsTest, ResumeAsksForTheRestAndReportsProgressFromWhatIsOnDisk)
{
    ScriptedHttpServer server(&ServeResource);
    QDir().mkpath(root.GetPath() + "/downloads");
    ASSERT_TRUE(WriteTestFile(FilePath(), Resource.left(1000)));
    QList<QPair<long long, long long>> progress;
    HttpUtils::ProgressDelegate const record([&](long long total, long long done) {
        progress.append({total, done});
        return true;
    });

    // True means that bytes were fetched. The false expected further down means the file was
    // already complete, while failures are reported by exceptions.
    EXPECT_TRUE(HttpUtils::ResumeDownloadToFile(server.Url("/file"), FilePath(), record, false));
    EXPECT_EQ(ReadFile(FilePath()), Resource);
    QList<Request> const requests = server.GetRequests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].method, "HEAD");
    EXPECT_EQ(requests[1].headers.value("range"), "bytes=1000-");
    ASSERT_FALSE(progress.isEmpty());
    using Progress = QPair<long long, long long>;
    // The two numbers count from different points: total is what is still to fetch, 21000 - 1000 =
    // 20000, while done includes the 1000 bytes on disk and so ends at 21000. Dividing one by the
    // other does not give a fraction of the file.
    EXPECT_EQ(progress.first(), Progress(Resource.size() - 1000, 1000));
    EXPECT_EQ(progress.last().second, Resource.size());
    EXPECT_EQ(QFileInfo(FilePath()).permissions() & QFileDevice::WriteOther, 0);

    // Complete: one HEAD, progress (size, size), nothing downloaded.
    progress.clear();
    EXPECT_FALSE(HttpUtils::ResumeDownloadToFile(server.Url("/file"), FilePath(), record, false));
    EXPECT_EQ(server.GetRequests().size(), 3);
    EXPECT_EQ(progress, QList<Progress>{Progress(Resource.size(), Resource.size())});
}

TEST_F(HttpUtilsTest, ResumeStartsOverWhenTheRangeCannotApply)
{
    struct Case
    {
        char const* name;
        QByteArray onDisk;
        bool honourRange;
    } const cases[] = {
        {"local file larger than the remote one", Resource + "tail", true},
        {"ranged request answered with the whole resource", Resource.left(500), false},
    };
    // In the first case 21004 local bytes stand against 21000 remote ones, so the file cannot be a
    // beginning of the resource. In the second, appending the full answer to the 500 bytes would
    // leave 21500. Both must end with exactly the resource.
    for (auto const& c : cases)
    {
        ScriptedHttpServer server([&](Request const& request) {
            return c.honourRange ? ServeResource(request) : Reply::Make(200, Resource);
        });
        QDir().mkpath(root.GetPath() + "/downloads");
        ASSERT_TRUE(WriteTestFile(FilePath(), c.onDisk));
        EXPECT_TRUE(HttpUtils::ResumeDownloadToFile(server.Url("/file"), FilePath(), {}, false)) << c.name;
        EXPECT_EQ(ReadFile(FilePath()), Resource) << c.name;
    }
}

// What a resume leaves on disk, per answer of the server. The file's bytes
// depend on their position, so a part appended at the wrong place shows.
TEST_F(HttpUtilsTest, ResumeKeepsThePartUnlessTheServerAnswersForTheWholeFile)
{
    int const size = 50000;
    int const part = 1000;
    QByteArray const file = PositionalBytes(size);
    // The answers to HEAD have an empty body, so the real size has to be given as a header of its
    // own.
    QByteArray const length = "Content-Length: " + QByteArray::number(size);
    auto const range = [](long long first, long long last, long long total) {
        return "Content-Range: bytes " + QByteArray::number(first) + "-" + QByteArray::number(last) + "/" +
               QByteArray::number(total);
    };
    // What the resume learns about the size before it asks for bytes. The table expects a length
    // of 0 to be handled like no length at all, not as an empty file.
    enum Head
    {
        WithLength,
        WithoutLength,
        LengthZero,
    };
    enum Get
    {
        Honest,        // 206 for the rest; 416 past the end
        Whole200,      // the range ignored
        WholeAs206,    // "bytes 0-" and the whole file, whatever was asked
        OtherTotal,    // the rest, but of a larger file
        PastTheEnd,    // the rest and more, its total unnamed
        LongerBody,    // the rest, then bytes past the range, without a length
        HonestButCut,  // the rest, cut off after 100 bytes
        Uncountable,   // from byte 0 to the largest number, its total unnamed
        ShortUnnamed,  // the rest's first 100 bytes as all there is, its total unnamed
        Short200,      // the range ignored: the file's first 300 bytes, no length, then the close
    };
    struct Case
    {
        char const* name;
        QByteArray onDisk;
        Head head;
        Get get;
        // A refused answer leaves the 1000 bytes as they were, so a later resume can still use
        // them. "short body" is different: its bytes are valid as far as they go, so three tries
        // add 100 each and leave 1300, asking from 1000, 1100 and 1200.
        int left; // what the file holds afterwards: its first bytes (-1: some, short of the whole)
        bool fails;
        // One entry per GET. Three equal entries mean that each try was refused before anything
        // was written; HEAD requests are not listed.
        QList<QByteArray> ranges; // empty: as the answers' chunks fall
        // Taken without anything to check where the file ends: the caller must check the file.
        bool endUnchecked = false;
    } const cases[] = {
        {"honest 206", file.left(part), WithLength, Honest, size, false, {"bytes=1000-"}},
        {"200 to the range", file.left(part), WithLength, Whole200, size, false, {"bytes=1000-"}},
        {"206 from byte 0 with the whole file", file.left(part), WithLength, WholeAs206, part, true,
         {"bytes=1000-", "bytes=1000-", "bytes=1000-"}},
        {"206 from byte 0, HEAD without length", file.left(part), WithoutLength, WholeAs206, part, true,
         {"bytes=1000-", "bytes=1000-", "bytes=1000-"}},
        {"206 naming another total", file.left(part), WithLength, OtherTotal, part, true,
         {"bytes=1000-", "bytes=1000-", "bytes=1000-"}},
        {"206 past the end, its total unnamed", file.left(part), WithLength, PastTheEnd, part, true,
         {"bytes=1000-", "bytes=1000-", "bytes=1000-"}},
        {"206 without length, longer than its range", file.left(part), WithoutLength, LongerBody, -1, true, {}},
        {"short body", file.left(part), WithLength, HonestButCut, part + 300, true,
         {"bytes=1000-", "bytes=1100-", "bytes=1200-"}},
        {"HEAD without length", file.left(part), WithoutLength, Honest, size, false, {"bytes=1000-"}},
        {"HEAD with length 0", file.left(part), LengthZero, Honest, size, false, {"bytes=1000-"}},
        {"206 whose range holds more bytes than a count", "", WithoutLength, Uncountable, 0, true, {"", "", ""}},
        {"part longer than the file, HEAD without length, 416", file + "tail", WithoutLength, Honest, size, false,
         {"bytes=50004-", ""}},
        {"short 206, its total unnamed, HEAD with length", file.left(part), WithLength, ShortUnnamed, part, true,
         {"bytes=1000-", "bytes=1000-", "bytes=1000-"}},
        {"short 206, its total unnamed, HEAD without length", file.left(part), WithoutLength, ShortUnnamed,
         part + 100, false, {"bytes=1000-"}, true},
        {"short 206, its total unnamed, HEAD with length 0", file.left(part), LengthZero, ShortUnnamed, part + 100,
         false, {"bytes=1000-"}, true},
        // Neither a length nor a range bounds the body: where the close fell is no end anybody named.
        {"short 200 without length, HEAD without length", file.left(part), WithoutLength, Short200, 300, false,
         {"bytes=1000-"}, true},
        {"short 200 without length, HEAD with length", file.left(part), WithLength, Short200, 300, false,
         {"bytes=1000-"}, true},
    };
    // Each case gets its own server, so the requests recorded belong to that case alone.
    for (Case const& c : cases)
    {
        ScriptedHttpServer server([&](Request const& request) {
            if (request.method == "HEAD")
            {
                // The last argument turns off the reply's own length, which would otherwise be
                // sent beside the explicit one.
                if (c.head == WithLength)
                    return Reply::Make(200, QByteArray(), {length}, false);
                // Here the reply's own length counts the empty body: sending it produces the
                // length of 0, leaving it out produces no length.
                return Reply::Make(200, QByteArray(), {}, c.head == LengthZero);
            }
            QByteArray const asked = request.headers.value("range");
            // A request without a range counts as starting at 0. That is the second request after
            // a 416, or the first one when the file on disk is empty.
            int const from = asked.startsWith("bytes=") ? asked.mid(6, asked.indexOf('-') - 6).toInt() : 0;
            switch (c.get)
            {
            case Whole200:
                // Sent with its length, so the end can be checked and the 1000 bytes on disk are
                // replaced. Appending would make 51000.
                return Reply::Make(200, file);
            case Short200:
                // The 300 bytes replace the 1000 on disk even when HEAD told 50000. The call
                // succeeds, and the only sign of the early end is that endChecked stays false.
                return Reply::Make(200, file.left(300), {}, false);
            case WholeAs206:
                return Reply::Make(206, file, {range(0, size - 1, size)});
            case OtherTotal:
                // The bytes up to 50000 are the right ones, because the longer sequence starts
                // like the file. Only the total of 50005 in the header gives the other file away.
                return Reply::Make(206, PositionalBytes(size + 5).mid(from), {range(from, size + 4, size + 5)});
            case PastTheEnd:
                return Reply::Make(206, PositionalBytes(size + 5).mid(from),
                                   {"Content-Range: bytes " + QByteArray::number(from) + "-" +
                                    QByteArray::number(size + 4) + "/*"});
            case LongerBody:
                // The range promises 49000 bytes and the body brings 49004. Without a length the
                // excess shows only while reading, so how much was written by then depends on the
                // chunks; the table therefore gives neither a size nor a list of ranges.
                return Reply::Make(206, file.mid(from) + "more", {range(from, size - 1, size)}, false);
            case Uncountable:
                // The end is the largest signed 64-bit number. Counting from byte 0 the range
                // holds one byte more, 2^63, which would overflow such a count.
                return Reply::Make(206, file, {"Content-Range: bytes 0-9223372036854775807/*"}, false);
            case ShortUnnamed:
                // Names 1000-1099 and sends just that. With a size of 50000 from HEAD the range
                // stops short and is refused; without one nothing contradicts it, so the file ends
                // at 1100 with its end unchecked.
                return Reply::Make(206, file.mid(from, 100),
                                   {"Content-Range: bytes " + QByteArray::number(from) + "-" +
                                    QByteArray::number(from + 99) + "/*"});
            case Honest:
            case HonestButCut:
                break;
            }
            if (asked.isEmpty())
                return Reply::Make(200, file);
            // A part of 50004 bytes asks from beyond the end and gets 416. The resume must then
            // ask again without a range, which the branch above answers with the whole file.
            if (from >= size)
                return Reply::Make(416);
            Reply reply = Reply::Make(206, file.mid(from), {range(from, size - 1, size)});
            if (c.get == HonestButCut)
            {
                // The header still announces everything up to the end, but the connection drops
                // after 100 bytes.
                reply.ending = Reply::DropAfterPart;
                reply.partBytes = 100;
            }
            return reply;
        });
        QDir().mkpath(root.GetPath() + "/downloads");
        ASSERT_TRUE(WriteTestFile(FilePath(), c.onDisk)) << c.name;

        bool failed = false;
        bool endChecked = false;
        try
        {
            EXPECT_TRUE(HttpUtils::ResumeDownloadToFile(server.Url("/file"), FilePath(), {}, HttpLimits::File(),
                                                        &endChecked))
                << c.name;
        }
        catch (HttpException const&)
        {
            failed = true;
        }
        EXPECT_EQ(failed, c.fails) << c.name;
        // After an exception the flag is not looked at; it has a meaning only for a call that
        // returned.
        if (!failed)
        {
            EXPECT_EQ(endChecked, !c.endUnchecked) << c.name;
        }
        QByteArray const onDisk = ReadFile(FilePath());
        if (c.left >= 0)
        {
            EXPECT_EQ(onDisk.size(), c.left) << c.name;
        }
        else
        {
            // Too long an answer must neither cost the part already held nor pass for a complete
            // file.
            EXPECT_GE(onDisk.size(), part) << c.name;
            EXPECT_LT(onDisk.size(), size) << c.name;
        }
        // Holds after success and failure alike: whatever is on disk must be an unbroken beginning
        // of the file, or the next resume would build on wrong bytes.
        EXPECT_TRUE(onDisk == file.left(onDisk.size())) << c.name;
        QList<QByteArray> ranges;
        for (Request const& request : server.GetRequests())
        {
            if (request.method == "GET")
                ranges << request.headers.value("range");
        }
        if (!c.ranges.isEmpty())
        {
            EXPECT_EQ(ranges, c.ranges) << c.name;
        }
    }
}

TEST_F(HttpUtilsTest, FileDownloadRetriesFailuresButNotRedirectsOrCancellation)
{
    struct Case
    {
        char const* name;
        Reply reply;
        bool cancel;
        int expectedRequests;
    };
    Reply dropped = Reply::Make(200, Resource);
    dropped.ending = Reply::DropAfterPart;
    dropped.partBytes = 100;
    // Failures that may pass are tried three times in all. A redirect or a cancellation is final
    // after one request, since repeating it would bring the same answer or go against the caller's
    // wish.
    Case const cases[] = {
        {"dropped mid-body", dropped, false, 3},
        {"server error", Reply::Make(500), false, 3},
        {"redirect", Reply::Make(302, {}, {"Location: /moved"}), false, 1},
        {"cancelled by progress", Reply::Make(200, Resource), true, 1},
    };
    for (auto const& c : cases)
    {
        ScriptedHttpServer server([&](Request const&) { return c.reply; });
        HttpUtils::ProgressDelegate const progress([&](long long, long long) { return !c.cancel; });
        EXPECT_THROW(HttpUtils::DownloadToFile(server.Url("/file"), FilePath(), progress, true), HttpException)
            << c.name;
        EXPECT_EQ(server.GetRequests().size(), c.expectedRequests) << c.name;
        // Retries ask only for what the file holds not yet; the whole answer to a range restarts the file.
        if (c.reply.ending == Reply::DropAfterPart)
        {
            // Still 100 on the third request, not 200: the second got a 200 with the whole
            // resource, so the file began anew and again held 100 bytes when the connection
            // dropped.
            EXPECT_EQ(server.GetRequests().at(2).headers.value("range"), "bytes=100-");
        }
    }
}

TEST_F(HttpUtilsTest, StalledExchangesHitTheTimeout)
{
    // Waiting for an answer that does not begin counts as the sending phase; once 10 bytes of the
    // body have come, the same silence is a receiving timeout.
    struct Case
    {
        Reply::Ending ending;
        char const* message;
    } const cases[] = {
        {Reply::StallBeforeAnswer, "Sending timeout exceeded"},
        {Reply::StallAfterPart, "Receiving timeout exceeded"},
    };
    for (auto const& c : cases)
    {
        Reply reply = Reply::Make(200, Resource);
        reply.ending = c.ending;
        reply.partBytes = 10;
        ScriptedHttpServer server([&](Request const&) { return reply; });
        try
        {
            HttpUtils::DownloadToString(server.Url("/"), Fast);
            ADD_FAILURE() << c.message;
        }
        catch (HttpException const& e)
        {
            EXPECT_EQ(e.GetMessage(), QString(c.message));
            // No status is reported even in the second case, where a 200 had arrived before the
            // stall.
            EXPECT_EQ(e.GetStatusCode(), -1);
        }
    }
}

TEST_F(HttpUtilsTest, InvalidUrlsAndNameLookups)
{
    try
    {
        HttpUtils::DownloadToString("http://exa mple/");
        ADD_FAILURE();
    }
    catch (HttpException const& e)
    {
        EXPECT_EQ(e.GetMessage(), QString("Error when downloading \"http://exa mple/\". Invalid url"));
    }
    // Literal addresses are used so that the results do not hinge on a name server's records.
    EXPECT_EQ(HttpUtils::ResolveHost("127.0.0.1"), "127.0.0.1");
    EXPECT_TRUE(HttpUtils::IsResolvableHost("::1"));
    EXPECT_EQ(HttpUtils::ResolveHost("::1"), "");
}

// Only http and https: a local file (or another scheme curl knows) is never
// opened, not even to be refused afterwards by the status check. The file is
// a FIFO here, so that an open for reading shows at the writing end.
TEST_F(HttpUtilsTest, OtherSchemesAreRefusedBeforeAnythingIsOpened)
{
    QByteArray const fifo = QFile::encodeName(RuntimePaths::GetRoot() + "/local");
    // This assertion has to stay ahead of the thread: returning from the test with a thread not
    // yet joined would end the process.
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    std::atomic<bool> finished{false};
    std::thread download([&] {
        EXPECT_THROW(HttpUtils::DownloadToString("file://" + QFile::decodeName(fifo)), HttpException);
        finished = true;
    });
    bool opened = false;
    for (int turn = 0; turn < 20000 && !finished && !opened; ++turn)
    {
        // A non-blocking open for writing fails on a FIFO that has no reader, so success proves
        // that the download opened it. It also releases a download blocked in its own open, which
        // lets the join below return.
        int const writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        opened = writer >= 0;
        if (opened)
            ::close(writer);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    download.join();
    EXPECT_FALSE(opened);
}

// With a trusted-certificate file, an https server must present a certificate
// that file's authority issued, valid and for the address asked.
TEST_F(HttpUtilsTest, HttpsServersAreCheckedAgainstTheTrustedCertificateFile)
{
    TestPki pki(root.GetPath() + "/pki");
    pki.CreateRoot("operator");
    pki.CreateRoot("stranger");
    pki.CreateIssued("server", "operator", Zorv::Testing::CertificateUse::Server);
    // Issued by the same root as "server", so its validity period is the only reason left to
    // refuse it.
    pki.CreateIssued("expired", "operator", Zorv::Testing::CertificateUse::Server, -30, -1);
    auto const serve = [&pki](QString const& name) {
        QFile key(pki.KeyPath(name));
        key.open(QIODevice::ReadOnly);
        return std::make_unique<LocalHttpsServer>(pki.Certificate(name), QSslKey(key.readAll(), QSsl::Rsa),
                                                  QByteArray("hello"));
    };
    // Both servers must exist before the table takes their addresses and must live until the loop
    // ends.
    std::unique_ptr<LocalHttpsServer> const server = serve("server");
    std::unique_ptr<LocalHttpsServer> const expired = serve("expired");
    struct Case
    {
        char const* name;
        QString trusted;
        QString url;
        bool accepted;
    };
    // The first row shows that the setup works. Without it the refusals could come from a server
    // that never answers properly.
    Case const cases[] = {
        {"issued by the trusted root", pki.CertificatePath("operator"), server->Url("/x"), true},
        {"another root", pki.CertificatePath("stranger"), server->Url("/x"), false},
        {"expired", pki.CertificatePath("operator"), expired->Url("/x"), false},
        {"the system's store", QString(), server->Url("/x"), false},
    };
    for (Case const& c : cases)
    {
        HttpUtils::SetTrustedCertificateFile(c.trusted);
        try
        {
            EXPECT_EQ(HttpUtils::DownloadToString(c.url), "hello") << c.name;
            EXPECT_TRUE(c.accepted) << c.name;
        }
        catch (HttpException const& e)
        {
            EXPECT_FALSE(c.accepted) << c.name << ": " << e.GetMessage().toStdString();
            // The refusal falls in the handshake, before any HTTP answer, so there is no status to
            // report.
            EXPECT_EQ(e.GetStatusCode(), -1) << c.name;
        }
    }
    // Puts the default back; otherwise later https downloads in this process would still be
    // checked against the last file set.
    HttpUtils::SetTrustedCertificateFile(QString());
}

TEST_F(HttpUtilsTest, DirectExchangesPassTheEnvironmentsProxyBy)
{
    ScriptedHttpServer proxy([](Request const&) { return Reply::Make(200, "from the proxy"); });
    ScriptedHttpServer device([](Request const&) { return Reply::Make(200, "from the device"); });
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing. The restoring loop needs that difference to unset the former and not leave it
    // defined.
    QByteArray const previousProxy = qgetenv("http_proxy");
    QByteArray const previousNoProxy = qgetenv("no_proxy");
    QByteArray const previousUpperNoProxy = qgetenv("NO_PROXY");
    // A plain http request through a proxy goes to the proxy as an ordinary request, so a scripted
    // server can play that part and be told apart by its text.
    qputenv("http_proxy", proxy.Url("").toUtf8());
    // An exception list inherited from the machine could name the local address and make the first
    // download go direct as well.
    qunsetenv("no_proxy");
    qunsetenv("NO_PROXY");

    QString const url = device.Url("/api/state");
    QString const throughProxy = HttpUtils::DownloadToString(url, Explicit);
    QString const directRead = HttpUtils::DownloadToString(url, Explicit, HttpUtils::ProgressDelegate(),
                                                           HttpUtils::ProxyUse::None);
    QString const directCommand = HttpUtils::UploadAndDownloadToString(
        url, "x", 1, Explicit, HttpUtils::ProgressDelegate(), HttpUtils::ProxyUse::None);

    for (auto const& variable : {std::make_pair("http_proxy", previousProxy),
                                 std::make_pair("no_proxy", previousNoProxy),
                                 std::make_pair("NO_PROXY", previousUpperNoProxy)})
    {
        if (variable.second.isNull())
            qunsetenv(variable.first);
        else
            qputenv(variable.first, variable.second);
    }
    EXPECT_EQ(throughProxy, "from the proxy");
    EXPECT_EQ(directRead, "from the device");
    EXPECT_EQ(directCommand, "from the device");
    // The counts confirm the routes: one exchange reached the proxy, and the two direct ones went
    // to the device without touching it.
    EXPECT_EQ(proxy.GetRequests().size(), 1);
    EXPECT_EQ(device.GetRequests().size(), 2);
}

TEST_F(HttpUtilsTest, AnswerProgressCancelsAnOversizeAnswer)
{
    QByteArray const page(21000, 'x');
    ScriptedHttpServer server([&page](Request const&) { return Reply::Make(200, page); });
    long long const bound = 5000;
    // Judges by the bytes received alone, so it works whatever total is announced. 5000 still
    // passes; the first report above it cancels, well before the 21000 are in.
    HttpUtils::ProgressDelegate const bounded = [bound](long long, long long received) { return received <= bound; };
    // The POST sends a single byte, so with either method it is the answer that crosses the bound.
    for (bool post : {false, true})
    {
        SCOPED_TRACE(post);
        EXPECT_THROW(post ? HttpUtils::UploadAndDownloadToString(server.Url("/big"), "x", 1, Explicit, bounded,
                                                                 HttpUtils::ProxyUse::None)
                          : HttpUtils::DownloadToString(server.Url("/big"), Explicit, bounded,
                                                        HttpUtils::ProxyUse::FromEnvironment),
                     HttpCanceledException);
    }
    HttpUtils::ProgressDelegate const roomy = [](long long, long long received) { return received <= 1000000; };
    EXPECT_EQ(HttpUtils::DownloadToString(server.Url("/big"), Explicit, roomy, HttpUtils::ProxyUse::None),
              QString::fromLatin1(page));
}

TEST(HttpUtilsHttpsUrlTest, OnlyAbsoluteHttpsAddressesCount)
{
    EXPECT_TRUE(HttpUtils::IsHttpsUrl("https://127.0.0.1:8443/status/"));
    EXPECT_TRUE(HttpUtils::IsHttpsUrl("https://example.invalid"));
    // Near misses: another scheme, a relative path, no colon after the scheme, and the right
    // scheme with no host behind it.
    for (char const* url : {"", "http://127.0.0.1/", "HTTPS//x", "/bs_status", "ftp://x/", "https:///path", "https://"})
        EXPECT_FALSE(HttpUtils::IsHttpsUrl(url)) << url;
}
