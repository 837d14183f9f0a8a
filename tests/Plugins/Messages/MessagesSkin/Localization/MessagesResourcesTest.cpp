// The messages skin's resource manager over the real resource trees of the
// messages skin and the agent skin.
#include "Plugins/Messages/MessagesSkin/Localization/VltMessagesResourceManager.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/QtPrinters.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace Zorv::Localization;
using namespace Zorv::Testing;

namespace {

// Each test gets its own manager, so no picture loaded by an earlier test is still in its slots.
class MessagesResourcesTest : public testing::Test
{
protected:
    MessagesResourcesTest() { VltMessagesResourceManager::CreateInstance(LANGUAGE_English); }
    ~MessagesResourcesTest() override { VltMessagesResourceManager::DeleteInstance(); }

    // Looks up the current instance at each call, so it also follows a replacement made in the
    // middle of a test.
    static VltMessagesResourceManager& Resources() { return *VltMessagesResourceManager::GetInstance(); }

    // As a member it exists before the constructor's body runs and outlives the destructor's body,
    // so it covers the creation and the deletion of the manager too.
    AssertRecorder asserts_;
};

TEST_F(MessagesResourcesTest, TheSkinsOwnPicturesHaveTheirCatalogueSizes)
{
    using Getter = QPixmap const& (VltMessagesResourceManager::*)();
    struct Row
    {
        Getter getter;
        QSize size;
    };
    Row const rows[] = {{&VltMessagesResourceManager::MessageTab_IncomingMessagePixmap, QSize(60, 13)},
                        {&VltMessagesResourceManager::MessageTab_SendingMessagePixmap, QSize(60, 15)},
                        {&VltMessagesResourceManager::MessageTab_SendingSucceededMessagePixmap, QSize(60, 15)},
                        {&VltMessagesResourceManager::MessageTab_SendingFailedMessagePixmap, QSize(60, 15)},
                        {&VltMessagesResourceManager::MessageTab_DeliveredMessagePixmap, QSize(60, 15)},
                        {&VltMessagesResourceManager::NewSmsForm_SendButtonPixmap_Disabled, QSize(125, 37)},
                        {&VltMessagesResourceManager::UssdForm_SendButtonPixmap_Hover, QSize(125, 37)}};
    for (Row const& row : rows)
        EXPECT_EQ((Resources().*row.getter)().size(), row.size);
    // The form fields' backgrounds, named only by the style sheets.
    EXPECT_EQ(QPixmap(":/Resources/Message_Bk.png").size(), QSize(412, 125));
    EXPECT_EQ(QPixmap(":/Resources/Ussd_Command_Bk.png").size(), QSize(289, 37));
    // No report means that each getter called above found its file.
    EXPECT_EQ(asserts_.GetReports(), QStringList());
}

TEST_F(MessagesResourcesTest, AGetterLoadsOnceAndTwoGettersOfOneFileKeepTwoPictures)
{
    QPixmap const& delivered = Resources().MessageTab_DeliveredMessagePixmap();
    ASSERT_FALSE(delivered.isNull());
    // A QPixmap's cache key identifies its contents, so an equal key later shows that the picture
    // was not loaded again. The address check shows that the getter hands out the stored object
    // and not a copy.
    qint64 const loaded = delivered.cacheKey();
    EXPECT_EQ(&Resources().MessageTab_DeliveredMessagePixmap(), &delivered);
    EXPECT_EQ(Resources().MessageTab_DeliveredMessagePixmap().cacheKey(), loaded);

    QPixmap const& sms = Resources().NewSmsForm_SendButtonPixmap_Normal();
    QPixmap const& ussd = Resources().UssdForm_SendButtonPixmap_Normal();
    // Slots belong to getters, not to files: the two objects differ although their pixels are the
    // same.
    EXPECT_NE(&sms, &ussd);
    EXPECT_FALSE(sms.isNull());
    EXPECT_EQ(sms.toImage(), ussd.toImage());
}

TEST_F(MessagesResourcesTest, TheNewMessagePictureIsInNoTreeAndReportsAtEveryCall)
{
    for (int call = 1; call <= 2; ++call)
    {
        EXPECT_TRUE(Resources().NewMessagePixmap().isNull());
        // The number of reports equals the number of calls, so a failed load is not remembered:
        // the second call tries again and reports again.
        ASSERT_EQ(asserts_.GetReports().size(), call);
        EXPECT_TRUE(asserts_.GetReports().last().contains("Expression: res")) << asserts_.GetReports().last().toStdString();
    }
}

TEST_F(MessagesResourcesTest, SendButtonColoursAreTheSameForBothForms)
{
    // Through a const reference, so the colour getters must stay callable on a const manager.
    VltMessagesResourceManager const& resources = Resources();
    QList<QRgb> const sms = {resources.NewSmsForm_SendButtonTextColor_Normal(),
                             resources.NewSmsForm_SendButtonTextColor_Hover(),
                             resources.NewSmsForm_SendButtonTextColor_Pressed(),
                             resources.NewSmsForm_SendButtonTextColor_Disabled()};
    QList<QRgb> const ussd = {resources.UssdForm_SendButtonTextColor_Normal(),
                              resources.UssdForm_SendButtonTextColor_Hover(),
                              resources.UssdForm_SendButtonTextColor_Pressed(),
                              resources.UssdForm_SendButtonTextColor_Disabled()};
    // Alpha, red, green, blue, with FF for opaque, in the order normal, hover, pressed, disabled.
    // Normal and pressed share one grey.
    QList<QRgb> const expected = {0xFF585858, 0xFF000000, 0xFF585858, 0xFF808080};
    EXPECT_EQ(sms, expected);
    EXPECT_EQ(ussd, expected);
}

TEST_F(MessagesResourcesTest, ASecondInstanceIsReportedAndTakesTheNewLanguageWithEmptySlots)
{
    QPixmap const* before = &Resources().MessageTab_IncomingMessagePixmap();
    // Called while the fixture's instance still exists. The report does not stop the replacement,
    // as the language check below shows.
    VltMessagesResourceManager::CreateInstance(LANGUAGE_Russian);
    ASSERT_EQ(asserts_.GetReports().size(), 1);
    EXPECT_TRUE(asserts_.GetReports()[0].contains("Expression: instance_.isNull()"));
    EXPECT_EQ(Resources().GetLanguage(), LANGUAGE_Russian);
    // A different address shows that the new manager has a picture slot of its own and does not
    // take over the loaded one.
    EXPECT_NE(&Resources().MessageTab_IncomingMessagePixmap(), before);
}

} // namespace
