/*
 * Reads XML text once whole through QXmlStreamReader and once through XmlStreamFeed in parts, and
 * compares the two as plain text. Tokens drives both reads through a delegate that moves the
 * stream on, so both give the same kind of transcript. For long documents the cancel delegate
 * counts how often it is asked, and a second read cancels at the third ask to show that it ends
 * there.
 */
#include "Basis/System/XmlStreamFeed.h"

#include <QStringList>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using Zorv::System::Delegate;
using Zorv::System::XmlStreamFeed;

namespace {

// Every token with what it holds, then the error and where it stands.
QString Tokens(QXmlStreamReader& stream, Delegate<bool()> const& next)
{
    QStringList tokens;
    while (next())
    {
        QString token = stream.tokenString() + ":" + stream.qualifiedName() + ":" + stream.text();
        for (QXmlStreamAttribute const& attribute : stream.attributes())
            token += " " + attribute.qualifiedName() + "=" + attribute.value();
        tokens.append(token);
    }
    // A read without an error ends in "0  at 1:N": error number 0, then an empty message that
    // leaves two spaces. The cancel test below matches that ending, so a change of this format
    // must be made there too.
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
    // An Invalid token ends the loop before it is listed, so an error shows only in the closing
    // line of the transcript.
    return Tokens(stream, Delegate<bool()>([&stream] {
                      return !stream.atEnd() && stream.readNext() != QXmlStreamReader::Invalid;
                  }));
}

QString InParts(QString const& text, int partLength, int* asked)
{
    QXmlStreamReader stream;
    // Must match the setting in Whole: with namespace processing on, an undeclared prefix is an
    // error, and the two transcripts would differ for that reason alone.
    stream.setNamespaceProcessing(false);
    // Counts the asks and never cancels: from a start of 0 the count is not below 0, so the caller
    // must set it to 0 first.
    Delegate<bool()> const isCanceled([asked] { return ++*asked < 0; });
    XmlStreamFeed feed(text, stream, isCanceled, partLength);
    return Tokens(stream, Delegate<bool()>([&feed] { return feed.ReadNext(); }));
}

} // namespace

// Read in parts of any length, a document gives the tokens, the error and
// its place the whole text gives, whatever a seam cuts.
TEST(XmlStreamFeedTest, ADocumentReadInPartsReadsAsTheWholeText)
{
    QString const documents[] = {
        "",
        "<r/>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!--a--><?p q?><r a='1' b=\"x&amp;y&#65;\">t&lt;<![CDATA[c]]>"
        "<s/>\n  \u00A0<!-- c --><?i j?>u</r>\n<!--after--> <?k?>\n",
        "<r>x</r><y/>",
        "<r>x</r>       <y/>",
        "<r>x</r><!--c-->tail",
        "<r>x</r>   ",
        "  \n <!--a-->   <?p?>\t\t<!DOCTYPE r SYSTEM \"r.dtd\">  <r/>",
        "\uFEFF<r>\U0001F600\U0001F600<a\U0001F600='\U0001F600'/>\U0001F600</r>",
        "<!DOCTYPE r SYSTEM \"r.dtd\"><r a=\"&x;\">a&y;b</r>",
        "<?xml version=\"1.0\" encoding=\"bogus\"?><r/>",
        "<r><a></b></r>",
        "<r a='1' a='2'/>",
        "<r>&zz;</r>",
        "<r><!-- -- --></r>",
        "<r><a:b:c/></r>",
        "<r a='1'",
        "<r>\r\n\r</r>",
    };
    for (QString const& document : documents)
    {
        QString const whole = Whole(document);
        // "<![CDATA[" is nine characters long, so these lengths put seams throughout the markup.
        // U+1F600 takes two QString units, and a length of 1 asks for a cut between them.
        for (int partLength = 1; partLength <= 9; ++partLength)
        {
            int asked = 0;
            EXPECT_EQ(InParts(document, partLength, &asked), whole)
                << document.toStdString() << " in parts of " << partLength;
        }
    }
}

// The cancel is asked before each part: a long text, a long comment or a
// tag of many attributes is never read whole without it, and a comment,
// which the reader rescans at each part, takes parts twice the last while
// it lasts.
TEST(XmlStreamFeedTest, TheCancelIsAskedBeforeEachPartAndAStopEndsTheRead)
{
    int const length = 1 << 22;
    struct Case
    {
        char const* what;
        QString text;
        int minimumAsks;
        int maximumAsks;
    };
    int const parts = length / XmlStreamFeed::CharactersPerPart;
    // Repeats round down, but the root tags make up for it: 838860 references of five characters
    // are 4194300, and "<r>" with "</r>" adds 7, above the 4194304 of length. The single comment
    // has bounds of its own because its parts double: seven of them cover 127 times the first.
    Case const cases[] = {
        {"a text", "<r>" + QString(length, 'x') + "</r>", parts, parts + 2},
        {"references", "<r>" + QString("&#65;").repeated(length / 5) + "</r>", parts, parts + 2},
        {"attributes", "<r>" + QString("<a b='' c=''/>").repeated(length / 14) + "</r>", parts, parts + 2},
        {"a comment", "<r><!--" + QString(length, 'x') + "--></r>", 7, 12},
        {"many comments", "<r>" + QString("<!--c-->").repeated(length / 8) + "</r>", parts, parts + 2},
        {"comments after the root", "<r/>" + QString("<!--c-->").repeated(length / 8), parts, parts + 2},
        {"instructions after the root", "<r/>" + QString("<?p?>").repeated(length / 5), parts, parts + 2},
    };
    for (Case const& c : cases)
    {
        int asked = 0;
        QString const tokens = InParts(c.text, XmlStreamFeed::CharactersPerPart, &asked);
        // The column equals the text's size because each text is one line, so this ending shows
        // that the read reached the last character without an error.
        EXPECT_TRUE(tokens.endsWith("0  at 1:" + QString::number(c.text.size()))) << c.what;
        EXPECT_GE(asked, c.minimumAsks) << c.what;
        EXPECT_LE(asked, c.maximumAsks) << c.what;

        QXmlStreamReader stream;
        int canceledAt = 0;
        // True at the third ask alone. An ask after the stop would raise the count to 4 and fail
        // the check below.
        Delegate<bool()> const isCanceled([&canceledAt] { return ++canceledAt == 3; });
        XmlStreamFeed feed(c.text, stream, isCanceled);
        while (feed.ReadNext())
            ;
        EXPECT_TRUE(feed.IsCanceled()) << c.what;
        EXPECT_EQ(canceledAt, 3) << c.what;
        EXPECT_FALSE(stream.tokenType() == QXmlStreamReader::EndDocument) << c.what;
    }
}
