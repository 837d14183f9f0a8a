/*
 * Checks the facade's event streams byte for byte: what a new stream gets first, how messages are
 * grouped into batches, and what is sent to an idle stream and at the end. Messages and storage
 * items go in through host_, and delivery needs the event loop, so a test waits for a number of
 * bytes before it compares. Most tests use OpenQuietStream, which takes the opening bytes away so
 * that later comparisons start from an empty buffer.
 */
#include "Basis/Scripting/Private/JsStorage.h"
#include "tests/AgentCore/HttpFacadeFixture.h"

#include <QCoreApplication>

using namespace Zorv;
using namespace Zorv::Testing;

namespace {

class HttpFacadeStreamTest : public HttpFacadeFixture
{
protected:
    void SetItem(QString const& key, QString const& value)
    {
        host_.getSessionStorage()->setItem(key, QScriptValue(value));
    }

    static QByteArray StorageEvent(QByteArray const& json)
    {
        return "event: storageInitEvent\ndata: " + json + "\n\n";
    }

    // Opens a stream and takes its filler and storage event.
    std::unique_ptr<RawHttpClient> OpenQuietStream()
    {
        std::unique_ptr<RawHttpClient> stream = OpenStream();
        // The count holds only while the storage is empty; a test that stores an item first has to
        // use OpenStream and work out its own size. EXPECT is used because ASSERT cannot stand in
        // a function that returns a value.
        EXPECT_TRUE(stream->WaitForBytes(FillerSize + StorageEvent("{}").size()));
        stream->Take(FillerSize + StorageEvent("{}").size());
        return stream;
    }
};

TEST_F(HttpFacadeStreamTest, TheEmptyStorage)
{
    StartFacade();
    EXPECT_EQ(Get("/sessionStorage").All(), "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nCache-Control: "
                                            "no-cache\r\nContent-Length: 2\r\n\r\n{}");

    RawHttpClient stream(facade_->port());
    stream.Send("GET /EVENTS HTTP/1.1\r\n" + HostHeader() + "\r\n");
    // No other site's page may read the stream: no Access-Control-Allow-Origin.
    QByteArray const head = "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nCache-Control: "
                            "no-cache\r\nConnection: keep-alive\r\n\r\n";
    QByteArray const event = StorageEvent("{}");
    // 24 bytes for the event line, 6 for the data prefix, 2 for the braces and 2 for the closing
    // line breaks.
    EXPECT_EQ(event.size(), 34);
    ASSERT_TRUE(stream.WaitForBytes(head.size() + FillerSize + event.size()));
    EXPECT_EQ(stream.Received(), head + Filler() + event);
}

TEST_F(HttpFacadeStreamTest, NonAsciiStorageGoesOutAsUtf8)
{
    StartFacade();
    SetItem(QString::fromUtf8("ключ"), QString::fromUtf8("значение €"));
    QByteArray const json = QString::fromUtf8("{\"ключ\":\"значение €\"}").toUtf8();
    // The text has 21 characters but 35 bytes, as each Cyrillic letter takes two and the euro sign
    // three. A Content-Length counted in characters would cut the answer short.
    ASSERT_EQ(json.size(), 35);

    WireResponse const reply = Get("/sessionStorage");
    EXPECT_EQ(reply.body, json);
    EXPECT_EQ(reply.headers.value("content-length"), "35");

    std::unique_ptr<RawHttpClient> stream = OpenStream();
    ASSERT_TRUE(stream->WaitForBytes(FillerSize + StorageEvent(json).size()));
    EXPECT_EQ(stream->Received(), Filler() + StorageEvent(json));
}

TEST_F(HttpFacadeStreamTest, EveryStreamGetsTheMessagesInOrderAsOneBatch)
{
    StartFacade();
    std::unique_ptr<RawHttpClient> first = OpenQuietStream();
    std::unique_ptr<RawHttpClient> second = OpenQuietStream();
    host_.postMessage("one", "*");
    host_.postMessage("two", "*");
    host_.postMessage(QString::fromUtf8("три"), "*");

    // The three messages are posted without the event loop running in between, so they leave
    // together, with one filler in front of the whole batch and not one for each message.
    QByteArray const batch =
        MessageEvent("one") + MessageEvent("two") + MessageEvent(QString::fromUtf8("три").toUtf8());
    for (RawHttpClient* stream : {first.get(), second.get()})
    {
        ASSERT_TRUE(stream->WaitForBytes(FillerSize + batch.size()));
        EXPECT_EQ(stream->Take(FillerSize + batch.size()), Filler() + batch);
    }
}

TEST_F(HttpFacadeStreamTest, BatchesCloseAt16384Bytes)
{
    StartFacade();
    std::unique_ptr<RawHttpClient> stream = OpenQuietStream();
    // An event adds 28 bytes to its text, so 16360 letters give 16388, past the limit of 16384,
    // and close the first batch. The other two events, 1028 and 29 bytes, share the second.
    QByteArray const large(16360, 'a'); // its event alone is 16388 bytes
    QByteArray const medium(1000, 'b');
    host_.postMessage(QString::fromLatin1(large), "*");
    host_.postMessage(QString::fromLatin1(medium), "*");
    host_.postMessage("c", "*");

    QByteArray const expected = MessageEvent(large) + MessageEvent(medium) + MessageEvent("c");
    ASSERT_EQ(MessageEvent(large).size(), 16388);
    // The first batch is long enough to go alone; the second is short and gets the filler.
    ASSERT_TRUE(stream->WaitForBytes(expected.size() + FillerSize));
    EXPECT_EQ(stream->Received(), MessageEvent(large) + Filler() + MessageEvent(medium) + MessageEvent("c"));
}

TEST_F(HttpFacadeStreamTest, AMessageBeforeTheStreamNeverReachesIt)
{
    StartFacade();
    host_.postMessage("early", "*");
    // Lets the early message be handled while no stream exists. Left in the queue, it could still
    // be pending when the stream opens, and the test would prove nothing.
    QCoreApplication::processEvents();
    std::unique_ptr<RawHttpClient> stream = OpenQuietStream();
    host_.postMessage("late", "*");
    ASSERT_TRUE(stream->WaitForBytes(FillerSize + MessageEvent("late").size()));
    EXPECT_EQ(stream->Received(), Filler() + MessageEvent("late"));
}

TEST_F(HttpFacadeStreamTest, AStreamThatWentAwayIsDropped)
{
    StartFacade();
    std::unique_ptr<RawHttpClient> gone = OpenQuietStream();
    std::unique_ptr<RawHttpClient> stays = OpenQuietStream();
    gone->Close();
    gone.reset();
    // A full exchange lets the facade see the closed connection first.
    Get("/sessionStorage");
    host_.postMessage("after", "*");
    ASSERT_TRUE(stays->WaitForBytes(FillerSize + MessageEvent("after").size()));
    EXPECT_EQ(stays->Received(), Filler() + MessageEvent("after"));
}

TEST_F(HttpFacadeStreamTest, IdleStreamsGetTheFillerOnTime)
{
    // Has to be set before StartFacade, which builds the facade with this interval.
    keepAliveInterval_ = 20;
    StartFacade();
    std::unique_ptr<RawHttpClient> stream = OpenQuietStream();
    ASSERT_TRUE(stream->WaitForBytes(2 * FillerSize));
    EXPECT_EQ(stream->Take(2 * FillerSize), Filler() + Filler());
}

TEST_F(HttpFacadeStreamTest, DestructionSendsTheShutdownRecordOnly)
{
    StartFacade();
    std::unique_ptr<RawHttpClient> stream = OpenQuietStream();
    // No event loop runs between this call and the destruction, so the message is still waiting
    // and must be dropped, not flushed ahead of the shutdown record.
    host_.postMessage("queued", "*");
    facade_.reset();

    QByteArray const shutdown = "event: shutdownEvent\ndata: \n\n";
    EXPECT_TRUE(stream->WaitForClose());
    EXPECT_EQ(stream->Received(), Filler() + shutdown);
    // No handler of the deleted facade is left in the host.
    host_.postMessage("later", "*");
    // Runs what the last message has queued; a handler left behind would be called on the deleted
    // facade here.
    QCoreApplication::processEvents();
}

TEST_F(HttpFacadeStreamTest, TheKeepAliveTimerGoesWithTheFacade)
{
    keepAliveInterval_ = 1;
    StartFacade();
    facade_.reset();
    // A slower timer of the same queue fires several times: the facade's would have fired first.
    int ticks = 0;
    QEventLoop loop;
    unsigned int const timer = invoker_.CreateTimer();
    // With an interval of 5 against the facade's 1, a timer left behind would have come due many
    // times before the third tick ends the loop.
    invoker_.StartTimer(timer, System::Delegate<void()>([&] {
                            if (++ticks == 3)
                                loop.quit();
                        }),
                        5, false);
    loop.exec();
    // The callback refers to local variables, so the timer has to go before they do.
    invoker_.DisposeTimer(timer);
    EXPECT_EQ(ticks, 3);
}

} // namespace
