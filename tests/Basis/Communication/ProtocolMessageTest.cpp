/*
 * Pins down the byte format of protocol messages and how reading behaves on damaged input. Values
 * are written with << into one buffer and taken out with >> from a position that moves forward, so
 * reads must follow the order of the writes. The encoding tests compare exact hex, while the
 * reading tests mostly put hand-made bytes into a message and check the result, the exception and
 * the count of unread bytes. The last test covers the buffer's growth and its limits.
 */
#include "Basis/Communication/ProtocolMessage.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Zorv::Communication;

namespace {

QByteArray Unread(ProtocolMessage const& message)
{
    return QByteArray(message.GetBuffer(), message.GetBufferLen());
}

template <typename T>
QByteArray Encode(T const& value)
{
    ProtocolMessage message;
    message << value;
    return Unread(message);
}

// Appends the bytes as they are, without passing through <<, so a test can present counts and
// lengths that no writer would produce.
ProtocolMessage& Fill(ProtocolMessage& message, QByteArray const& hex)
{
    message.AppendBuffer(QByteArray::fromHex(hex));
    return message;
}

enum SampleEnum
{
    SAMPLE_A = 7
};

} // namespace

// A change here means that two ends built from different sources no longer understand each other,
// so the expected hex is part of the contract.
TEST(ProtocolMessageTest, GoldenEncodings)
{
    // Integers are little-endian. A string's count is in bytes of UTF-16, so "abc" starts with 6;
    // the emoji is the pair d83d de00 and takes 4. Lists and maps count elements instead. A
    // rectangle is written as x, y, width and height, not as its far corner, and the map comes out
    // in key order although 2 is given first.
    struct Case
    {
        QByteArray actual;
        QByteArray hex;
    } const cases[] = {
        {Encode(true), "01"},
        {Encode(false), "00"},
        {Encode(static_cast<signed char>(-2)), "fe"},
        {Encode(static_cast<short>(-2)), "feff"},
        {Encode(static_cast<unsigned short>(0x1234)), "3412"},
        {Encode(0x01020304), "04030201"},
        {Encode(-1), "ffffffff"},
        {Encode(SAMPLE_A), "07000000"},
        {Encode(0x0102030405060708LL), "0807060504030201"},
        {Encode(1.0), "000000000000f03f"},
        {Encode(QString("abc")), "06000000610062006300"},
        {Encode(QString()), "00000000"},
        {Encode(QString("")), "00000000"},
        {Encode(QString::fromUtf8("\xf0\x9f\x98\x80")), "040000003dd800de"},
        {Encode(QByteArray("\x00\x01", 2)), "020000000001"},
        {Encode(QStringList{"a", ""}), "02000000020000006100" "00000000"},
        {Encode(QRect(10, 20, 30, 40)), "0a000000140000001e00000028000000"},
        {Encode(QList<short>{1, 2}), "0200000001000200"},
        {Encode(QVector<QVector<unsigned char>>{{1}, {}}), "02000000" "0100000001" "00000000"},
        {Encode(QMap<int, bool>{{2, false}, {1, true}}), "02000000" "0100000001" "0200000000"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(c.actual.toHex(), c.hex);
}

TEST(ProtocolMessageTest, RoundTripOfMixedValues)
{
    ProtocolMessage message;
    QMap<QString, QList<double>> const map{{"x", {1.5, -2.25}}, {"y", {}}};
    message << 42 << QString("héllo") << map << QRect(-1, -2, 3, 4) << true << 7LL;
    int i = 0;
    QString s;
    QMap<QString, QList<double>> m;
    QRect r;
    bool b = false;
    long long ll = 0;
    message >> i >> s >> m >> r >> b >> ll;
    EXPECT_EQ(i, 42);
    EXPECT_EQ(s, QString("héllo"));
    EXPECT_EQ(m, map);
    EXPECT_EQ(r, QRect(-1, -2, 3, 4));
    EXPECT_TRUE(b);
    EXPECT_EQ(ll, 7);
    // Nothing left over shows that each read took exactly the bytes its write produced; the format
    // carries no type marks that would reveal a mismatch.
    EXPECT_EQ(message.GetBufferLen(), 0);
}

TEST(ProtocolMessageTest, EmptyStringsReadBackEmptyNotNull)
{
    ProtocolMessage message;
    Fill(message, "00000000");
    // Starts with text so that a read leaving its target alone would be noticed. Null and empty
    // strings have the same bytes, and both come back as empty.
    QString s("old");
    message >> s;
    EXPECT_TRUE(s.isEmpty());
    EXPECT_FALSE(s.isNull());
}

TEST(ProtocolMessageTest, ShortReadsThrowAndKeepThePositionAfterTheLastWholeField)
{
    // A field that fails is not consumed, but the count in front of it is: in the second case the
    // count 8 is taken and the 6 bytes that fall short of it stay unread.
    struct Case
    {
        char const* hex;
        std::function<void(ProtocolMessage&)> read;
        int unreadAfterThrow;
    } const cases[] = {
        {"010203", [](ProtocolMessage& m) { int v; m >> v; }, 3},
        {"08000000" "610062006300", [](ProtocolMessage& m) { QString v; m >> v; }, 6},
        {"ffffffff" "00", [](ProtocolMessage& m) { QByteArray v; m >> v; }, 1},
        {"0200000001000000", [](ProtocolMessage& m) { QList<int> v; m >> v; }, 0},
        {"", [](ProtocolMessage& m) { bool v; m >> v; }, 0},
    };
    for (auto const& c : cases)
    {
        ProtocolMessage message;
        Fill(message, c.hex);
        EXPECT_THROW(c.read(message), SerializationException) << c.hex;
        EXPECT_EQ(message.GetBufferLen(), c.unreadAfterThrow) << c.hex;
    }
}

TEST(ProtocolMessageTest, OddStringCountConsumesTheLastByte)
{
    ProtocolMessage message;
    // The count 3 covers one whole UTF-16 unit, 61 00, and half of another. The odd byte is
    // dropped but still consumed, so a following field would start in the right place.
    Fill(message, "03000000" "610062");
    QString s;
    message >> s;
    EXPECT_EQ(s, QString("a"));
    EXPECT_EQ(message.GetBufferLen(), 0);
}

TEST(ProtocolMessageTest, ContainerReadsEmptyTheTargetFirst)
{
    // A count of -1 reads as an empty container, whereas a byte array with that length throws.
    for (char const* hex : {"00000000", "ffffffff"})
    {
        ProtocolMessage message;
        Fill(message, hex);
        QStringList list{"stale"};
        message >> list;
        EXPECT_TRUE(list.isEmpty());
        EXPECT_EQ(message.GetBufferLen(), 0);
    }
    ProtocolMessage failing;
    Fill(failing, "05000000");
    QMap<int, int> map{{1, 1}};
    EXPECT_THROW(failing >> map, SerializationException);
    EXPECT_TRUE(map.isEmpty());
    // Even a count that is itself cut short empties the target.
    ProtocolMessage noCount;
    Fill(noCount, "0500");
    QList<int> list{1};
    EXPECT_THROW(noCount >> list, SerializationException);
    EXPECT_TRUE(list.isEmpty());
}

TEST(ProtocolMessageTest, RectangleWhoseFarEdgeDoesNotFitIsRefused)
{
    // QRect stores its far edge as x + width - 1 in an int. For 0x7fffffff a width of 1 ends on
    // the same value and fits, while 2 goes one past the range; the lowest int with width 0 falls
    // one below it.
    struct Case
    {
        int x, y, width, height;
        bool fits;
    } const cases[] = {
        {0x7fffffff, 0, 1, 1, true},
        {0x7fffffff, 0, 2, 1, false},
        {0, 0x7ffffff0, 1, 0x7fffffff, false},
        {-0x7fffffff - 1, 0, 0, 0, false},
        {-0x7fffffff - 1, -0x7fffffff - 1, 1, 1, true},
        {10, 10, -0x7fffffff - 1, 1, true},
        {-10, 0, -0x7fffffff, 1, false},
    };
    for (Case const& c : cases)
    {
        ProtocolMessage message;
        // Four ints have the same layout as a rectangle and can also describe one that a QRect
        // could not hold.
        message << c.x << c.y << c.width << c.height;
        QRect rectangle(1, 2, 3, 4);
        if (c.fits)
        {
            message >> rectangle;
            EXPECT_EQ(rectangle.left(), c.x);
            EXPECT_EQ(rectangle.bottom(), static_cast<long long>(c.y) + c.height - 1);
        }
        else
        {
            EXPECT_THROW(message >> rectangle, SerializationException) << c.x << " " << c.width;
            // A refused rectangle leaves its target as it was, unlike the containers, which are
            // emptied first.
            EXPECT_EQ(rectangle, QRect(1, 2, 3, 4));
        }
    }
}

TEST(ProtocolMessageTest, DuplicateMapKeysKeepTheLastValueAndBoolIsAnyNonZeroByte)
{
    ProtocolMessage message;
    // Two entries for key 1, with the values 1 and 2, and then the byte 02 for the bool. The count
    // tells how many entries follow, not how many keys differ.
    Fill(message, "02000000" "0100000001000000" "0100000002000000" "02");
    QMap<int, int> map;
    bool b = false;
    message >> map >> b;
    EXPECT_EQ(map.value(1), 2);
    EXPECT_EQ(map.size(), 1);
    EXPECT_TRUE(b);
}

TEST(ProtocolMessageTest, GrowthDoublesFrom128)
{
    ProtocolMessage message;
    EXPECT_EQ(message.GetCapacity(), 128);
    QByteArray const bytes(129, 'x');
    message.AppendBuffer(bytes);
    EXPECT_EQ(message.GetCapacity(), 256);
    EXPECT_EQ(message.GetBufferLen(), 129);
    message.AppendBuffer("abcd", 4);
    EXPECT_EQ(message.GetCapacity(), 256);
    // 133 is the 129 bytes and the 4 after them, which takes the position exactly to the end; one
    // step more must throw.
    message.IncreaseCurrentPos(133);
    EXPECT_EQ(message.GetBufferLen(), 0);
    EXPECT_THROW(message.IncreaseCurrentPos(1), SerializationException);
    EXPECT_THROW(message.AppendBuffer("x", -1), std::bad_alloc);
}
