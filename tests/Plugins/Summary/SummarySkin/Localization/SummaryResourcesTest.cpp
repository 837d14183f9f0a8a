// The summary skin's resource manager: its buttons' pictures from the agent
// skin's tree, its colours and the agent skin's form animation.
#include "Plugins/Summary/SummarySkin/Localization/VltSummaryResourceManager.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/SkinHarness.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace Zorv::Localization;
using namespace Zorv::Testing;

namespace {

// The harness is the base class, so it is set up before the summary manager is created and taken
// down after that manager is deleted.
class SummaryResourcesTest : public SkinHarness
{
protected:
    SummaryResourcesTest() { VltSummaryResourceManager::CreateInstance(LANGUAGE_English); }
    ~SummaryResourcesTest() override { VltSummaryResourceManager::DeleteInstance(); }

    // In one format, as the file's and the cached picture's may differ.
    static QImage Pixels(QPixmap const& picture) { return picture.toImage().convertToFormat(QImage::Format_ARGB32); }
    // Loads the file through QPixmap too, so both sides of a comparison take the same way to an
    // image.
    static QImage Pixels(QString const& file) { return Pixels(QPixmap(file)); }

    // Valid only while an instance exists, from the constructor to the destructor. It asks for the
    // instance each time, so after a replacement it gives the new one.
    static VltSummaryResourceManager& Summary() { return *VltSummaryResourceManager::GetInstance(); }

    // Built before the constructor's body, so reports from CreateInstance() are recorded as well.
    AssertRecorder asserts_;
};

TEST_F(SummaryResourcesTest, EachGetterKeepsItsOwnCacheOfTheAgentSkinsGreyButton)
{
    using Getter = QPixmap const& (VltSummaryResourceManager::*)();
    // Pointers to members let one loop put all six getters through the same checks.
    Getter const getters[] = {&VltSummaryResourceManager::SummaryButtonPixmap_Normal,
                              &VltSummaryResourceManager::SummaryButtonPixmap_Hover,
                              &VltSummaryResourceManager::SummaryButtonPixmap_Pressed,
                              &VltSummaryResourceManager::SummaryForm_CancelButtonPixmap_Normal,
                              &VltSummaryResourceManager::SummaryForm_CancelButtonPixmap_Hover,
                              &VltSummaryResourceManager::SummaryForm_CancelButtonPixmap_Pressed};
    QList<QPixmap const*> caches;
    for (Getter getter : getters)
    {
        QPixmap const& picture = (Summary().*getter)();
        EXPECT_FALSE(picture.isNull());
        // The addresses are compared, not the pictures: a second call must return the same cached
        // object.
        EXPECT_EQ(&(Summary().*getter)(), &picture) << "one cache per getter";
        // Two getters may show equal pictures, as the normal ones of both buttons do, but must not
        // share the object.
        EXPECT_FALSE(caches.contains(&picture));
        caches << &picture;
    }
    EXPECT_EQ(Summary().SummaryButtonPixmap_Normal().toImage(), Summary().SummaryForm_CancelButtonPixmap_Normal().toImage());
    EXPECT_EQ(Pixels(Summary().SummaryButtonPixmap_Normal()), Pixels(":/Resources/Form_GrayButtonBig_Normal.png"));
    EXPECT_EQ(Pixels(Summary().SummaryForm_CancelButtonPixmap_Pressed()),
              Pixels(":/Resources/Form_GrayButtonBig_Pressed.png"));
    EXPECT_EQ(asserts_.GetReports(), QStringList());
}

TEST_F(SummaryResourcesTest, BothButtonsCaptionsAreGreyAndBlackOnHover)
{
    // The colour getters can be called on a const manager, unlike the picture getters above, whose
    // pointer type is not const.
    VltSummaryResourceManager const& resources = Summary();
    // In the order normal, hover, pressed. A QRgb is laid out as alpha, red, green, blue, so
    // 0xFF585858 is an opaque grey with 88 in each channel.
    QList<QRgb> const expected = {0xFF585858, 0xFF000000, 0xFF585858};
    EXPECT_EQ(QList<QRgb>({resources.SummaryForm_ShowSummaryButtonTextColorNormal(),
                           resources.SummaryForm_ShowSummaryButtonTextColorHover(),
                           resources.SummaryForm_ShowSummaryButtonTextColorPressed()}),
              expected);
    EXPECT_EQ(QList<QRgb>({resources.SummaryForm_CancelButtonTextColorNormal(),
                           resources.SummaryForm_CancelButtonTextColorHover(),
                           resources.SummaryForm_CancelButtonTextColorPressed()}),
              expected);
}

TEST_F(SummaryResourcesTest, TheAnimationIsTheAgentSkinsFourPhases)
{
    // An assertion that ends the test, as the loop below relies on phases 0 to 3 being there.
    ASSERT_EQ(Summary().SummaryFormProgressAnimationPhasesCount(), 4);
    for (int phase = 0; phase < 4; ++phase)
    {
        QPixmap const& frame = Summary().SummaryFormProgressAnimationBitmap(phase);
        EXPECT_FALSE(frame.isNull()) << phase;
        EXPECT_EQ(frame.toImage(), Resources()->FormProgressAnimationBitmap(phase).toImage()) << phase;
        // The phase is also the number in the file name: phase 2 is compared with
        // Form_ProgressAnimation2.png.
        EXPECT_EQ(Pixels(frame), Pixels(QString(":/Resources/Form_ProgressAnimation%1.png").arg(phase))) << phase;
    }
    EXPECT_EQ(asserts_.GetReports(), QStringList());
}

TEST_F(SummaryResourcesTest, ASecondInstanceIsReportedAndDropsTheOldCaches)
{
    // Kept only to compare addresses; the old picture is not read after the replacement.
    QPixmap const* before = &Summary().SummaryButtonPixmap_Hover();
    // The report does not stop the call: the new manager takes the place of the old one, as the
    // language shows.
    VltSummaryResourceManager::CreateInstance(LANGUAGE_Russian);
    ASSERT_EQ(asserts_.GetReports().size(), 1);
    EXPECT_TRUE(asserts_.GetReports()[0].contains("Expression: instance_.isNull()"));
    EXPECT_EQ(Summary().GetLanguage(), LANGUAGE_Russian);
    EXPECT_NE(&Summary().SummaryButtonPixmap_Hover(), before);
}

} // namespace
