/*
 * Checks the structure of a serialized property map without building any values. Walk reads the
 * outer map's count and then steps through keys and values, keeping open containers on its own
 * stack instead of recursing. Unknown types, odd string lengths, counts that cannot fit and
 * excessive nesting raise SerializationException, whereas data that ends inside an element just
 * stops the walk. Bytes behind the outer map are not looked at.
 */
#include "Basis/Network/Messages/PropertyMapLayout.h"

#include "Basis/Communication/SerializationException.h"

#include <QString>
#include <QVector>

namespace Zorv {
namespace Network {
namespace Messages {

using Communication::SerializationException;

namespace {

// Variant type ids as the 4.8 stream numbers them.
enum StreamType : quint32
{
    Invalid = 0,
    Bool = 1,
    Int = 2,
    UInt = 3,
    LongLong = 4,
    Double = 6,
    Map = 8,
    List = 9,
    String = 10,
    StringList = 11,
    ByteArray = 12,
    DateTime = 16,
    UShort = 133,
    UChar = 134,
};

// Stands for a null string or byte array: no data follows it, just as with length 0.
quint32 const NullLength = 0xFFFFFFFFu;

// The fewest bytes one element of each container takes: a variant is its type
// id, its null flag and at least one byte of value; a map entry adds a key.
int const MinVariantBytes = 4 + 1 + 1;
// A key takes at least its 4-byte length, so an entry needs 4 + 6 = 10 bytes.
int const MinMapEntryBytes = 4 + MinVariantBytes;
int const MinStringBytes = 4;

enum class Container
{
    Map,
    List,
    StringList,
};

// One open container and the number of its elements not yet started. For a map, an element is a
// key together with its value.
struct Level
{
    Container container;
    quint32 left;
};

class Walk
{
public:
    explicit Walk(QByteArray const& bytes) : data_(bytes.constData()), size_(bytes.size()) {}

    void Run()
    {
        if (!Open(Container::Map))
            return;
        while (!levels_.isEmpty())
        {
            Level& level = levels_.last();
            // A finished or empty container is closed here, and the walk goes on with the one
            // around it.
            if (level.left == 0)
            {
                levels_.removeLast();
                continue;
            }
            // Counted down before the element is read, because opening a nested container appends
            // to levels_ and may move its storage. The reference must not be used after that.
            --level.left;
            bool whole = true;
            switch (level.container)
            {
            case Container::Map:
                // A nested container is only opened by ReadVariant. Its elements follow in the
                // next rounds, since the last level is served first, and this matches their order
                // in the stream.
                whole = SkipString() && ReadVariant();
                break;
            case Container::List:
                whole = ReadVariant();
                break;
            case Container::StringList:
                whole = SkipString();
                break;
            }
            if (!whole)
                return;
        }
    }

private:
    int Remaining() const { return size_ - position_; }

    bool ReadU32(quint32& value)
    {
        if (Remaining() < 4)
            return false;
        auto const* bytes = reinterpret_cast<unsigned char const*>(data_ + position_);
        // The stream is big-endian: the bytes 00 00 01 02 give 258. Going through unsigned char
        // keeps bytes above 0x7F from being sign-extended.
        value = quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | bytes[3];
        position_ += 4;
        return true;
    }

    bool Skip(quint32 count)
    {
        // Compared as unsigned, before the conversion to int, so a huge count cannot turn negative
        // and move the position backwards.
        if (count > quint32(Remaining()))
            return false;
        position_ += int(count);
        return true;
    }

    // An odd length is refused: Qt flags it but reads on behind it.
    bool SkipString()
    {
        quint32 length = 0;
        if (!ReadU32(length))
            return false;
        // Must come before the parity test, because the null marker is itself an odd number.
        if (length == NullLength)
            return true;
        if (length % 2 != 0)
            throw SerializationException("Property map holds a string of odd length " + QString::number(length));
        return Skip(length);
    }

    bool SkipBytes()
    {
        quint32 length = 0;
        if (!ReadU32(length))
            return false;
        return length == NullLength || Skip(length);
    }

    bool Open(Container container)
    {
        // Tested before the level is added, so at most MaxDepth containers are open at once, the
        // outer map included.
        if (levels_.size() >= PropertyMapLayout::MaxDepth)
            throw SerializationException("Property map nests deeper than " +
                                         QString::number(PropertyMapLayout::MaxDepth) + " levels");
        quint32 count = 0;
        if (!ReadU32(count))
            return false;
        int const minBytes = container == Container::Map    ? MinMapEntryBytes
                             : container == Container::List ? MinVariantBytes
                                                            : MinStringBytes;
        // Dividing avoids the overflow that count times minBytes could cause. With 25 bytes left,
        // a map may claim 25 / 10 = 2 entries; a count of 3 is refused.
        if (count > quint32(Remaining() / minBytes))
            throw SerializationException("Property map count " + QString::number(count) + " exceeds the remaining " +
                                         QString::number(Remaining()) + " bytes");
        levels_.append({container, count});
        return true;
    }

    bool ReadVariant()
    {
        quint32 type = 0;
        // The skipped byte is the null flag; a value follows whether or not it is set.
        if (!ReadU32(type) || !Skip(1))
            return false;
        switch (type)
        {
        // An invalid variant still carries a string behind its header, so it is skipped like one.
        case Invalid:
        case String:
            return SkipString();
        case Bool:
        case UChar:
            return Skip(1);
        case UShort:
            return Skip(2);
        case Int:
        case UInt:
            return Skip(4);
        case LongLong:
        case Double:
            return Skip(8);
        case DateTime:
            // Date, time and the time specification byte.
            return Skip(4 + 4 + 1);
        case ByteArray:
            return SkipBytes();
        case StringList:
            return Open(Container::StringList);
        case List:
            return Open(Container::List);
        case Map:
            return Open(Container::Map);
        default:
            // The length of an unlisted type is unknown, so the walk could not find the next
            // element.
            throw SerializationException("Property map holds a value of type " + QString::number(type));
        }
    }

    // Borrowed from the caller's byte array, which must outlive the walk and stay unchanged during
    // it.
    char const* const data_;
    int const size_;
    int position_ = 0;
    QVector<Level> levels_;
};

} // namespace

void PropertyMapLayout::Check(QByteArray const& bytes)
{
    Walk(bytes).Run();
}

} // namespace Messages
} // namespace Network
} // namespace Zorv
