#include "Basis/System/XmlDocumentReader.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using Zorv::System::XmlDocumentReader;

namespace {

QByteArray Nested(int depth)
{
    return QByteArray("<e>").repeated(depth) + "text" + QByteArray("</e>").repeated(depth);
}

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
        EXPECT_EQ(log.ReadAll().contains("WARN  Reader: XML document refused: elements nested deeper than 256"),
                  c.warned);
        // A refused document is left as it was: null.
        EXPECT_EQ(document.isNull(), c.warned);
    }
}
