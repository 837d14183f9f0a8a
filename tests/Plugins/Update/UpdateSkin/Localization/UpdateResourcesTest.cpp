// The update skin's resource manager: the agent skin's grey button in a
// cache per getter, the captions' colours, the message frame and the agent
// skin's form animation.
#include "Plugins/Update/UpdateSkin/Localization/VltUpdateResourceManager.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/SkinHarness.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

using namespace Zorv::Localization;
using namespace Zorv::Testing;

namespace {

class UpdateResourcesTest : public SkinHarness
{
protected:
    // The manager is made over a harness that is already complete, and the destructor below
    // deletes it before the harness goes, as a derived destructor's body runs ahead of its base's.
    UpdateResourcesTest() { VltUpdateResourceManager::CreateInstance(LANGUAGE_English); }
    ~UpdateResourcesTest() override { VltUpdateResourceManager::DeleteInstance(); }

    // In one format, as the file's and the cached picture's may differ.
    static QImage Pixels(QPixmap const& picture) { return picture.toImage().convertToFormat(QImage::Format_ARGB32); }

    // The instance must exist, as the pointer is dereferenced unchecked; the constructor sees to
    // that for every test.
    static VltUpdateResourceManager& Update() { return *VltUpdateResourceManager::GetInstance(); }

    AssertRecorder asserts_;
};

using Getter = QPixmap const& (VltUpdateResourceManager::*)();

// Four buttons with three states each make twelve getters over only three files. Equal pixels
// therefore cannot tell the caches apart, and the test compares the addresses of the returned
// pictures.
TEST_F(UpdateResourcesTest, EachButtonGetterLoadsOnceIntoItsOwnCache)
{
    struct
    {
        Getter getter;
        char const* file;
    } const rows[] = {
        {&VltUpdateResourceManager::UpdateForm_OkButtonPixmap_Normal, "Form_GrayButtonBig_Normal.png"},
        {&VltUpdateResourceManager::UpdateForm_OkButtonPixmap_Hover, "Form_GrayButtonBig_Hover.png"},
        {&VltUpdateResourceManager::UpdateForm_OkButtonPixmap_Pressed, "Form_GrayButtonBig_Pressed.png"},
        {&VltUpdateResourceManager::UpdateForm_NoButtonPixmap_Normal, "Form_GrayButtonBig_Normal.png"},
        {&VltUpdateResourceManager::UpdateForm_NoButtonPixmap_Hover, "Form_GrayButtonBig_Hover.png"},
        {&VltUpdateResourceManager::UpdateForm_NoButtonPixmap_Pressed, "Form_GrayButtonBig_Pressed.png"},
        {&VltUpdateResourceManager::UpdateForm_YesButtonPixmap_Normal, "Form_GrayButtonBig_Normal.png"},
        {&VltUpdateResourceManager::UpdateForm_YesButtonPixmap_Hover, "Form_GrayButtonBig_Hover.png"},
        {&VltUpdateResourceManager::UpdateForm_YesButtonPixmap_Pressed, "Form_GrayButtonBig_Pressed.png"},
        {&VltUpdateResourceManager::UpdateForm_CancelButtonPixmap_Normal, "Form_GrayButtonBig_Normal.png"},
        {&VltUpdateResourceManager::UpdateForm_CancelButtonPixmap_Hover, "Form_GrayButtonBig_Hover.png"},
        {&VltUpdateResourceManager::UpdateForm_CancelButtonPixmap_Pressed, "Form_GrayButtonBig_Pressed.png"},
    };
    // The addresses stay usable because each getter returns a reference to a picture that the
    // manager keeps. They are stored in the order of the rows.
    QList<QPixmap const*> caches;
    for (auto const& row : rows)
    {
        QPixmap const& picture = (Update().*row.getter)();
        EXPECT_EQ(Pixels(picture), Pixels(QPixmap(QString(":/Resources/") + row.file))) << row.file;
        EXPECT_EQ(&(Update().*row.getter)(), &picture) << "one load per cache";
        // The search runs before this row's address is added, so a hit can only come from an
        // earlier getter that shares the cache.
        EXPECT_FALSE(caches.contains(&picture)) << "a cache of its own";
        caches << &picture;
    }
    // A language change reloads nothing.
    Update().language_ = LANGUAGE_Russian;
    // Index 7 is the eighth row: OK has 0 to 2, No 3 to 5 and Yes 6 to 8, so 7 is Yes on hover.
    EXPECT_EQ(&Update().UpdateForm_YesButtonPixmap_Hover(), caches[7]);
    EXPECT_EQ(asserts_.GetReports(), QStringList());
}

TEST_F(UpdateResourcesTest, EveryCaptionIsGreyAndBlackOnHover)
{
    // The colour getters can be called through a const reference. The picture getters cannot, as
    // the Getter type shows.
    VltUpdateResourceManager const& resources = Update();
    // The values are 0xAARRGGBB in the order normal, hover, pressed: opaque grey, opaque black,
    // and the same grey again when pressed.
    QList<QRgb> const grey = {0xFF585858, 0xFF000000, 0xFF585858};
    EXPECT_EQ(QList<QRgb>({resources.UpdateForm_OkButtonTextColorNormal(), resources.UpdateForm_OkButtonTextColorHover(),
                           resources.UpdateForm_OkButtonTextColorPressed()}),
              grey);
    EXPECT_EQ(QList<QRgb>({resources.UpdateForm_YesButtonTextColorNormal(), resources.UpdateForm_YesButtonTextColorHover(),
                           resources.UpdateForm_YesButtonTextColorPressed()}),
              grey);
    EXPECT_EQ(QList<QRgb>({resources.UpdateForm_NoButtonTextColorNormal(), resources.UpdateForm_NoButtonTextColorHover(),
                           resources.UpdateForm_NoButtonTextColorPressed()}),
              grey);
    EXPECT_EQ(QList<QRgb>({resources.UpdateForm_CancelButtonTextColorNormal(),
                           resources.UpdateForm_CancelButtonTextColorHover(),
                           resources.UpdateForm_CancelButtonTextColorPressed()}),
              grey);
}

TEST_F(UpdateResourcesTest, TheMessageFrameTakesTheTwoTextsIntoItsTwoParagraphs)
{
    QString const& frame = Update().UpdateWindow_MessageTextFormat();
    // The same address twice shows that the text is kept and not built anew on each call.
    EXPECT_EQ(&Update().UpdateWindow_MessageTextFormat(), &frame);
    QFile file(":/Resources/UpdateWindow_Message_Template.html");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray const bytes = file.readAll();
    // The size and the line count pin the template, so an edit to the file, even in its white
    // space, means new numbers here.
    EXPECT_EQ(bytes.size(), 594);
    EXPECT_EQ(bytes.count('\n'), 13);
    EXPECT_TRUE(bytes.endsWith("</html>\n"));
    QByteArray expected = bytes;
    // Only the two spans are filled in the expected bytes, while arg() replaces a marker wherever
    // it stands. A second %1 elsewhere in the template, for example in its styles, would make the
    // two differ.
    expected.replace("<span>%1</span>", "<span>A</span>").replace("<span>%2</span>", "<span>B</span>");
    EXPECT_EQ(frame.arg("A", "B").toUtf8(), expected) << "byte for byte";
    EXPECT_TRUE(frame.contains("margin-top:20px;"));
    EXPECT_TRUE(frame.contains("b { font-family: MetaBoldLFC; }"));
}

TEST_F(UpdateResourcesTest, TheAnimationIsTheAgentSkinsFourPhases)
{
    // The loop below runs over phases 0 to 3 and file names ending in the same digits, so a new
    // phase needs this count, the loop and a picture changed together.
    EXPECT_EQ(Update().UpdateFormProgressAnimationPhasesCount(), 4);
    for (int phase = 0; phase < 4; ++phase)
        EXPECT_EQ(Pixels(Update().UpdateFormProgressAnimationBitmap(phase)),
                  Pixels(QPixmap(QString(":/Resources/Form_ProgressAnimation%1.png").arg(phase))))
            << phase;
    EXPECT_EQ(asserts_.GetReports(), QStringList());
}

} // namespace
