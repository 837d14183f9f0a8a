#include "AgentFrame/AgentForm.h"
#include "AgentFrame/Localization/ResourceManager.h"
#include "tests/AgentFrame/StubSkinFixture.h"

#include <QImage>
#include <QPixmap>

using Zorv::GUI::AgentForm;
using Zorv::GUI::Form;
using Zorv::Localization::LANGUAGE_English;
using Zorv::Localization::ResourceManager;
using namespace Zorv::Testing;

namespace {

class AgentFormTest : public StubSkinFixture
{
protected:
    AgentFormTest()
    {
        LoadSkin(StubSkinFileName);
        ResourceManager::CreateInstance(LANGUAGE_English);
    }

    ~AgentFormTest() override { AgentForm::setActiveFormHighlighted(false); }
};

// A half-transparent grey picture: every pixel is shifted for the inactive look.
QPixmap AgentFormGreyPicture()
{
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(qRgba(100, 100, 100, 128));
    return QPixmap::fromImage(image);
}

} // namespace

TEST_F(AgentFormTest, TheInactiveLookFollowsTheSkinColoursOnlyWhileHighlightingIsOn)
{
    QPixmap const picture = AgentFormGreyPicture();
    // What the plain form makes of the picture with the skin's two colours.
    Form reference(nullptr, "App.Reference", "");
    reference.setBackground(picture, QColor(StubSkinFormColorActive), QColor(StubSkinFormColorInactive));
    QImage const dimmed = reference.getBackground(false).toImage();
    ASSERT_NE(dimmed, picture.toImage());

    for (bool const highlighted : {false, true})
    {
        SCOPED_TRACE(highlighted);
        AgentForm::setActiveFormHighlighted(highlighted);
        AgentForm form(nullptr, "App.Form", "");
        form.setBackground(picture);
        EXPECT_EQ(form.getBackground(true).toImage(), picture.toImage());
        EXPECT_EQ(form.getBackground(false).toImage(), highlighted ? dimmed : picture.toImage());
    }
}

TEST_F(AgentFormTest, LockingDisablesAndReleasesStayOnTopOnlyOnAVisibleForm)
{
    for (bool const visible : {false, true})
    {
        SCOPED_TRACE(visible);
        AgentForm form(nullptr, "App.Form", "");
        form.setTopmost(true);
        form.setVisible(visible);

        form.lock(true);
        EXPECT_FALSE(form.isEnabled());
        EXPECT_EQ(form.isVisible(), visible);
        Qt::WindowFlags const lockedFlags = form.windowFlags();
        EXPECT_EQ(lockedFlags.testFlag(Qt::WindowStaysOnTopHint), !visible);

        form.lock(false);
        EXPECT_TRUE(form.isEnabled());
        EXPECT_EQ(form.windowFlags(), lockedFlags);
    }
}
