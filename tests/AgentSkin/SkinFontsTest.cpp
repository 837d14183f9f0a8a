// The skin's three fonts: registered from its resource tree, reached under the
// style sheets' family names (the bold one as a bold face of its own), and
// read by fontconfig's own tool.
#include "AgentSkin/Localization/SkinFonts.h"
#include "tests/support/ScopedApplicationFonts.h"
#include "tests/support/SkinHarness.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QProcess>

namespace {

class SkinFontsTest : public Zorv::Testing::SkinHarness
{
protected:
    Zorv::Testing::ScopedApplicationFonts fonts_;
};

TEST_F(SkinFontsTest, TheThreeFontsRegisterAndTheStyleSheetFamiliesReachThem)
{
    struct Row
    {
        char const* file;
        char const* registeredFamily;
    };
    for (Row const& row : {Row{":/Resources/metnlfcr.ttf", "DejaVu Sans"}, Row{":/Resources/metmlfcr.ttf", "DejaVu Sans"},
                           Row{":/Resources/metaboldlfc.ttf", "MetaBoldLFC"}})
    {
        int const id = fonts_.Add(row.file);
        ASSERT_GE(id, 0) << row.file;
        EXPECT_EQ(QFontDatabase::applicationFontFamilies(id), QStringList(row.registeredFamily)) << row.file;
    }
    EXPECT_EQ(Resources()->ApplicationFontFamilyName(), Zorv::Localization::SkinFonts::NormalFamily);
    for (char const* family : {"MetaNormalLFC", "MetaMediumLFC"})
    {
        EXPECT_TRUE(QFont::substitutes(family).contains("DejaVu Sans", Qt::CaseInsensitive)) << family;
        EXPECT_EQ(QFontInfo(QFont(family)).family(), "DejaVu Sans") << family;
    }
}

// The style sheet names the bold family and no weight: the face a widget gets
// must be bold by itself. QFontInfo reports the asked weight when a family has
// one face only, so the face shows itself by its glyphs' advances, which
// differ between DejaVu's regular and bold.
TEST_F(SkinFontsTest, AWidgetOfTheBoldFamilyResolvesABoldFace)
{
    for (char const* file : {":/Resources/metnlfcr.ttf", ":/Resources/metaboldlfc.ttf"})
        ASSERT_GE(fonts_.Add(file), 0) << file;
    QString const text = QStringLiteral("Настройки Мой Счет");
    auto advance = [&text](QFont const& font) { return QFontMetrics(font).horizontalAdvance(text); };
    QFont regular("DejaVu Sans");
    regular.setPixelSize(16);
    QFont bold = regular;
    bold.setBold(true);
    ASSERT_NE(advance(regular), advance(bold));
    struct Row
    {
        char const* family;
        char const* resolvedFamily;
        QFont const& face;
    };
    for (Row const& row : {Row{"MetaBoldLFC", "MetaBoldLFC", bold}, Row{"MetaNormalLFC", "DejaVu Sans", regular}})
    {
        QLabel label(text);
        label.setStyleSheet(QString("font-family: %1; font-size: 16px;").arg(row.family));
        label.ensurePolished();
        EXPECT_EQ(QFontInfo(label.font()).family(), row.resolvedFamily);
        EXPECT_EQ(advance(label.font()), advance(row.face)) << row.family;
    }
}

TEST_F(SkinFontsTest, FontconfigReadsTheGeneratedFilesWithCyrillic)
{
    struct Row
    {
        char const* file;
        char const* family;
        char const* style;
    };
    for (Row const& row : {Row{"metnlfcr.ttf", "DejaVu Sans", "Book"}, Row{"metmlfcr.ttf", "DejaVu Sans", "Book"},
                           Row{"metaboldlfc.ttf", "MetaBoldLFC", "Bold"}})
    {
        QProcess query;
        query.start("fc-query", {"--format=%{family}\n%{style}\n%{lang}\n", QString(VELANTA_SKIN_FONTS) + "/" + row.file});
        ASSERT_TRUE(query.waitForFinished(30000)) << row.file;
        EXPECT_EQ(query.exitCode(), 0) << row.file;
        QStringList const fields = QString::fromUtf8(query.readAllStandardOutput()).trimmed().split('\n');
        ASSERT_EQ(fields.size(), 3) << row.file;
        EXPECT_TRUE(fields[0].split(',').contains(row.family)) << fields[0].toStdString();
        EXPECT_TRUE(fields[1].split(',').contains(row.style)) << fields[1].toStdString();
        EXPECT_TRUE(fields[2].split('|').contains("ru")) << fields[2].toStdString();
    }
}

} // namespace
