/*
 * Checks that XML with costly entity or attribute declarations is refused with a logged reason,
 * and that modest declarations still work. One table of documents goes through both SetContent
 * overloads, as bytes and as text. A case with a reason must fail and log it; a case without one
 * must give the same DOM as QDomDocument alone.
 */
#include "Basis/System/XmlDocumentReader.h"
#include "Basis/System/XmlDeclarationCost.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using Zorv::System::XmlDocumentReader;
using Zorv::System::XmlDeclarationCost;

namespace {

// The text goes in unescaped, so it must hold no double quote, which would end the entity's value
// early.
QByteArray Declared(QByteArray const& name, QByteArray const& text)
{
    return "<!ENTITY " + name + " \"" + text + "\">";
}

// Just past the expansion bound: references times the entity's text.
int const References = 1025;
// 1025 references to 1024 characters add 1049600, just over the 1048576 allowed; 1024 references
// would only meet the bound.
QByteArray const Kilobyte(1024, 'x');

} // namespace

// A small document whose declarations would make the parsers read far more
// than it holds is refused before any parser reads it, with the reason; a document
// whose entities stay within the bounds reads as the builder alone reads it.
TEST(XmlDeclarationCostTest, DeclarationsThatMultiplyTheReadingAreRefusedBeforeAnyParserReads)
{
    QByteArray chain = Declared("e0", "x");
    // Each entity names the one before it twice, so e9 stands for 2^9 = 512 characters. That is
    // far below the expansion bound, which leaves the nesting as the reason for refusal.
    for (int i = 1; i != 10; ++i)
        chain += Declared("e" + QByteArray::number(i), "&e" + QByteArray::number(i - 1) + ";&e" +
                                                           QByteArray::number(i - 1) + ";");
    QByteArray manyDeclared;
    for (int i = 0; i != XmlDeclarationCost::MaxEntities + 1; ++i)
        manyDeclared += Declared("e" + QByteArray::number(i), "x");
    // Repeated declarations of one attribute count each time: 65 lists naming the same one are
    // refused, and 33 repeats of a pair make 66. For the many tags, 524288 elements times 2
    // declared attributes is exactly 1048576, and the root tag comes on top. The accepted case has
    // 32 attribute declarations with '>' and '#' inside quoted values, and an entity whose
    // references yield no ampersand.
    struct Case
    {
        char const* name;
        QByteArray content;
        char const* reason;
    } const cases[] = {
        {"ReferencesToALongText",
         "<!DOCTYPE r [" + Declared("e", Kilobyte) + "]><r>" + QByteArray("&e;").repeated(References) + "</r>",
         "entity references that add more than 1048576 characters"},
        {"ReferencesToAParameterEntity",
         "<!DOCTYPE r [<!ENTITY % p \"<!--" + Kilobyte + "-->\">" + QByteArray(" %p;").repeated(References) +
             "]><r/>",
         "entity references that add more than 1048576 characters"},
        {"EntitiesReferringToEntities", "<!DOCTYPE r [" + chain + "]><r>&e9;</r>",
         "an entity whose text refers to other entities"},
        {"ACharacterReferenceToAnAmpersand",
         "<!DOCTYPE r [" + Declared("f", "x") + Declared("e", "&#x26;f;") + "]><r>&e;</r>",
         "an entity whose text refers to other entities"},
        {"ACharacterReferenceWithLeadingZeros",
         "<!DOCTYPE r [" + Declared("f", "x") + Declared("e", "&#" + QByteArray(20, '0') + "38;f;") + "]><r>&e;</r>",
         "an entity whose text refers to other entities"},
        {"ParameterEntityInAnEntitysText",
         "<!DOCTYPE r [<!ENTITY % p \"x\">" + Declared("e", "%p;") + "]><r>&e;</r>",
         "an entity whose text refers to other entities"},
        {"ManyEntities", "<!DOCTYPE r [" + manyDeclared + "]><r>&e1;</r>", "more than 64 entities declared"},
        // The streaming parser looks through them all at each element.
        {"ManyAttributesDeclared",
         "<!DOCTYPE r [<!ATTLIST a" + QByteArray(" b CDATA 'v' c CDATA #IMPLIED").repeated(33) + ">]><r><a/></r>",
         "more than 64 attributes declared"},
        {"AttributesDeclaredForManyTags",
         "<!DOCTYPE r [<!ATTLIST a b CDATA 'v' c CDATA 'v'>]><r>" + QByteArray("<a/>").repeated(1 << 19) + "</r>",
         "attributes declared that tags would be checked against more than 1048576 times"},
        {"ManyAttributeLists",
         "<!DOCTYPE r [" + QByteArray("<!ATTLIST a b CDATA \"v\">").repeated(65) + "]><r><a/></r>",
         "more than 64 attributes declared"},
        {"WithinTheBounds",
         "<!DOCTYPE r [" + Declared("a", "x") + Declared("b", "&#233;&lt;") +
             QByteArray("<!ATTLIST e f CDATA '>#'>").repeated(32) + "]><r>" +
             QByteArray("&a;&b;").repeated(References) + "</r>",
         nullptr},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (bool const asText : {false, true})
        {
            // A new capture for each pass, so that a warning from the bytes pass cannot satisfy
            // the check of the text pass.
            Zorv::Testing::LogCapture log;
            QDomDocument document;
            QDomDocument alone;
            bool const built = asText ? XmlDocumentReader::SetContent(document, QString::fromUtf8(c.content), "Reader")
                                      : XmlDocumentReader::SetContent(document, c.content, "Reader");
            QString const lines = log.ReadAll();
            if (c.reason != nullptr)
            {
                EXPECT_FALSE(built);
                EXPECT_TRUE(lines.contains(QString("WARN  Reader: XML document refused: ") + c.reason))
                    << qPrintable(lines);
                // A refused document has no DOM to compare.
                continue;
            }
            EXPECT_TRUE(built) << qPrintable(lines);
            // The plain builder's result serves as the expected value, so entity expansion and
            // default attributes need not be written out by hand.
            EXPECT_TRUE(alone.setContent(c.content));
            EXPECT_EQ(document.toString(), alone.toString());
        }
    }
}
