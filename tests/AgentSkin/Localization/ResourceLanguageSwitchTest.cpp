// A language switch in the application's order keeps the resource manager
// and its loaded pictures; only the language-dependent getters follow it.
#include "AgentSkin/Localization/VltResourceManager.h"
#include "tests/support/SkinHarness.h"

using Zorv::Localization::LANGUAGE_English;
using Zorv::Localization::LANGUAGE_Russian;
using Zorv::Localization::VltResourceManager;

namespace {

// Takes values, one picture's address and its cache key in English, switches to Russian and back,
// and compares after each switch. Pictures and the self-care address must stay; logo paths and the
// call centre number must change and then return.
class ResourceLanguageSwitchTest : public Zorv::Testing::SkinHarness
{
};

TEST_F(ResourceLanguageSwitchTest, TheManagerStaysAndLanguageGettersFollow)
{
    VltResourceManager* manager = VltResourceManager::GetInstance();
    QPixmap const& picture = manager->GrayButtonPixmap_Normal();
    // Kept as a value: picture refers to the manager's own slot, so reading its key only after the
    // switch would compare the slot with itself.
    qint64 const key = picture.cacheKey();
    QString const selfCare = manager->SelfCareUrlValue();
    QString const international = manager->CallCenterPhoneNumberText();
    EXPECT_EQ(manager->Form_LogoUrl(), ":/Resources/Logo_EN.png");
    EXPECT_TRUE(international.startsWith("+"));

    SwitchLanguage(LANGUAGE_Russian);
    EXPECT_EQ(VltResourceManager::GetInstance(), manager);
    EXPECT_EQ(manager->Form_LogoUrl(), ":/Resources/Logo_RU.png");
    EXPECT_EQ(manager->Form_LogoUrlSmall(), ":/Resources/Logo_RU_small.png");
    EXPECT_EQ(manager->Form_LogoPixmap(), ":/Resources/Logo_RU.png");
    EXPECT_EQ(&manager->GrayButtonPixmap_Normal(), &picture);
    EXPECT_EQ(manager->GrayButtonPixmap_Normal().cacheKey(), key);
    EXPECT_EQ(manager->SelfCareUrlValue(), selfCare);
    EXPECT_TRUE(selfCare.startsWith("https://"));
    QString const national = manager->CallCenterPhoneNumberText();
    EXPECT_FALSE(national.isEmpty());
    EXPECT_NE(national, international);
    // The switch must reach the application property too, where Russian is stored as 2.
    EXPECT_EQ(AppProperties()->GetProperty<int>("Language"), 2);

    SwitchLanguage(LANGUAGE_English);
    EXPECT_EQ(manager->CallCenterPhoneNumberText(), international);
    EXPECT_EQ(manager->Form_LogoUrl(), ":/Resources/Logo_EN.png");
    // The logo getters give paths and not pictures, so loading is tried here.
    EXPECT_FALSE(QPixmap(manager->Form_LogoUrl()).isNull());
    EXPECT_FALSE(QPixmap(manager->Form_LogoUrlSmall()).isNull());
}

} // namespace
