#include "Basis/System/XmlDocumentReader.h"
#include "tests/support/LogCapture.h"
#include "tests/support/XmlDepthForms.h"

#include <gtest/gtest.h>

using Zorv::System::XmlDocumentReader;
using Zorv::Testing::XmlDepthForm;

namespace {

QByteArray Nested(int depth)
{
    return QByteArray("<e>").repeated(depth) + "text" + QByteArray("</e>").repeated(depth);
}

QString const Refusal = "WARN  Reader: XML document refused: elements nested deeper than 256";

} // namespace

TEST(XmlDocumentReaderTest, NestingBeyondTheLimitIsRefusedBeforeTheDomIsBuilt)
{
    struct Case
    {
        char const* name;
        QByteArray content;
        bool built;
        bool warned;
    } const cases[] = {
        {"AtTheLimit", Nested(XmlDocumentReader::MaxDepth), true, false},
        {"OneBeyond", Nested(XmlDocumentReader::MaxDepth + 1), false, true},
        {"FortyThousandDeep", Nested(40000), false, true},
        {"DeepButCutShort", QByteArray("<e>").repeated(40000), false, true},
        {"NotWellFormed", "<a><b></a>", false, false},
        {"ManySiblings", "<r>" + QByteArray("<e/>").repeated(50000) + "</r>", true, false},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        Zorv::Testing::LogCapture log;
        QDomDocument document;
        EXPECT_EQ(XmlDocumentReader::SetContent(document, c.content, "Reader"), c.built);
        QDomDocument fromText;
        EXPECT_EQ(XmlDocumentReader::SetContent(fromText, QString::fromUtf8(c.content), "Reader"), c.built);
        EXPECT_EQ(log.ReadAll().contains(Refusal), c.warned);
        // A refused document is left as it was: null.
        EXPECT_EQ(document.isNull(), c.warned);
    }
}

// Whatever stops the streaming count, the builder never gets a document
// nested past the limit, and one within it reads as the builder alone reads it.
TEST(XmlDocumentReaderTest, EveryFormPastTheLimitIsRefusedAndWithinItIsRead)
{
    for (XmlDepthForm const& form : Zorv::Testing::XmlDepthForms())
    {
        for (int const depth : {XmlDocumentReader::MaxDepth, XmlDocumentReader::MaxDepth + 1})
        {
            SCOPED_TRACE(std::string(form.name) + " at " + std::to_string(depth));
            bool const past = depth > XmlDocumentReader::MaxDepth;
            auto const readsAsTheBuilderAlone = [past](auto const& content) {
                Zorv::Testing::LogCapture log;
                QDomDocument document;
                bool const built = XmlDocumentReader::SetContent(document, content, "Reader");
                EXPECT_EQ(log.ReadAll().contains(Refusal), past) << qPrintable(log.ReadAll());
                if (past)
                    return;
                QDomDocument alone;
                EXPECT_EQ(built, alone.setContent(content));
                EXPECT_EQ(document.toString(), alone.toString());
            };
            readsAsTheBuilderAlone(form.Document("r", depth));
            if (!form.bytesOnly)
                readsAsTheBuilderAlone(form.Text("r", depth));
        }
    }
}

// Past a parse error the count reads markup only: where it cannot go on, the
// document is refused with the reason; a construct without its end holds the
// rest of the text, which the builder then refuses. Entities are never
// counted: a document that declares them is refused before any count.
TEST(XmlDocumentReaderTest, MarkupTheCountCannotReadPastAnErrorIsRefusedWithItsReason)
{
    QByteArray const entity = "<!DOCTYPE r [<!ENTITY e \"<a><a/></a>\">]>";
    char const* const subset = "a document type declaration with an internal subset at line 1";
    struct Case
    {
        char const* name;
        QByteArray content;
        char const* reason;
        bool built;
    } const cases[] = {
        {"EntitiesCountedWithoutAnError", entity + "<r>&e;</r>", subset, false},
        {"EntitiesDeeperThanTheLimit",
         "<!DOCTYPE r [<!ENTITY e \"" + Nested(XmlDocumentReader::MaxDepth) + "\">]><r>&e;</r>", subset, false},
        {"EntitiesPastAnError", entity + "<r>\x01&e;</r>", subset, false},
        {"EntitiesPastAnUnreadParameterEntity",
         "<!DOCTYPE r [<!ENTITY % x SYSTEM \"x.dtd\"> %x;\n<!ENTITY e \"" + Nested(XmlDocumentReader::MaxDepth) +
             "\">]>\n<r>&e;</r>",
         subset, false},
        {"UnknownDeclaration", "<r>\x01\n<!ELEMENT r ANY></r>",
         "a declaration a count of the markup does not know at line 2", false},
        {"CommentWithoutItsEnd", "<r>\x01<!-- " + QByteArray("<a>").repeated(300), nullptr, false},
        {"TagWithoutItsEnd", "<r>\x01<a x='" + QByteArray("<a>").repeated(300), nullptr, false},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        Zorv::Testing::LogCapture log;
        QDomDocument document;
        EXPECT_EQ(XmlDocumentReader::SetContent(document, c.content, "Reader"), c.built);
        QString const lines = log.ReadAll();
        if (c.reason == nullptr)
            EXPECT_FALSE(lines.contains("refused")) << qPrintable(lines);
        else
            EXPECT_TRUE(lines.contains(QString("WARN  Reader: XML document refused: ") + c.reason))
                << qPrintable(lines);
    }
}

// The streaming count compares each attribute of a tag with every other, so a
// tag of many attributes is refused before it; '=' that opens no attribute
// (in quoted values, comments or text) does not count.
TEST(XmlDocumentReaderTest, ATagOfMoreAttributesThanTheLimitIsRefusedBeforeTheCount)
{
    auto const attributes = [](int count) {
        QByteArray tag;
        for (int i = 0; i != count; ++i)
            tag += " a" + QByteArray::number(i) + "=''";
        return tag;
    };
    QByteArray const equals = QByteArray("=").repeated(XmlDocumentReader::MaxAttributes + 1);
    struct Case
    {
        char const* name;
        QByteArray content;
        bool refused;
    } const cases[] = {
        {"OneBeyond", "<r><e" + attributes(XmlDocumentReader::MaxAttributes + 1) + "/></r>", true},
        {"OneBeyondPastAParseError", "<r>\x01<e" + attributes(XmlDocumentReader::MaxAttributes + 1) + "/></r>",
         true},
        {"AtTheLimit", "<r><e" + attributes(XmlDocumentReader::MaxAttributes) + "/></r>", false},
        {"EqualsInAQuotedValue", "<r><e v='" + equals + "' w=\"" + equals + "\"/></r>", false},
        {"EqualsInACommentTextAndCdata",
         "<r><!--" + equals + "-->" + equals + "<![CDATA[<" + equals + ">]]><?pi " + equals + "?></r>", false},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        Zorv::Testing::LogCapture log;
        QDomDocument document;
        QDomDocument alone;
        bool const built = XmlDocumentReader::SetContent(document, c.content, "Reader");
        EXPECT_EQ(log.ReadAll().contains("WARN  Reader: XML document refused: a tag of more than 64 attributes at line 1"),
                  c.refused)
            << qPrintable(log.ReadAll());
        EXPECT_EQ(built, !c.refused && alone.setContent(c.content));
    }
}

// An empty element is a level of its own to the count past an error, as to
// the streaming count and the builder.
TEST(XmlDocumentReaderTest, AnEmptyElementPastTheLimitIsRefusedPastAnErrorToo)
{
    int const open = XmlDocumentReader::MaxDepth - 1;
    for (QByteArray const& error : {QByteArray(), QByteArray("&zz;"), QByteArray("\x01")})
    {
        SCOPED_TRACE(error.constData());
        QByteArray const content =
            "<r>" + QByteArray("<a>").repeated(open) + error + "<a/>" + QByteArray("</a>").repeated(open) + "</r>";
        for (bool const asText : {false, true})
        {
            Zorv::Testing::LogCapture log;
            QDomDocument document;
            EXPECT_FALSE(asText ? XmlDocumentReader::SetContent(document, QString::fromUtf8(content), "Reader")
                                : XmlDocumentReader::SetContent(document, content, "Reader"));
            EXPECT_TRUE(log.ReadAll().contains(Refusal)) << qPrintable(log.ReadAll());
        }
    }
}

// The stream pass reads the text as one: past a construct across any
// character of it, the refusal names the error and the place the whole text
// has.
TEST(XmlDocumentReaderTest, TheStreamPassNamesTheErrorTheWholeTextHas)
{
    QString const deep = QString("<e>").repeated(XmlDocumentReader::MaxDepth + 44);
    // The head, then filler up to the character before the nth (from 1).
    auto const upTo = [](QString const& head, int n) { return head + QString(n - 1 - head.size(), 'b'); };
    QString const sequence = "Sequence ']]>' not allowed in content.";
    QString const undeclared = "Entity 'zz' not declared.";
    struct Case
    {
        char const* what;
        QString text;
        QString place;
        QString error;
    } const cases[] = {
        {"the first ']' of ']]>' at character 65,536", upTo("<r>", 65536) + "]]>" + deep, "1, column 65538", sequence},
        {"the second ']' at 65,536", upTo("<r>", 65535) + "]]>" + deep, "1, column 65537", sequence},
        {"the first ']' at 131,072", upTo("<r>", 131072) + "]]>" + deep, "1, column 131074", sequence},
        {"the second ']' at 131,072", upTo("<r>", 131071) + "]]>" + deep, "1, column 131073", sequence},
        {"a comment with a line break across 65,536", upTo("<r><!--a\n", 65536) + "-->&zz;" + deep,
         "2, column 65533", undeclared},
        {"an instruction with a line break across 65,536", upTo("<r><?p a\n", 65536) + "?>&zz;" + deep,
         "2, column 65532", undeclared},
        {"CDATA with a line break across 65,536", upTo("<r><![CDATA[a\n", 65536) + "]]>&zz;" + deep,
         "2, column 65528", undeclared},
        {"a comment with a line break across 131,072", upTo("<r><!--a\n", 131072) + "-->&zz;" + deep,
         "2, column 131069", undeclared},
        {"U+0000 first", QChar(0) + deep, "1, column 1", "Start tag expected."},
        // Each is one '?' to the reader, however the reads cut the run.
        {"lone surrogates across the reads", "<r>" + QString(3000, QChar(0xD800)) + "&zz;" + deep,
         "1, column 3007", undeclared},
    };
    for (Case const& c : cases)
    {
        // The count of the markup names the line where it went past the limit.
        QString const line = c.place.left(1);
        EXPECT_EQ(XmlDocumentReader::DepthFault(c.text).toStdString(),
                  ("elements nested deeper than 256 at line " + line +
                   ", counted from the markup past a parse error at line " + c.place + ": " + c.error)
                      .toStdString())
            << c.what;
    }
}
