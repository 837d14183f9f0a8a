// The messages skin's six entry points, bound by the real loader from the
// real libMessagesSkin, as the messages plug-in calls them.
#include "Plugins/Messages/MessagesFrame/Localization/MessagesLocalizationManager.h"
#include "Plugins/Messages/MessagesFrame/Localization/MessagesResourceManager.h"
#include "Plugins/Messages/MessagesFrame/MessagesExtensionsManager.h"
#include "Plugins/Messages/MessagesSkin/GuiUnits/DetailedMainWindow/Tabs/VltDetailedMessageTabUnit.h"
#include "Plugins/Messages/MessagesSkin/Localization/VltMessagesLocalizationManager.h"
#include "Plugins/Messages/MessagesSkin/Network/GuiUnits/VltNewSmsFormUnit.h"
#include "Plugins/Messages/MessagesSkin/Network/GuiUnits/VltOpenSmsFormUnit.h"
#include "Plugins/Messages/MessagesSkin/Network/GuiUnits/VltUssdFormUnit.h"
#include "tests/support/SkinHarness.h"

using Zorv::MessagesExtensionsManager;
using Zorv::GuiUnits::GuiUnitBase;
using namespace Zorv::Localization;
using namespace Zorv::Testing;

namespace {

// Binds the skin once per test and takes it down afterwards. The constructor stops at binding, so
// a test first asserts that skin_ is not null and then calls Start, which fills the tree. Checks
// read the tree by path and the harness's list of assertion reports.
class MessagesSkinExportsTest : public SkinHarness
{
protected:
    MessagesSkinExportsTest()
    {
        MessagesExtensionsManager::CreateInstance();
        skin_ = MessagesExtensionsManager::GetBoundInstance("MessagesSkinExportsTest");
    }

    // The plug-in's end: the tree goes first, as the agent destroys it before its plug-ins.
    ~MessagesSkinExportsTest() override
    {
        Zorv::GuiUnits::GuiUnitsTree::DeleteInstance();
        // The destructor also runs when a test stopped at its null check, so a skin that failed to
        // bind is skipped here.
        if (skin_ != nullptr)
            skin_->DeinitializeExtension();
        // skin_ was obtained through this manager and is still called just above, so the manager
        // goes last.
        MessagesExtensionsManager::DeleteInstance();
    }

    // Needs a bound skin_, which it uses unchecked. Both managers are made in the language before
    // the units, because the units take their texts from them.
    void Start(LANGUAGE language)
    {
        MessagesResourceManager::CreateInstance(language);
        MessagesLocalizationManager::ResetInstance(language);
        skin_->InitializeExtension();
    }

    // Keeps the order of the child units, so comparing with a full list catches a missing, surplus
    // or misplaced unit at once.
    static QStringList UnitIds(QString const& path)
    {
        QStringList ids;
        for (GuiUnitBase* unit : Node(path).GetChildUnits())
            ids << unit->GetId();
        return ids;
    }

    // Returns the units themselves in a fixed order. Comparing two such lists shows whether the
    // same objects are still in place, which equal ids would not.
    static QList<GuiUnitBase*> MessagesUnits()
    {
        return {Node("App.UssdForm").GetUnit(), Node("App.NewSmsForm").GetUnit(), Node("App.OpenSmsForm").GetUnit(),
                Node("App.DetailedForm.Tabs.MessagesTab").GetUnit()};
    }

    MessagesExtensionsManager* skin_ = nullptr;
};

TEST_F(MessagesSkinExportsTest, InitialisingAddsTheThreeFormsAndTheTabInOrder)
{
    ASSERT_NE(skin_, nullptr);
    Start(LANGUAGE_Russian);
    EXPECT_EQ(UnitIds("App"), QStringList({"Properties", "UssdForm", "NewSmsForm", "OpenSmsForm"}));
    EXPECT_EQ(UnitIds("App.DetailedForm.Tabs"), QStringList({"MessagesTab"}));
    // An id does not tell which class stands behind it, so each node is also asked for its unit by
    // type.
    EXPECT_NE(Node("App.UssdForm").GetUnit<Zorv::Network::GuiUnits::VltUssdFormUnit>(), nullptr);
    EXPECT_NE(Node("App.NewSmsForm").GetUnit<Zorv::Network::GuiUnits::VltNewSmsFormUnit>(), nullptr);
    EXPECT_NE(Node("App.OpenSmsForm").GetUnit<Zorv::Network::GuiUnits::VltOpenSmsFormUnit>(), nullptr);
    EXPECT_NE(Node("App.DetailedForm.Tabs.MessagesTab")
                  .GetUnit<Zorv::GuiUnits::DetailedMainWindow::Tabs::VltDetailedMessageTabUnit>(),
              nullptr);
    // The frame's accessors reach the skin's own managers, in the language given.
    EXPECT_EQ(MessagesLocalizationManager::GetInstance(), VltMessagesLocalizationManager::GetInstance());
    EXPECT_EQ(MessagesLocalizationManager::GetInstance()->GetLanguage(), LANGUAGE_Russian);
    EXPECT_EQ(MessagesResourceManager::GetInstance()->GetLanguage(), LANGUAGE_Russian);
    EXPECT_EQ(asserts_.GetReports(), QStringList());
}

// The units the tree refuses are deleted: the sanitizer's leak check holds the rest.
TEST_F(MessagesSkinExportsTest, ASecondInitialisationLeavesTheTreeAsItWas)
{
    ASSERT_NE(skin_, nullptr);
    Start(LANGUAGE_English);
    QList<GuiUnitBase*> const first = MessagesUnits();
    // Calls the entry point alone, since Start would also make the managers again.
    skin_->InitializeExtension();
    EXPECT_EQ(MessagesUnits(), first);
    EXPECT_EQ(UnitIds("App"), QStringList({"Properties", "UssdForm", "NewSmsForm", "OpenSmsForm"}));
    // removeDuplicates returns how many entries it took out, so 0 means that no id is listed twice
    // among the handlers of PropertyChanged. The list is a copy that the call may change.
    QStringList properties = UnitIds("App.Properties.Events.PropertyChanged");
    EXPECT_EQ(properties.removeDuplicates(), 0);
}

TEST_F(MessagesSkinExportsTest, DeinitialisingTwiceIsHarmlessAndANewStartNeedsNoReport)
{
    ASSERT_NE(skin_, nullptr);
    Start(LANGUAGE_English);
    skin_->DeinitializeExtension();
    skin_->DeinitializeExtension();
    EXPECT_EQ(asserts_.GetReports(), QStringList());
    // The units live on with the tree; the managers are gone.
    EXPECT_NE(Node("App.DetailedForm.Tabs.MessagesTab").GetUnit(), nullptr);
    // Asking for the manager after it is gone gives null and adds one report, which the next line
    // finds by its text.
    EXPECT_EQ(skin_->GetResourceManager(), nullptr);
    EXPECT_EQ(asserts_.GetReports().filter("!instance_.isNull()").size(), 1);
    // The resource manager alone is enough for the getter to work again. The total stays at the 1
    // report from before, so neither call added another. The destructor's own deinitialisation
    // then ends this manager too.
    skin_->CreateResourceManager(LANGUAGE_English);
    EXPECT_NE(skin_->GetResourceManager(), nullptr);
    EXPECT_EQ(asserts_.GetReports().size(), 1);
}

} // namespace
