/*
 * Checks how a byte stream is cut into frames, each a four-byte length followed by that many
 * payload bytes. Feeder plays the receiving side: it copies a chunk into the cutter's own free
 * space, lets Cut deliver what is complete, and goes on until the bytes run out or the outcome is
 * no longer WaitingForMore. The tests vary the chunk size and the announced length, then compare
 * the payloads, the buffer's capacity and the outcome.
 */
#include "Basis/Communication/FrameCutter.h"

#include <QByteArray>
#include <QList>
#include <cstring>
#include <gtest/gtest.h>

using Zorv::Communication::FrameCutter;
using Zorv::Communication::FrameLimits;
using Zorv::Communication::ProtocolMessage;

namespace {

// Feeds bytes in chunks of at most chunkSize, as receives would, and records
// the payloads and how many came out of each receive.
struct Feeder
{
    FrameCutter cutter;
    QList<QByteArray> payloads;
    QList<int> framesPerReceive;

    FrameCutter::Outcome Feed(QByteArray const& bytes, int chunkSize)
    {
        FrameCutter::Outcome outcome = FrameCutter::Outcome::WaitingForMore;
        // Bytes after a refused length are never fed, because the first outcome other than
        // WaitingForMore ends the loop.
        for (int offset = 0; offset < bytes.size() && outcome == FrameCutter::Outcome::WaitingForMore;)
        {
            // The copy below writes straight into the cutter's buffer, so the count must not
            // exceed its free space. That space must not be zero after a Cut, or offset would
            // stand still and the loop never end.
            int const count = std::min({chunkSize, cutter.GetFreeSize(), int(bytes.size()) - offset});
            std::memcpy(cutter.GetFreeSpace(), bytes.constData() + offset, static_cast<size_t>(count));
            offset += count;
            int before = payloads.size();
            outcome = cutter.Cut(count, [this](ProtocolMessage& message) {
                // Copies the bytes, so the record does not depend on the message after the
                // callback.
                payloads.append(QByteArray(message.GetBuffer(), message.GetBufferLen()));
                return true;
            });
            framesPerReceive.append(payloads.size() - before);
        }
        return outcome;
    }
};

QByteArray Frame(QByteArray const& payload)
{
    int const length = payload.size();
    // The length counts the payload alone and goes out in the machine's byte order: "abc" becomes
    // 7 bytes, an empty payload 4.
    return QByteArray(reinterpret_cast<char const*>(&length), 4) + payload;
}

} // namespace

TEST(FrameCutterTest, FrameSplitIntoSingleBytesIsDeliveredOnItsLastByte)
{
    Feeder feeder;
    QByteArray const stream = Frame("abc") + Frame("") + Frame("de");
    feeder.Feed(stream, 1);
    EXPECT_EQ(feeder.payloads, (QList<QByteArray>{"abc", "", "de"}));
    // "abc" completes on byte 7, the empty frame on byte 11, "de" on byte 17.
    QList<int> expected;
    // The ends add up as 4 + 3 = 7, 7 + 4 = 11 and 11 + 4 + 2 = 17; the empty frame is due with
    // the last byte of its length.
    for (int i = 1; i <= stream.size(); ++i)
        expected.append(i == 7 || i == 11 || i == 17 ? 1 : 0);
    EXPECT_EQ(feeder.framesPerReceive, expected);
}

TEST(FrameCutterTest, SeveralFramesInOneReceiveComeOutTogetherAndTheTailWaits)
{
    Feeder feeder;
    // Three bytes of the next length must not be read as a length.
    feeder.Feed(Frame("one") + Frame("two") + QByteArray("\x05\x00\x00", 3), 1000);
    EXPECT_EQ(feeder.payloads, (QList<QByteArray>{"one", "two"}));
    EXPECT_EQ(feeder.framesPerReceive, (QList<int>{2}));
    EXPECT_EQ(feeder.cutter.GetHeldLength(), 3);
    // The zero is the missing fourth length byte: 05 00 00 00 reads as 5 on a little-endian
    // machine, and five payload bytes follow.
    feeder.Feed(QByteArray(1, '\0') + "12345", 1000);
    EXPECT_EQ(feeder.payloads.last(), QByteArray("12345"));
}

TEST(FrameCutterTest, BufferGrowsOnlyWhenReceivesFillIt)
{
    Feeder feeder;
    QByteArray const payload(1000, 'x');
    feeder.Feed(Frame(payload).left(128), 4096);
    EXPECT_EQ(feeder.cutter.GetCapacity(), 256);
    // A receive that leaves room changes nothing.
    feeder.Feed(Frame(payload).mid(128, 100), 4096);
    EXPECT_EQ(feeder.cutter.GetCapacity(), 256);
    feeder.Feed(Frame(payload).mid(228) + Frame("next"), 4096);
    EXPECT_EQ(feeder.payloads, (QList<QByteArray>{payload, "next"}));
    // Both frames take 1004 + 8 = 1012 bytes, so doubling from 256 can stop at 1024.
    EXPECT_EQ(feeder.cutter.GetCapacity(), 1024);

    // Many small frames in a row: one receive takes up to the window.
    QByteArray stream;
    for (int i = 0; i < 1000; ++i)
        stream += Frame(QByteArray(100, 's'));
    // The chunk is larger than the whole stream of 104000 bytes, so the cutter's free space sets
    // the size of a receive.
    feeder.Feed(stream, 1 << 20);
    EXPECT_EQ(feeder.payloads.size(), 1002);
    EXPECT_EQ(feeder.cutter.GetCapacity(), FrameCutter::ReceiveWindow);
}

TEST(FrameCutterTest, AnnouncedLengthAloneAllocatesNothingAndABigBufferShrinksAfterItsFrame)
{
    Feeder feeder;
    int const announced = FrameLimits::Largest;
    feeder.Feed(QByteArray(reinterpret_cast<char const*>(&announced), 4), 4096);
    EXPECT_EQ(feeder.cutter.GetCapacity(), FrameCutter::InitialCapacity);

    Feeder big;
    QByteArray const payload(FrameCutter::ShrinkAbove * 2, 'y');
    QByteArray const stream = Frame(payload) + Frame("ab");
    // The frame is four bytes longer than its payload, so this part stops four bytes short of its
    // end and the grown buffer can be seen while the frame is still held.
    big.Feed(stream.left(payload.size()), 65536);
    EXPECT_GT(big.cutter.GetCapacity(), FrameCutter::ShrinkAbove);
    big.Feed(stream.mid(payload.size()), 65536);
    EXPECT_EQ(big.payloads, (QList<QByteArray>{payload, "ab"}));
    EXPECT_EQ(big.cutter.GetCapacity(), FrameCutter::InitialCapacity);
}

TEST(FrameCutterTest, LengthsOutsideTheLimitAreRefusedBeforeAnyAllocation)
{
    struct Case
    {
        int limit;
        int length;
        FrameCutter::Outcome expected;
    } const cases[] = {
        {FrameLimits::Largest, -1, FrameCutter::Outcome::BadLength},
        {FrameLimits::Largest, INT32_MIN, FrameCutter::Outcome::BadLength},
        {FrameLimits::Largest, FrameLimits::Largest + 1, FrameCutter::Outcome::BadLength},
        {FrameLimits::Largest, FrameLimits::Largest, FrameCutter::Outcome::WaitingForMore},
        // Each direction of a link has its own cap.
        {FrameLimits::ToService, FrameLimits::ToService + 1, FrameCutter::Outcome::BadLength},
        {FrameLimits::ToService, FrameLimits::ToService, FrameCutter::Outcome::WaitingForMore},
        {FrameLimits::DeviceEmulatorLink, FrameLimits::DeviceEmulatorLink + 1, FrameCutter::Outcome::BadLength},
        {FrameLimits::DeviceEmulatorLink, FrameLimits::DeviceEmulatorLink, FrameCutter::Outcome::WaitingForMore},
    };
    for (Case const& c : cases)
    {
        Feeder feeder;
        feeder.cutter.SetMaxFrameLength(c.limit);
        QByteArray const header(reinterpret_cast<char const*>(&c.length), 4);
        // A good frame comes first in the same receive, so the bad length is met in the middle of
        // the data. A length equal to the limit is still accepted and waits for its payload.
        EXPECT_EQ(feeder.Feed(Frame("ok") + header, 64), c.expected) << c.limit << " " << c.length;
        EXPECT_EQ(feeder.payloads, (QList<QByteArray>{"ok"}));
        // The announced length can be read after a refusal too, unchanged even when negative.
        EXPECT_EQ(feeder.cutter.GetAnnouncedLength(), c.length);
    }
}
