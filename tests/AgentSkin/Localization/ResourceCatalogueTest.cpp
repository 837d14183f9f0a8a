// The operator's resource manager of the real skin, bound by the real loader:
// every plain getter of the catalogues loads, and a sample checked against
// the operator's own list of values.
#include "AgentSkin/Localization/VltResourceManager.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/SkinHarness.h"

#include <QImageReader>
#include <QRegularExpression>
#include <functional>

using Zorv::Localization::VltResourceManager;
using Zorv::Network::SIGNAL_LEVEL;

namespace {

// One plain getter of a catalogue: its name, and a check of what it gives.
struct CatalogueGetter
{
    // The getter's name as the macros stringise it, used both to skip rows in IsUnshipped and to
    // label a failure.
    char const* name;
    // Calls the getter and returns an empty string when the result is good, otherwise a short
    // reason such as "null picture". The call happens only when this runs, so building the list
    // loads nothing.
    std::function<QString(VltResourceManager&)> fault;
};

// A width of 0 is a generic row that gives no size.
QString SizeFault(QPixmap const& pixmap, int width, int height)
{
    // Comes first because a null pixmap would slip through a row of width 0, where no size is
    // compared.
    if (pixmap.isNull())
        return "null picture";
    // Width alone decides whether the size is checked; a height given with width 0 is ignored. A
    // row of 73 by 29 whose picture is 70 by 29 gives "size 70x29".
    if (width > 0 && pixmap.size() != QSize(width, height))
        return QString("size %1x%2").arg(pixmap.width()).arg(pixmap.height());
    return QString();
}

// The generic getters that the operator inherits but no component calls; their files are not shipped.
bool IsUnshipped(QString const& name)
{
    // Compared by exact name, so a renamed getter drops out of this list and is walked like the
    // rest. GsmIcon has its own test below, which expects the null icon and its report.
    return name == "DefaultInternetTabContentPixmap" || name == "ConnectedWithLimitsIcon" || name == "GsmIcon";
}

// Each macro appends to a local list that must be called getters where it is expanded; that name
// is a different token from the parameter getter, so it is not replaced. The expansion brings its
// own semicolon, and the lambda captures nothing because the manager arrives as an argument.
#define CATALOGUE_TEXT(getter) \
    getters << CatalogueGetter{#getter, [](VltResourceManager& m) { return m.getter().isEmpty() ? "empty" : ""; }};
// An icon is only checked for being null here; the sizes inside it are checked for a few icons in
// IconsHoldEverySizeOfTheirKind.
#define CATALOGUE_ICON(getter) \
    getters << CatalogueGetter{#getter, [](VltResourceManager& m) { return m.getter().isNull() ? "null" : ""; }};
// The width and height of the row are pasted into the lambda as they stand, so each getter carries
// its own expected size.
#define CATALOGUE_PICTURE(getter, width, height) \
    getters << CatalogueGetter{#getter, [](VltResourceManager& m) { return SizeFault(m.getter(), width, height); }};

// The generic rows through the operator's manager: overridden ones give the operator's files.
QList<CatalogueGetter> PlainGetters()
{
    // Filled in the order of the three includes below, one entry for each row of a list.
    QList<CatalogueGetter> getters;
// The row macros turn a catalogue list into checks: the getter's name is kept, while the file or
// literal is dropped, since only the result of the call is judged.
#define RESOURCE_TEXT_FILE(getter, file) CATALOGUE_TEXT(getter)
#define RESOURCE_LITERAL(getter, literal) CATALOGUE_TEXT(getter)
#define RESOURCE_ICON(getter, file) CATALOGUE_ICON(getter)
#define RESOURCE_PICTURE(getter, file, width, height) CATALOGUE_PICTURE(getter, width, height)
#include "AgentFrame/Localization/GenericResourceCatalogue.inc"
// The same definitions stand before each include. They are token for token the same as above, so
// giving them again is legal whether or not a list undefines them at its end.
#define RESOURCE_TEXT_FILE(getter, file) CATALOGUE_TEXT(getter)
#define RESOURCE_LITERAL(getter, literal) CATALOGUE_TEXT(getter)
#define RESOURCE_ICON(getter, file) CATALOGUE_ICON(getter)
#define RESOURCE_PICTURE(getter, file, width, height) CATALOGUE_PICTURE(getter, width, height)
#include "AgentSkin/Localization/OperatorResourceOverrides.inc"
// Only texts, literals and pictures are defined afresh for the third list; an icon row added there
// would need its macro defined here as well.
#define RESOURCE_TEXT_FILE(getter, file) CATALOGUE_TEXT(getter)
#define RESOURCE_LITERAL(getter, literal) CATALOGUE_TEXT(getter)
#define RESOURCE_PICTURE(getter, file, width, height) CATALOGUE_PICTURE(getter, width, height)
#include "AgentSkin/Localization/OperatorResourceCatalogue.inc"
    // Nothing removes duplicates: a getter named in two lists is checked twice, each time against
    // the size in that row.
    return getters;
}

// QIcon has no comparison of its own, so icons are compared as the picture they give for 32
// pixels. Differences in the other sizes do not show here.
QImage IconImage(QIcon const& icon)
{
    return icon.pixmap(32).toImage();
}

// Loads the file through QIcon as well, so that both sides of a comparison pick their 32 pixel
// picture in the same way.
QImage FileImage(QString const& file)
{
    return IconImage(QIcon(":/Resources/" + file));
}

// Adds to the harness a short way to the manager and a check for getters that must fail; the
// failure check reads the reports that asserts_ collects.
class ResourceCatalogueTest : public Zorv::Testing::SkinHarness
{
protected:
    // Dereferences the instance without a check; the first test below is the one that expects it
    // not to be null.
    static VltResourceManager& Manager() { return *VltResourceManager::GetInstance(); }

    // Runs the getter, which must report once naming source and throw int 0.
    void ExpectThrowAfterReport(std::function<void()> const& getter, QString const& source, int index)
    {
        // Reports pile up within a test, so the check counts from here and not from zero. The
        // sixth use in one test starts at five reports and must end at six.
        int const reportsBefore = asserts_.GetReports().size();
        EXPECT_THROW(getter(), int);
        // An ASSERT, because last() must not be called on an empty list. It leaves this helper
        // only; the calling test goes on.
        ASSERT_EQ(asserts_.GetReports().size(), reportsBefore + 1);
        QString const report = asserts_.GetReports().last();
        // The source must follow a blank or the start of the text. Without that, "ResourceManager"
        // would also be found inside "VltResourceManager.cpp(" and the two classes could not be
        // told apart.
        EXPECT_TRUE(report.contains(QRegularExpression("(^|\\s)" + source + "\\.cpp\\("))) << report.toStdString();
        // The refused index must be in the report as a number, so a call with 6 needs "Unexpected
        // switch value: 6".
        EXPECT_TRUE(report.contains(QString("Unexpected switch value: %1").arg(index))) << report.toStdString();
    }
};

TEST_F(ResourceCatalogueTest, TheLoaderHandsOutTheSkinsManager)
{
    EXPECT_EQ(Resources(), VltResourceManager::GetInstance());
    // Needed beside the line above, since two null pointers would be equal too.
    EXPECT_NE(Resources(), nullptr);
}

TEST_F(ResourceCatalogueTest, EveryPlainGetterGivesALoadedResultOfItsSize)
{
    // Counts the getters really called, so that an empty or badly cut list cannot pass as a
    // success.
    int walked = 0;
    for (CatalogueGetter const& getter : PlainGetters())
    {
        // Skipped before the call, not after it: a getter whose file is missing leaves a report,
        // which would break the last check of this test.
        if (IsUnshipped(getter.name))
            continue;
        ++walked;
        // The expected value is the empty string, so a failure prints the reason next to the
        // getter's name.
        EXPECT_EQ(getter.fault(Manager()), QString()) << getter.name;
    }
    EXPECT_GT(walked, 200);
    // A getter may give a usable result and still have reported something; this catches that.
    EXPECT_EQ(asserts_.GetReports(), QStringList());
}

TEST_F(ResourceCatalogueTest, IndexedGettersLoadEveryIndexInRange)
{
    VltResourceManager& m = Manager();
    // Both ends of the range are used: 0 and 5 are the lowest and highest levels accepted, while
    // -1 and 6 are refused in IndicesOutOfRangeReportThenThrowZero.
    for (int level = 0; level <= 5; ++level)
    {
        EXPECT_EQ(m.ConnectionPixmap(SIGNAL_LEVEL(level)).size(), QSize(114, 91));
        EXPECT_EQ(m.ConnectionLargePixmap(SIGNAL_LEVEL(level)).size(), QSize(71, 71));
        EXPECT_FALSE(m.ConnectedIcon(SIGNAL_LEVEL(level)).isNull());
    }
    // The bound is the manager's own count, so a count larger than the number of phases it can
    // serve would make the getter throw here.
    for (int phase = 0; phase < m.FormProgressAnimationPhasesCount(); ++phase)
        EXPECT_EQ(m.FormProgressAnimationBitmap(phase).size(), QSize(69, 21));
    for (int phase = 0; phase < m.FormProgressAnimationSmallPhasesCount(); ++phase)
        EXPECT_EQ(m.FormProgressAnimationSmallBitmap(phase).size(), QSize(52, 16));
    for (int phase = 0; phase < m.FormScanningAnimationPhasesCount(); ++phase)
        EXPECT_EQ(m.FormScanningAnimationBitmap(phase).size(), QSize(27, 27));
    for (int phase = 0; phase < m.TrayConnectingAnimationPhasesCount(); ++phase)
        EXPECT_FALSE(m.ConnectingIcon(phase).isNull());
    for (int phase = 0; phase < m.TrayScanningAnimationPhasesCount(); ++phase)
        EXPECT_FALSE(m.ScanningIcon(phase).isNull());
    // The loops above would also pass with a count that is too small, or with 0, where they do not
    // run at all. The tray counts are therefore fixed here.
    EXPECT_EQ(m.TrayConnectingAnimationPhasesCount(), 4);
    EXPECT_EQ(m.TrayScanningAnimationPhasesCount(), 6);
    EXPECT_EQ(asserts_.GetReports(), QStringList());
}

TEST_F(ResourceCatalogueTest, ConnectedIconsShareFourPicturesFromSixSlots)
{
    VltResourceManager& m = Manager();
    // Indexed by level: levels 0 and 1 show ConnectionIcon1.ico, 2 shows 2, 3 shows 3, and 4 and 5
    // show ConnectionIcon4.ico.
    int const pictures[] = {1, 1, 2, 3, 4, 4};
    for (int level = 0; level <= 5; ++level)
    {
        EXPECT_EQ(IconImage(m.ConnectedIcon(SIGNAL_LEVEL(level))),
                  FileImage(QString("ConnectionIcon%1.ico").arg(pictures[level])))
            << level;
    }
    // Compares addresses, not pictures: the getter returns a reference, and two levels with the
    // same picture still have an icon object each.
    EXPECT_NE(&m.ConnectedIcon(SIGNAL_LEVEL(0)), &m.ConnectedIcon(SIGNAL_LEVEL(1)));
    EXPECT_NE(&m.ConnectedIcon(SIGNAL_LEVEL(4)), &m.ConnectedIcon(SIGNAL_LEVEL(5)));
    // Shows that the picture comparison can tell two levels apart; if all pictures were alike, the
    // loop above would prove little.
    EXPECT_NE(IconImage(m.ConnectedIcon(SIGNAL_LEVEL(2))), IconImage(m.ConnectedIcon(SIGNAL_LEVEL(3))));
}

TEST_F(ResourceCatalogueTest, TrayOverlaysAreNumberedOneToNineAndPlainOtherwise)
{
    VltResourceManager& m = Manager();
    // 0 and 10 lie just outside the numbered range. Unlike the other indexed getters, this one
    // answers them with the plain icon and neither throws nor reports.
    for (int index : {0, 10, -1})
        EXPECT_EQ(IconImage(m.TrayOverlayIcon(index)), FileImage("Tray_overlay.ico")) << index;
    for (int index = 1; index <= 9; ++index)
    {
        EXPECT_EQ(IconImage(m.TrayOverlayIcon(index)), FileImage(QString("Tray_overlay%1.ico").arg(index)));
        // The numbered picture must also differ from the plain one, or a file without its digit
        // would pass the line above.
        EXPECT_NE(IconImage(m.TrayOverlayIcon(index)), FileImage("Tray_overlay.ico")) << index;
    }
    EXPECT_EQ(asserts_.GetReports(), QStringList());
}

TEST_F(ResourceCatalogueTest, IndicesOutOfRangeReportThenThrowZero)
{
    VltResourceManager& m = Manager();
    // The first index past the end: six scanning phases run from 0 to 5, and the four connecting
    // phases on the next line from 0 to 3.
    ExpectThrowAfterReport([&] { m.ScanningIcon(6); }, "VltResourceManager", 6);
    ExpectThrowAfterReport([&] { m.ConnectingIcon(4); }, "VltResourceManager", 4);
    ExpectThrowAfterReport([&] { m.FormProgressAnimationBitmap(4); }, "VltResourceManager", 4);
    ExpectThrowAfterReport([&] { m.ConnectionLargePixmap(SIGNAL_LEVEL(6)); }, "VltResourceManager", 6);
    ExpectThrowAfterReport([&] { m.ConnectedIcon(SIGNAL_LEVEL(-1)); }, "VltResourceManager", -1);
    // This getter's report names ResourceManager as its source, while the five above name
    // VltResourceManager. Moving a getter between the two classes changes what is expected here.
    ExpectThrowAfterReport([&] { m.ConnectionPixmap(SIGNAL_LEVEL(-1)); }, "ResourceManager", -1);
    // Thrown with assertions off too.
    Zorv::System::Assert::isEnabled_ = false;
    // Uses EXPECT_THROW directly, as the helper would also demand a new report.
    EXPECT_THROW(m.ScanningIcon(6), int);
}

TEST_F(ResourceCatalogueTest, SampleValuesOfTheOperatorList)
{
    VltResourceManager& m = Manager();
    // These getters hold separate pixmaps, so they are compared by pixels. The feedback button
    // looks the same with and without hover and shares the normal picture of the messages button,
    // whose own hover picture differs.
    EXPECT_EQ(m.FeedbackButtonPixmap_Hover().toImage(), m.MessagesButtonPixmap_Normal().toImage());
    EXPECT_EQ(m.FeedbackButtonPixmap_Hover().toImage(), m.FeedbackButtonPixmap_Normal().toImage());
    EXPECT_NE(m.MessagesButtonPixmap_Hover().toImage(), m.MessagesButtonPixmap_Normal().toImage());
    // The shown text first, the colour second: the reverse of UrlTextFormat.
    EXPECT_EQ(m.LinkFormat().arg("Help", "#0880bc"),
              "<a href=\"#\"><span style=\" text-decoration: underline; color:#0880bc;\">Help</span></a>");
    // Here the address comes first, then the shown text, then the colour. The three-argument arg()
    // fills all places in one pass, so a percent sign inside an address is not taken for a place.
    EXPECT_EQ(m.UrlTextFormat().arg("https://a.invalid/", "Help", "#0880bc"),
              "<a href=\"https://a.invalid/\"><span style=\" text-decoration: underline; color:#0880bc;\">Help</span></a>");
    // The disabled state uses the picture of the pressed state; there is no separate name for it.
    EXPECT_EQ(m.OptionsTab_Icon_Url_Disabled(), ":/Resources/Options_Icon_Pressed.png");
    EXPECT_EQ(m.ApplicationFontFamilyName(), "MetaNormalLFC");
    EXPECT_EQ(m.Form_LogoUrlFormat(), "<a href=\"navigateOperatorCmd\"><img src=\":/Resources/Logo_EN.png\" /></a>");
    EXPECT_EQ(m.TabButtonPixmap_Pressed().toImage(), m.TabButtonPixmap_Hover().toImage());
    EXPECT_EQ(m.PasswordResetRequiredView_EnterButtonPixmap_Disabled().size(), QSize(73, 29));
    EXPECT_EQ(m.FormColorActive(), 0xFFF3F3F3u);
    EXPECT_EQ(m.TitleLabel_ShadowOffset(), QPointF(0, -1));
    EXPECT_EQ(m.TitleLabel_ShadowColor(), 0x5A000000u);
    // 0.7 has no exact binary form, so the comparison allows for rounding in the last places.
    EXPECT_DOUBLE_EQ(m.DetailedForm_EffectsColorize_Strength(), 0.7);
    EXPECT_EQ(m.SmartButton_TextColorHover(), 0xFF9ADEF8u);
}

TEST_F(ResourceCatalogueTest, IconsHoldEverySizeOfTheirKind)
{
    VltResourceManager& m = Manager();
    // Listed in ascending order on purpose: comparing two lists also compares their order, so
    // availableSizes() has to give the sizes in this sequence.
    QList<QSize> stateSizes;
    for (int size : {16, 18, 20, 22, 24, 32, 64})
        stateSizes << QSize(size, size);
    QList<QSize> applicationSizes;
    for (int size : {16, 24, 32, 40, 44, 48, 64, 128, 256})
        applicationSizes << QSize(size, size);
    EXPECT_EQ(m.ConnectedIcon(SIGNAL_LEVEL(3)).availableSizes(), stateSizes);
    EXPECT_EQ(m.TrayOverlayIcon(5).availableSizes(), stateSizes);
    EXPECT_EQ(m.MainIcon().availableSizes(), applicationSizes);

    // Reads the file itself and not the manager's icon, because format and number of pictures are
    // lost once it is a QIcon.
    QImageReader reader(":/Resources/ConnectionFailIcon.ico");
    EXPECT_EQ(reader.format(), "ico");
    // One picture for each of the seven state sizes above.
    EXPECT_EQ(reader.imageCount(), 7);
    QImage const image = reader.read();
    EXPECT_TRUE(image.hasAlphaChannel());
    // The corner must be fully transparent and the centre fully opaque, which shows that the alpha
    // channel is really used. In a 16 by 16 picture the centre pixel is (8, 8).
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2).alpha(), 255);
}

TEST_F(ResourceCatalogueTest, SlotsLoadOnceAndGettersOfOneFileKeepTheirOwnCopies)
{
    VltResourceManager& m = Manager();
    // Held as a reference, not a copy, because the next check compares addresses.
    QPixmap const& first = m.GrayButtonPixmap_Normal();
    EXPECT_EQ(&m.GrayButtonPixmap_Normal(), &first);
    EXPECT_EQ(m.GrayButtonPixmap_Normal().cacheKey(), first.cacheKey());
    QPixmap const& sameFile = m.PasswordRequiredView_EnterButtonPixmap_Normal();
    // Two getters over the same file must give two objects with equal pixels, so a change that
    // shares one slot between them fails here.
    EXPECT_NE(&sameFile, &first);
    EXPECT_EQ(sameFile.toImage(), first.toImage());
}

TEST_F(ResourceCatalogueTest, AMissingFileGivesNullAndAReportAtEveryCall)
{
    VltResourceManager& m = Manager();
    // Called twice on purpose: a null result must not count as loaded, so the second call tries
    // again and reports again.
    EXPECT_TRUE(m.GsmIcon().isNull());
    EXPECT_TRUE(m.GsmIcon().isNull());
    // Counts only the reports with this condition in their text; others do not matter here.
    EXPECT_EQ(asserts_.GetReports().filter("!icon.isNull()").size(), 2);
}

TEST_F(ResourceCatalogueTest, PluginPagesComeFromTheFramesTreeInBothLanguages)
{
    VltResourceManager& m = Manager();
    // The suffix of the getter picks the language, so both are read without a language switch.
    EXPECT_TRUE(m.FlashRequiredHtml_EN().contains("plug-in"));
    EXPECT_TRUE(m.FlashDownloadErrorHtml_RU().contains(QString::fromUtf8("модуль")));
    EXPECT_TRUE(m.FlashDownloadCompleteHtml_EN().contains("<html"));
}

TEST_F(ResourceCatalogueTest, AgentStyleSheetHoldsTheProgressViewRules)
{
    // Runs of blanks and line breaks become one blank, so the rules can be matched as single lines
    // however the sheet is laid out.
    QString const sheet = Manager().AgentStyleSheet().simplified();
    EXPECT_TRUE(sheet.contains("#UpdateFormProgressViewClass #ProgressBar { background-color: rgb(255, 255, 255); "
                               "border: 1px solid rgb(184, 184, 184); }"))
        << sheet.toStdString();
    EXPECT_TRUE(sheet.contains("#UpdateFormProgressViewClass #ProgressBar::chunk { background-image: "
                               "url(:/Resources/ProgressChunk.png); width: 11px; }"));
    // The rule above only holds the path as text, so whether the picture loads is checked
    // separately.
    EXPECT_FALSE(QPixmap(":/Resources/ProgressChunk.png").isNull());
}

} // namespace
