// The skin's three fonts: registered from its resource tree, reached under the
// style sheets' family names, and read by fontconfig's own tool.
#include "AgentSkin/Localization/SkinFonts.h"
#include "tests/support/SkinHarness.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QProcess>

namespace {

class SkinFontsTest : public Zorv::Testing::SkinHarness
{
};

TEST_F(SkinFontsTest, TheThreeFontsRegisterAndTheStyleSheetFamiliesReachThem)
{
    for (char const* file : {":/Resources/metnlfcr.ttf", ":/Resources/metmlfcr.ttf", ":/Resources/metaboldlfc.ttf"})
    {
        int const id = QFontDatabase::addApplicationFont(file);
        ASSERT_GE(id, 0) << file;
        EXPECT_EQ(QFontDatabase::applicationFontFamilies(id), QStringList("DejaVu Sans")) << file;
    }
    EXPECT_EQ(Resources()->ApplicationFontFamilyName(), Zorv::Localization::SkinFonts::NormalFamily);
    for (char const* family : {"MetaNormalLFC", "MetaMediumLFC", "MetaBoldLFC"})
    {
        EXPECT_TRUE(QFont::substitutes(family).contains("DejaVu Sans", Qt::CaseInsensitive)) << family;
        EXPECT_EQ(QFontInfo(QFont(family)).family(), "DejaVu Sans") << family;
    }
    QFont bold("MetaBoldLFC");
    bold.setBold(true);
    EXPECT_EQ(QFontInfo(bold).weight(), QFont::Bold);
}

TEST_F(SkinFontsTest, FontconfigReadsTheGeneratedFilesWithCyrillic)
{
    struct Row
    {
        char const* file;
        char const* style;
    };
    for (Row const& row : {Row{"metnlfcr.ttf", "Book"}, Row{"metmlfcr.ttf", "Book"}, Row{"metaboldlfc.ttf", "Bold"}})
    {
        QProcess query;
        query.start("fc-query", {"--format=%{family}\n%{style}\n%{lang}\n", QString(VELANTA_SKIN_FONTS) + "/" + row.file});
        ASSERT_TRUE(query.waitForFinished(30000)) << row.file;
        EXPECT_EQ(query.exitCode(), 0) << row.file;
        QStringList const fields = QString::fromUtf8(query.readAllStandardOutput()).trimmed().split('\n');
        ASSERT_EQ(fields.size(), 3) << row.file;
        EXPECT_TRUE(fields[0].split(',').contains("DejaVu Sans")) << fields[0].toStdString();
        EXPECT_TRUE(fields[1].split(',').contains(row.style)) << fields[1].toStdString();
        EXPECT_TRUE(fields[2].split('|').contains("ru")) << fields[2].toStdString();
    }
}

} // namespace
