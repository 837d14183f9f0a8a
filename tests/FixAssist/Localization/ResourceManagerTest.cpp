// The troubleshooter's resources that its form does not use: the button
// pictures, whose files are not among the resources, and the skin's colours.
#include "FixAssist/Localization/ResourceManager.h"
#include "tests/FixAssist/FixAssistFixture.h"
#include "tests/support/AssertRecorder.h"

#include <functional>

namespace Zorv {
namespace Testing {
namespace {

using Localization::ResourceManager;

// Pictures are fetched one by one under a recorder of their own, while the colours are plain
// values compared in a table.
class ResourceManagerTest : public FixAssistFixture
{
};

TEST_F(ResourceManagerTest, ButtonPicturesComeBackNullWithAReportAndColoursAreTheSkins)
{
    ResourceManager* resources = ResourceManager::GetInstance();
    struct PixmapCase
    {
        char const* name;
        // A callable and not its result, so that the getter runs inside the loop, where a recorder
        // is listening. The lambdas spell out QPixmap& because a deduced return type would drop
        // the reference and not fit this signature.
        std::function<QPixmap&()> get;
    };
    PixmapCase const pixmaps[] = {
        {"CloseButtonPixmap_Normal", [&]() -> QPixmap& { return resources->CloseButtonPixmap_Normal(); }},
        {"CloseButtonPixmap_Hover", [&]() -> QPixmap& { return resources->CloseButtonPixmap_Hover(); }},
        {"CloseButtonPixmap_Pressed", [&]() -> QPixmap& { return resources->CloseButtonPixmap_Pressed(); }},
        {"LaunchButtonPixmap_Normal", [&]() -> QPixmap& { return resources->LaunchButtonPixmap_Normal(); }},
        {"LaunchButtonPixmap_Hover", [&]() -> QPixmap& { return resources->LaunchButtonPixmap_Hover(); }},
        {"LaunchButtonPixmap_Pressed", [&]() -> QPixmap& { return resources->LaunchButtonPixmap_Pressed(); }},
    };
    for (PixmapCase const& c : pixmaps)
    {
        // Made before the getter runs and anew for each picture, so the count of 1 belongs to that
        // picture alone; one shared recorder would count up to 6.
        AssertRecorder reports;
        EXPECT_TRUE(c.get().isNull()) << c.name;
        EXPECT_EQ(reports.GetReports().size(), 1) << c.name;
    }

    struct ColourCase
    {
        char const* name;
        // QRgb is laid out as 0xAARRGGBB: 0xFF00ADEF is opaque with red 0, green 173 and blue 239.
        // A value written without the leading FF would differ in alpha and fail the comparison.
        QRgb colour;
        QRgb expected;
    };
    ColourCase const colours[] = {
        {"ButtonTextColorNormal", resources->ButtonTextColorNormal(), 0xFF00ADEF},
        {"ButtonTextColorHover", resources->ButtonTextColorHover(), 0xFF00ADEF},
        {"ButtonTextColorPressed", resources->ButtonTextColorPressed(), 0xFF00ADEF},
        {"FormColorActive", resources->FormColorActive(), 0xFF00ADEF},
        {"FormColorInactive", resources->FormColorInactive(), 0xFF52BCEA},
    };
    for (ColourCase const& c : colours)
        EXPECT_EQ(c.colour, c.expected) << c.name;
}

} // namespace
} // namespace Testing
} // namespace Zorv
