#include "Basis/System/CancelableXmlStream.h"

#include <gtest/gtest.h>

using Zorv::System::CancelableXmlStream;
using Zorv::System::Delegate;

// The cancel is asked each time the reader has gone a part's length further,
// after the token that took it there, and a yes ends the read; the reader
// reaches the end it would reach alone.
TEST(CancelableXmlStreamTest, TheCancelIsAskedEveryPartBetweenTokens)
{
    int const length = 1 << 22;
    int const parts = length / CancelableXmlStream::CharactersPerAsk;
    struct Case
    {
        char const* what;
        QString text;
        int minimumAsks;
        int maximumAsks;
    } const cases[] = {
        {"tags of attributes", "<r>" + QString("<a b='' c=''/>").repeated(length / 14) + "</r>", parts - 1, parts},
        {"many comments", "<r>" + QString("<!--c-->").repeated(length / 8) + "</r>", parts - 1, parts},
        {"comments after the root", "<r/>" + QString("<!--c-->").repeated(length / 8), parts - 1, parts},
        {"instructions after the root", "<r/>" + QString("<?p?>").repeated(length / 5), parts - 1, parts},
        // One token: scanned whole, then asked about once.
        {"a text", "<r>" + QString(length, 'x') + "</r>", 1, 1},
        {"references", "<r>" + QString("&#65;").repeated(length / 5) + "</r>", 1, 1},
        {"a comment", "<r><!--" + QString(length, 'x') + "--></r>", 1, 1},
    };
    for (Case const& c : cases)
    {
        int asked = 0;
        Delegate<bool()> const counted([&asked] { return ++asked < 0; });
        CancelableXmlStream reading(c.text, counted);
        while (reading.ReadNext())
            ;
        EXPECT_FALSE(reading.IsCanceled()) << c.what;
        EXPECT_EQ(reading.Reader().tokenType(), QXmlStreamReader::EndDocument) << c.what;
        EXPECT_GE(asked, c.minimumAsks) << c.what;
        EXPECT_LE(asked, c.maximumAsks) << c.what;

        int canceledAt = 0;
        Delegate<bool()> const canceled([&canceledAt, &c] { return ++canceledAt == c.minimumAsks; });
        CancelableXmlStream stopped(c.text, canceled);
        while (stopped.ReadNext())
            ;
        EXPECT_TRUE(stopped.IsCanceled()) << c.what;
        EXPECT_EQ(canceledAt, c.minimumAsks) << c.what;
        EXPECT_FALSE(stopped.Reader().hasError()) << c.what;
    }
}
