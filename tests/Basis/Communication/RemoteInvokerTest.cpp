/*
 * Checks remote calls at the level of frames: what a caller sends, how a callee answers and what
 * ends the connection. Most tests put an invoker on one end of a RawLink and play the other side
 * by hand, writing built frames and reading the replies. A frame is a length followed by channel
 * name, call kind, request id, function name and arguments. Responses find their request by its
 * id, and a frame that cannot be handled closes the link. Two tests need no link and work on a
 * message directly.
 */
#include "Basis/System/SingleThreadSynchronizeInvoke.h"
#include "tests/Basis/Communication/TransportTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using namespace Zorv::Communication;
using Zorv::System::SingleThreadSynchronizeInvoke;
using Zorv::Testing::CallFrame;
using Zorv::Testing::Frame;
using Zorv::Testing::LogCapture;
using Zorv::Testing::RawLink;
using Zorv::Testing::TestInvoker;

TEST(RemoteInvokerTest, CallerFramesAreByteExactAndRequestIdsCountFromOne)
{
    RawLink link;
    // The length 0x44 is 68: 4 + 26 for the channel name, 4 for the kind, 4 for the id and 4 + 26
    // for the function name. A one-way call has kind 0 and id 0.
    link.invoker.InvokeAsync("StartScanning");
    EXPECT_EQ(link.ReadFrame().toHex(),
              QByteArray("440000001a000000520065006d006f007400650049006e0076006f006b00650072000000000000000000"
                         "1a000000530074006100720074005300630061006e006e0069006e006700"));

    // Kind 1 and id 1 are followed by the name and the bare arguments 2 and 3, with no argument
    // count or types. Both sides must therefore agree on the signature.
    auto const sum = link.invoker.BeginInvoke<int>("Add", 2, 3);
    EXPECT_TRUE(sum->IsSent());
    EXPECT_EQ(link.ReadFrame().toHex(),
              QByteArray("380000001a000000520065006d006f007400650049006e0076006f006b0065007200"
                         "0100000001000000060000004100640064000200000003000000"));
    EXPECT_FALSE(sum->IsCompleted());
    // The test answers in the callee's place. Id 1 ties this response to the waiting request,
    // which was sent but not completed until now.
    link.Write(CallFrame(RemoteInvoker::Response, 1, "Add", 5));
    ASSERT_TRUE(sum->Wait(10000));
    EXPECT_TRUE(sum->IsCompleted());
    EXPECT_EQ(sum->EndInvoke(), 5);

    // One-way calls in between take no id.
    link.invoker.InvokeAsync("StartScanning");
    // The one-way frame has to be taken off the stream first, or the next read would return it
    // instead of the request.
    link.ReadFrame();
    link.invoker.BeginInvoke<void>("StartScanning");
    ProtocolMessage second;
    // Skips the 4-byte frame length, which is not part of the message.
    second.AppendBuffer(link.ReadFrame().mid(4));
    QString channel;
    int kind = 0, id = 0;
    second >> channel >> kind >> id;
    EXPECT_EQ(kind, RemoteInvoker::Request);
    EXPECT_EQ(id, 2);
}

TEST(RemoteInvokerTest, CalleeAnswersRequestsOnEitherThread)
{
    // Declared before the link, which holds a pointer to it, so that the queue is destroyed after
    // the link.
    SingleThreadSynchronizeInvoke queue("RemoteInvokerTest::Queue");
    RawLink link(&queue);
    struct Case
    {
        char const* name;
        QByteArray request;
        QByteArray expectedReply;
    } const cases[] = {
        // A function without a result is answered by the header alone.
        {"no result", CallFrame(RemoteInvoker::Request, 9, "StartScanning"),
         QByteArray::fromHex("440000001a000000520065006d006f007400650049006e0076006f006b006500720002000000090000001a"
                             "000000530074006100720074005300630061006e006e0069006e006700")},
        {"receive thread", CallFrame(RemoteInvoker::Request, 10, "Add", 20, 22),
         CallFrame(RemoteInvoker::Response, 10, "Add", 42)},
        {"invocation queue", CallFrame(RemoteInvoker::Request, 11, "AddOnQueue", 40, 2),
         CallFrame(RemoteInvoker::Response, 11, "AddOnQueue", 42)},
    };
    for (Case const& c : cases)
    {
        link.Write(c.request);
        EXPECT_EQ(link.ReadFrame().toHex(), c.expectedReply.toHex()) << c.name;
    }
    // The one request for StartScanning ran its function exactly once, although its reply carries
    // no value.
    EXPECT_EQ(link.invoker.scans, 1);
}

TEST(RemoteInvokerTest, FramesSplitOrJoinedReachTheCalleeInOrder)
{
    RawLink link;
    QByteArray stream;
    for (int i = 0; i < 3; ++i)
        stream += CallFrame(RemoteInvoker::OneWayCall, 0, "Record", i, QString("x"));
    // Byte by byte, then the same frames in one write.
    for (char byte : stream)
        link.Write(QByteArray(1, byte));
    link.Write(stream);
    // This request serves as a barrier: frames are handled in order, so once its reply is here the
    // records before it are complete and can be compared.
    link.Write(CallFrame(RemoteInvoker::Request, 1, "Total"));
    link.ReadFrame();
    EXPECT_EQ(link.invoker.GetRecords(), (QList<int>{0, 1, 2, 0, 1, 2}));
}

TEST(RemoteInvokerTest, ProtocolErrorsCloseTheLinkOnce)
{
    // Stands for argument data that must not reach the log; the check below looks for it both as
    // text and as hex.
    QByteArray const secret = "1234";
    ProtocolMessage shortArguments;
    // The arguments are the int 7, a string count of 10 and 4 bytes of text. The string falls 6
    // bytes short, and the logged size is 4 + 4 + 4 = 12.
    shortArguments << RemoteInvoker::ChannelName << 0 << 0 << QString("Record") << 7 << 10;
    shortArguments.AppendBuffer(secret);
    ProtocolMessage unreadableHeader;
    // The message ends after the kind, so the id and the function name cannot be read.
    unreadableHeader << RemoteInvoker::ChannelName << 0;
    // logged is a fragment of the expected error line. The oversized length 01000004 is
    // little-endian for 67108865, one above the limit, and needs no content to be refused.
    struct Case
    {
        char const* name;
        QByteArray bytes;
        char const* logged;
    } const cases[] = {
        {"unknown name", CallFrame(RemoteInvoker::OneWayCall, 0, "Nope"), "Callback for Nope not found!!!"},
        {"unknown request", CallFrame(RemoteInvoker::Request, 3, "Nope"), "Callback for Nope not found!!!"},
        {"short arguments", Frame(shortArguments), "Cannot deserialize callback for Record!!! Arguments: 12 bytes"},
        {"unreadable header", Frame(unreadableHeader), "Cannot deserialize remote delegate name!!!"},
        {"bad kind", CallFrame(static_cast<RemoteInvoker::REMOTE_CALL_KIND>(3), 0, "StartScanning"),
         "Incorrect remote call kind!!!"},
        {"unknown response", CallFrame(RemoteInvoker::Response, 7, "Add"), "Request with ID = 7 not found!!!"},
        {"oversized length", QByteArray::fromHex("01000004"), "Frame length 67108865 is outside 0 to 67108864"},
        {"negative length", QByteArray::fromHex("ffffffff"), "Frame length -1 is outside"},
        {"callback throws", CallFrame(RemoteInvoker::OneWayCall, 0, "Explode"), "A message handler failed (boom)"},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case keeps an earlier case's error from satisfying a later
        // check.
        LogCapture log;
        {
            RawLink link;
            // Nothing after the fault is taken from the stream.
            link.Write(c.bytes + CallFrame(RemoteInvoker::OneWayCall, 0, "StartScanning"));
            EXPECT_TRUE(link.WaitForEnd());
            ASSERT_TRUE(link.disposed.WaitOne(10000));
            EXPECT_EQ(link.invoker.scans, 0);
            EXPECT_TRUE(link.invoker.GetRecords().isEmpty());
            QString const text = log.ReadAll();
            EXPECT_TRUE(text.contains(QString(" ERROR ")) && text.contains(c.logged)) << text.toStdString();
            EXPECT_FALSE(text.contains(secret) || text.contains(secret.toHex())) << text.toStdString();
            // Detaching the invoker and letting go of the protocol must not report the end a
            // second time.
            link.invoker.SetProtocol({});
            link.protocol.reset();
            EXPECT_EQ(link.disposedCount, 1);
        }
    }
}

TEST(RemoteInvokerTest, OtherChannelsAreLeftUnhandledButInitialiseCallbacks)
{
    TestInvoker invoker;
    ProtocolMessage request;
    // The channel name is passed separately below, so the message starts at the kind.
    request << 0 << 0 << QString("StartScanning");
    bool handled = false;
    invoker.Protocol_MessageReceived("Other", request, handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(invoker.initCount, 1);

    // Already handled by an earlier subscriber: left alone.
    handled = true;
    invoker.Protocol_MessageReceived(RemoteInvoker::ChannelName, request, handled);
    EXPECT_EQ(invoker.scans, 0);
    // All 38 bytes are still unread, 4 + 4 for kind and id and 4 + 26 for the name, so the same
    // message can be delivered again below.
    EXPECT_EQ(request.GetBufferLen(), 38);

    handled = false;
    invoker.Protocol_MessageReceived(RemoteInvoker::ChannelName, request, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(invoker.scans, 1);
    // The callbacks were set up by the first message, although it was for another channel, and are
    // not set up again.
    EXPECT_EQ(invoker.initCount, 1);
}

TEST(RemoteInvokerTest, DetachingReleasesWaitingRequestsWithoutResult)
{
    RawLink link;
    auto const pending = link.invoker.BeginInvoke<int>("Add", 1, 1);
    ASSERT_TRUE(pending->IsSent());
    EXPECT_FALSE(pending->Wait(0));
    // Detaching wakes the waiting caller. Wait then returns true without a response, so a caller
    // has to look at IsCompleted before it relies on a result.
    link.invoker.SetProtocol({});
    ASSERT_TRUE(pending->Wait(10000));
    EXPECT_FALSE(pending->IsCompleted());

    // Without a connection a request is never sent.
    auto const unsent = link.invoker.BeginInvoke<void>("StartScanning");
    EXPECT_FALSE(unsent->IsSent());
    // With nothing sent there is nothing to wait for, and even a wait of 0 succeeds at once.
    EXPECT_TRUE(unsent->Wait(0));
}

TEST(RemoteInvokerTest, OptionalTextTravelsWithAPresenceByte)
{
    ProtocolMessage message;
    // A null pointer is the single byte 00. The text "a" is 01 and then an ordinary string: count
    // 2 and the bytes 61 00.
    message << QSharedPointer<QString>() << QSharedPointer<QString>(new QString("a"));
    EXPECT_EQ(QByteArray(message.GetBuffer(), message.GetBufferLen()).toHex(), QByteArray("0001020000006100"));
    // The two targets start out opposite to what is read: the first must lose its old text, and
    // the second must be given a new string.
    QSharedPointer<QString> absent(new QString("stale")), present;
    message >> absent >> present;
    EXPECT_TRUE(absent.isNull());
    ASSERT_FALSE(present.isNull());
    EXPECT_EQ(*present, QString("a"));
}
