#include "Basis/System/CancelableXmlStream.h"

#include <QStringList>
#include <gtest/gtest.h>

using Zorv::System::CancelableXmlStream;
using Zorv::System::Delegate;
using Zorv::System::XmlTextDevice;

namespace {

// Every token with what it holds, then the error and where it stands.
QString Tokens(QXmlStreamReader const& stream, Delegate<bool()> const& next)
{
    QStringList tokens;
    while (next())
    {
        QString token = stream.tokenString() + ":" + stream.qualifiedName() + ":" + stream.text() + " at " +
                        QString::number(stream.lineNumber()) + ":" + QString::number(stream.columnNumber());
        for (QXmlStreamAttribute const& attribute : stream.attributes())
            token += " " + attribute.qualifiedName() + "=" + attribute.value();
        tokens.append(token);
    }
    tokens.append(QString("%1 %2 at %3:%4")
                      .arg(stream.error())
                      .arg(stream.errorString())
                      .arg(stream.lineNumber())
                      .arg(stream.columnNumber()));
    return tokens.join("\n");
}

QString Whole(QString const& text)
{
    QXmlStreamReader stream(text);
    stream.setNamespaceProcessing(false);
    return Tokens(stream, Delegate<bool()>([&stream] {
                      return !stream.atEnd() && stream.readNext() != QXmlStreamReader::Invalid;
                  }));
}

QString Pulled(QString const& text)
{
    Delegate<bool()> const never([] { return false; });
    CancelableXmlStream reading(text, never);
    return Tokens(reading.Reader(), Delegate<bool()>([&reading] { return reading.ReadNext(); }));
}

} // namespace

// What the reader pulls a read at a time it reads as the whole QString:
// characters of every length across the reads, a declared encoding, marks,
// lone surrogates and texts shorter than the reader's first look.
TEST(CancelableXmlStreamTest, ATextReadsAsTheWholeQStringWhateverItsCharacters)
{
    QString const declared = "<?xml version=\"1.0\" encoding=\"%1\"?><r a='\u00E9'>\u00E9</r>";
    QString const documents[] = {
        "",
        "<",
        "<r/",
        "<r/>",
        "\uFEFF",
        "\uFEFF<r>\uFEFF</r>",
        "<r>\uFEFF</r>",
        " \uFEFF<r/>",
        "<r>" + QString("\u00E9").repeated(20000) + "</r>",
        "<r>" + QString("\u20AC").repeated(20000) + "</r>",
        "<r>" + QString("\U0001F600").repeated(20000) + "</r>",
        "<r>" + QString("a\u00E9\u20AC\U0001F600").repeated(5000) + "<a\U0001F600='\U0001F600'/></r>",
        declared.arg("ISO-8859-1"),
        declared.arg("UTF-16"),
        declared.arg("IBM037"),
        declared.arg("bogus"),
        QString("<r>a") + QChar(0xD800) + "b</r>",
        QString("<r>a") + QChar(0xDC00) + "b</r>",
        QString("<r>") + QString(2729, 'x') + QChar(0xD800) + "</r>",
        QString("<r/>") + QChar(0xD800),
        // Lone high surrogates where a read ends, alone and before pairs.
        QString("<r>") + QString(3000, QChar(0xD800)) + "</r>",
        "<r>" + (QChar(0xD800) + QString("\U0001F600")).repeated(2000) + "</r>",
        QString(QChar(0)) + "<r/>",
        "<r>a]]>b</r>",
        "<r><!DOCTYPE r [<!ENTITY e 'X'>]>&e;</r>",
        "<r><!--a\nbcdefgh--></r>",
        "<r>a\r\nb\rc&#13;</r>",
        "<p:r xmlns:p='u'><q:a/></p:r>",
    };
    for (QString const& document : documents)
        EXPECT_EQ(Pulled(document).toStdString(), Whole(document).toStdString()) << document.left(80).toStdString();
}

// The cancel is asked each time another part of the text has gone, inside
// one long token too, and a yes ends the read at once.
TEST(CancelableXmlStreamTest, TheCancelIsAskedEveryPartAndAYesEndsTheRead)
{
    int const length = 1 << 22;
    int const parts = length / XmlTextDevice::CharactersPerAsk;
    // The reader pulls 8 KiB a read: an ask may come that much past a part.
    int const fewestAsks = length / (XmlTextDevice::CharactersPerAsk + 8192);
    struct Case
    {
        char const* what;
        QString text;
    } const cases[] = {
        {"a text", "<r>" + QString(length, 'x') + "</r>"},
        {"references", "<r>" + QString("&#65;").repeated(length / 5) + "</r>"},
        {"an attribute of references", "<r a='" + QString("&#65;").repeated(length / 5) + "'/>"},
        {"a comment", "<r><!--" + QString(length, 'x') + "--></r>"},
        {"tags of attributes", "<r>" + QString("<a b='' c=''/>").repeated(length / 14) + "</r>"},
        {"comments after the root", "<r/>" + QString("<!--c-->").repeated(length / 8)},
        {"spaces before the root", QString(length, ' ') + "<r/>"},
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
        EXPECT_GE(asked, fewestAsks) << c.what;
        EXPECT_LE(asked, parts) << c.what;

        int canceledAt = 0;
        Delegate<bool()> const canceled([&canceledAt] { return ++canceledAt == 3; });
        CancelableXmlStream stopped(c.text, canceled);
        while (stopped.ReadNext())
            ;
        EXPECT_TRUE(stopped.IsCanceled()) << c.what;
        EXPECT_EQ(canceledAt, 3) << c.what;
        EXPECT_NE(stopped.Reader().tokenType(), QXmlStreamReader::EndDocument) << c.what;
    }
}
