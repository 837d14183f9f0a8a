#include "Basis/System/XmlDocumentReader.h"
#include "tests/support/LogCapture.h"
#include "tests/support/XmlDeclarationForms.h"

#include <QTextCodec>
#include <gtest/gtest.h>

using Zorv::System::XmlDocumentReader;
using Zorv::Testing::XmlDeclarationForm;

// A document that declares anything, or hides "<!DOCTYPE" where a scan of its
// prolog does not look, is refused with the reason before either reader builds
// or counts; a document type with no internal subset reads as the builder
// alone reads it.
TEST(XmlDocumentTypeTest, ADocumentThatDeclaresAnythingIsRefusedByBothReaders)
{
    for (XmlDeclarationForm const& form : Zorv::Testing::XmlDeclarationForms())
    {
        SCOPED_TRACE(form.name);
        auto const check = [&form](auto const& content) {
            Zorv::Testing::LogCapture log;
            QDomDocument document;
            bool const built = XmlDocumentReader::SetContent(document, content, "Reader");
            QString const lines = log.ReadAll();
            if (form.reason != nullptr)
            {
                EXPECT_FALSE(built);
                EXPECT_TRUE(document.isNull());
                EXPECT_TRUE(lines.contains(QString("WARN  Reader: XML document refused: ") + form.reason))
                    << qPrintable(lines);
                return;
            }
            EXPECT_FALSE(lines.contains("refused")) << qPrintable(lines);
            QDomDocument alone;
            EXPECT_EQ(built, alone.setContent(content));
            EXPECT_TRUE(built);
            EXPECT_EQ(document.toString(), alone.toString());
        };
        check(form.document);
        check(QString::fromUtf8(form.document));
    }
}

// The bytes are judged as the builder decodes them: a declaration in another
// encoding is found all the same.
TEST(XmlDocumentTypeTest, TheBytesAreJudgedAsTheBuilderDecodesThem)
{
    QString const document = QString::fromUtf8("<!DOCTYPE r [<!ENTITY \xe2\x85\xa0 \"<b/>\">]><r>&\xe2\x85\xa0;</r>");
    QTextCodec* const codec = QTextCodec::codecForName("UTF-16LE");
    Zorv::Testing::LogCapture log;
    QDomDocument built;
    EXPECT_FALSE(XmlDocumentReader::SetContent(built, "\xff\xfe" + codec->fromUnicode(document), "Reader"));
    EXPECT_TRUE(log.ReadAll().contains("refused: a document type declaration with an internal subset"))
        << qPrintable(log.ReadAll());
}
