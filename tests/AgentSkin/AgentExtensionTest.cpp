// The skin's part of the agent start: the web engine's storage and extras.
#include "AgentSkin/GuiUnits/VltGuiTrayIconUnit.h"
#include "AgentSkin/Network/GuiUnits/VltPasswordChangeFormUnit.h"
#include "AgentSkin/Network/GuiUnits/VltPasswordProtectionModeFormUnit.h"
#include "AgentSkin/Network/GuiUnits/VltPasswordResetFormUnit.h"
#include "tests/support/SkinHarness.h"

#include <QDir>
#include <QWebSettings>

namespace {

class AgentExtensionTest : public Zorv::Testing::SkinHarness
{
protected:
    // A reset does nothing to the global settings: the default is set back instead.
    ~AgentExtensionTest() override
    {
        QWebSettings::globalSettings()->setAttribute(QWebSettings::DeveloperExtrasEnabled, false);
    }

    static bool DeveloperExtras()
    {
        return QWebSettings::globalSettings()->testAttribute(QWebSettings::DeveloperExtrasEnabled);
    }

    QString const folder_ = qEnvironmentVariable("VELANTA_ROOT") + "/user/data";
};

TEST_F(AgentExtensionTest, StorageGoesUnderTheGivenFolderAndExtrasStayOff)
{
    ASSERT_FALSE(DeveloperExtras());
    InitializeSkin(folder_, false);
    EXPECT_TRUE(QDir(folder_).exists());
    EXPECT_TRUE(QWebSettings::offlineStoragePath().startsWith(folder_)) << QWebSettings::offlineStoragePath().toStdString();
    EXPECT_TRUE(QWebSettings::offlineWebApplicationCachePath().startsWith(folder_));
    EXPECT_TRUE(QWebSettings::globalSettings()->localStoragePath().startsWith(folder_));
    EXPECT_TRUE(QWebSettings::globalSettings()->testAttribute(QWebSettings::LocalStorageEnabled));
    EXPECT_FALSE(DeveloperExtras());
}

TEST_F(AgentExtensionTest, TheFlagSwitchesDeveloperExtrasOn)
{
    InitializeSkin(folder_, true);
    EXPECT_TRUE(DeveloperExtras());
    EXPECT_TRUE(QWebSettings::offlineStoragePath().startsWith(folder_));
}

TEST_F(AgentExtensionTest, ThePinFormsAreAttachedWithoutWidgets)
{
    InitializeSkin(folder_, false);
    using namespace Zorv::Network::GuiUnits;
    EXPECT_NE(Node("App.PasswordProtectionModeForm").GetUnit<VltPasswordProtectionModeFormUnit>(), nullptr);
    EXPECT_NE(Node("App.PasswordResetForm").GetUnit<VltPasswordResetFormUnit>(), nullptr);
    auto* change = Node("App.PasswordChangeForm").GetUnit<VltPasswordChangeFormUnit>();
    ASSERT_NE(change, nullptr);
    EXPECT_FALSE(change->IsWidgetCreated());
    EXPECT_NE(Node("App.PasswordChangeForm.Actions.ShowModal").GetUnit(), nullptr);
}

TEST_F(AgentExtensionTest, TheStatusIconIsTheSkinsFirstUnit)
{
    InitializeSkin(folder_);
    QStringList ids;
    for (Zorv::GuiUnits::GuiUnitBase* unit : Node("App").GetChildUnits())
        ids << unit->GetId();
    ASSERT_EQ(ids.value(0), "Properties");
    EXPECT_EQ(ids.value(1), "SystemTray");
    EXPECT_NE(Node("App.SystemTray").GetUnit<Zorv::GuiUnits::VltGuiTrayIconUnit>(), nullptr);
    EXPECT_NE(Node("App.SystemTray.Menu.Items.Exit").GetUnit(), nullptr);
}

} // namespace
