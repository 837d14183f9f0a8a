// The artwork by role: every catalogue file has a role, and a control's looks
// read as what they are next to its Normal look.
#include "tools/SkinArtworkGenerator/ArtworkList.h"
#include "tools/SkinArtworkGenerator/ArtworkPainter.h"
#include "tools/SkinArtworkGenerator/ArtworkRoles.h"

#include <QColor>
#include <QImage>
#include <QPair>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using namespace Zorv::Tools;

namespace {

// The median lightness and saturation of the opaque pixels.
struct Tone
{
    // Both fields are -1 when the image has no opaque pixel.
    int lightness;
    int saturation;
};

// Each channel gets its own median, so the two numbers need not come from the same pixel. A median
// keeps a few pixels of an icon or a border from shifting the tone as they would shift a mean.
Tone ToneOf(QImage const& image)
{
    std::vector<int> lightness, saturation;
    for (int y = 0; y < image.height(); ++y)
    {
        for (int x = 0; x < image.width(); ++x)
        {
            QColor const pixel = image.pixelColor(x, y);
            // Translucent pixels, such as smoothed edges, would mix the colour of the shape with
            // what lies behind it.
            if (pixel.alpha() < 255)
                continue;
            lightness.push_back(pixel.lightness());
            saturation.push_back(pixel.hslSaturation());
        }
    }
    // Without this, the index below would read from an empty vector.
    if (lightness.empty())
        return {-1, -1};
    // nth_element puts only the middle value in its sorted place, which is all that is read. For
    // an even count it is the upper of the two middle values: of 4 pixels, index 2.
    std::nth_element(lightness.begin(), lightness.begin() + lightness.size() / 2, lightness.end());
    std::nth_element(saturation.begin(), saturation.begin() + saturation.size() / 2, saturation.end());
    return {lightness[lightness.size() / 2], saturation[saturation.size() / 2]};
}

TEST(ArtworkRolesTest, EveryCatalogueFileHasARoleAndAnUnknownNameHasNone)
{
    QString error;
    QList<Artwork> const list = SkinArtworkList(&error);
    ASSERT_FALSE(list.isEmpty()) << error.toStdString();
    QStringList files = GenericArtworkFiles();
    for (Artwork const& artwork : list)
        files << artwork.file;
    for (QString const& file : files)
        EXPECT_NE(RoleOf(file), Role::None) << file.toStdString();
    // A known shape in an unknown colour has no role, and the next name shows that a known name
    // with something after it has none either.
    EXPECT_EQ(RoleOf("Form_PurpleButton_Normal.png"), Role::None);
    EXPECT_EQ(RoleOf("Form_GrayButton_Normal.png.bak"), Role::None);
}

struct ButtonFamily
{
    // The file name up to the look: "Form_GrayButton" and "Hover" give
    // "Form_GrayButton_Hover.png".
    char const* stem;
    int width;
    int height;
    bool hasDisabled;
};

TEST(ArtworkRolesTest, HoverIsLighterPressedDarkerAndDisabledGreyerThanNormal)
{
    ButtonFamily const families[] = {
        {"Form_GrayButton", 73, 29, true},       {"Form_GrayButtonBig", 125, 37, true},
        {"Form_GreenButton", 54, 27, false},     {"DeleteButton", 37, 37, true},
        {"ComboBox_DropDown", 33, 33, true},     {"Form_TabButton", 139, 54, false},
        {"Form_MinimizeButton", 28, 28, false},  {"Form_CloseButton", 28, 28, false},
    };
    for (ButtonFamily const& family : families)
    {
        auto tone = [&](char const* look) {
            return ToneOf(PaintArtwork(QString("%1_%2.png").arg(family.stem, look), family.width, family.height));
        };
        Tone const normal = tone("Normal");
        SCOPED_TRACE(family.stem);
        // A lightness of -1 would mean that nothing opaque was painted, and the comparisons below
        // would say nothing.
        ASSERT_GE(normal.lightness, 0);
        // Hover may equal Normal, but Pressed must be strictly darker.
        EXPECT_GE(tone("Hover").lightness, normal.lightness);
        EXPECT_LT(tone("Pressed").lightness, normal.lightness);
        if (family.hasDisabled)
        {
            // Equality is allowed because a Normal look that is already grey leaves no room for
            // less saturation.
            EXPECT_LE(tone("Disabled").saturation, normal.saturation);
        }
    }
}

// The pixels of the box's middle that are light (white fill or tick) and dark.
QPair<int, int> LightAndDarkInside(QImage const& box)
{
    // first counts the light pixels and second the rest.
    QPair<int, int> counts(0, 0);
    // The outer quarter on each side is left out, to keep the box's border from being counted. For
    // 19 pixels the range runs from 4 to 13, so 100 pixels are counted.
    for (int y = box.height() / 4; y < box.height() * 3 / 4; ++y)
    {
        // The conditional yields the counter itself, so the increment goes to the chosen one. A
        // lightness of exactly 200 counts as dark.
        for (int x = box.width() / 4; x < box.width() * 3 / 4; ++x)
            ++(box.pixelColor(x, y).lightness() > 200 ? counts.first : counts.second);
    }
    return counts;
}

TEST(ArtworkRolesTest, ACheckedBoxShowsATickOnItsFillAndAnUncheckedOneIsEmpty)
{
    QPair<int, int> const checked = LightAndDarkInside(PaintArtwork("CheckBox_Checked.png", 19, 19));
    QPair<int, int> const unchecked = LightAndDarkInside(PaintArtwork("CheckBox_Unchecked.png", 19, 19));
    // A tick shows as a contrast, so both kinds must be there; a box filled in one tone would
    // leave one count at 0.
    EXPECT_GT(checked.first, 0);
    EXPECT_GT(checked.second, 0);
    EXPECT_GT(unchecked.first, 0);
    // Not one of the 100 inner pixels may be dark.
    EXPECT_EQ(unchecked.second, 0);
}

} // namespace
