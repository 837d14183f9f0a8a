// The About tab: device facts while the agent runs, the device id by
// technology, the plug-ins' buttons and the texts.
#include "AgentSkin/GUI/DetailedMainWindow/Tabs/VltDetailedAboutTab.h"
#include "Basis/Network/NetworkTechnology.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GuiUnits/GuiLocalizationUnit.h"
#include "tests/AgentSkin/GuiUnits/DetailedMainWindow/Tabs/DetailedTabsFixture.h"
#include "tests/support/ButtonTextPadding.h"

#include <QTest>

namespace {

using Zorv::GUI::DetailedMainWindow::Tabs::VltDetailedAboutTab;
using Zorv::GuiUnits::Executable;
using Zorv::Network::NETWORK_TECHNOLOGIES;

// Device facts and the application state are plain properties in the tree. The tests write those
// and read the labels, so each check covers the path from property to text.
class AboutTabUnitTest : public Zorv::Testing::DetailedTabsFixture
{
protected:
    VltDetailedAboutTab* Tab() { return About()->GetWidget<VltDetailedAboutTab>(); }

    static void SetDevice()
    {
        SetAppProperty<QString>("DriverVersion", "4.1");
        // The markup in the model name is deliberate: it must appear letter by letter and not as
        // bold text.
        SetAppProperty<QString>("ModelName", "<b>E3372</b>");
        SetAppProperty<QString>("FirmwareVersion", "22.1");
        SetAppProperty<QString>("PhoneNumber", "+79001234567");
        SetAppProperty<QString>("MacAddress", "00:11:22:33:44:55");
        SetAppProperty<QString>("Iccid", "8970101");
    }

    static void SetTechnologies(NETWORK_TECHNOLOGIES technologies)
    {
        // The flags are wrapped in a variant of their own type, because the tab does not accept a
        // bare integer for them.
        AppProperties()->SetPropertyVariant("SupportedNetworkTechnologies", QVariant::fromValue(technologies));
    }
};

// technologies is a set of bit flags joined with |, and the caption and value are what the tab
// must show for that set in that state.
struct DeviceIdRow
{
    int appState;
    int technologies;
    char const* caption;
    char const* value;
};

TEST_F(AboutTabUnitTest, TheDeviceIdFollowsStateAndTechnologies)
{
    SetDevice();
    // Flag 1 wins over the others, so 1 | 2 gives the MAC address. Without it, 2, 4 or 8 gives the
    // ICCID, and 4 | 32 does so through the 4. The sets 32 and 16 | 64 hold none of these and give
    // the neutral caption. In states 1 and 0 the flags do not count.
    DeviceIdRow const rows[] = {
        {3, 1 | 2, "MAC-address:", "00:11:22:33:44:55"},
        {3, 1, "MAC-address:", "00:11:22:33:44:55"},
        {3, 2, "ICCID:", "8970101"},
        {3, 4 | 32, "ICCID:", "8970101"},
        {3, 8, "ICCID:", "8970101"},
        {3, 32, "Identifier:", ""},
        {3, 16 | 64, "Identifier:", ""},
        {3, 0, "Identifier:", ""},
        {1, 1 | 2, "Identifier:", ""},
        {0, 8, "Identifier:", ""},
    };
    for (DeviceIdRow const& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.appState << "/" << row.technologies);
        SetAppProperty("AppState", row.appState);
        SetTechnologies(NETWORK_TECHNOLOGIES(row.technologies));
        EXPECT_EQ(Tab()->ui.DeviceIdLabel->text(), row.caption);
        EXPECT_EQ(Tab()->ui.DeviceIdValueLabel->text(), row.value);
    }
    // A variant of another type counts as no technology.
    SetAppProperty("AppState", 3);
    // The same number as a plain int. Read by value it would give the MAC caption, as in the row
    // {3, 1}; the neutral one shows that the type is checked.
    AppProperties()->SetPropertyVariant("SupportedNetworkTechnologies", 1);
    EXPECT_EQ(Tab()->ui.DeviceIdLabel->text(), "Identifier:");
}

TEST_F(AboutTabUnitTest, ValuesShowOnlyWhileRunningAndComeBack)
{
    SetDevice();
    SetAppProperty("AppState", 3);
    SetTechnologies(Zorv::Network::NETWORK_TECHNOLOGY_3g);
    Ui_VltDetailedAboutTabClass& ui = Tab()->ui;
    // The order here must match the expected lists below, as the texts are compared by position.
    QList<Zorv::GUI::Label*> const values = {ui.DriverVersionValueLabel, ui.ModelNameValueLabel,
                                             ui.FirmwareVersionValueLabel, ui.PhoneNumberValueLabel,
                                             ui.DeviceIdValueLabel};
    QStringList const running = {"4.1", "<b>E3372</b>", "22.1", "+79001234567", "8970101"};
    // Reads the labels each time it is called, so the same lambda serves before and after each
    // change of state.
    auto shown = [&] {
        QStringList texts;
        for (Zorv::GUI::Label* value : values)
            texts << value->text();
        return texts;
    };
    EXPECT_EQ(shown(), running);
    // The text alone would look the same in either format; this is what keeps the tags from being
    // rendered.
    EXPECT_EQ(ui.ModelNameValueLabel->textFormat(), Qt::PlainText);
    SetAppProperty("AppState", 1);
    EXPECT_EQ(shown(), QStringList({"", "", "", "", ""}));
    // The property changes while the values are blank. The label must stay blank now and show
    // 23.0, not the old 22.1, once the state returns to 3.
    SetAppProperty<QString>("FirmwareVersion", "23.0");
    EXPECT_EQ(ui.FirmwareVersionValueLabel->text(), "");
    SetAppProperty("AppState", 3);
    EXPECT_EQ(shown(), QStringList({"4.1", "<b>E3372</b>", "23.0", "+79001234567", "8970101"}));
    // The program's own version does not hang on the device, and the next test finds the same text
    // in state 1.
    EXPECT_EQ(ui.PexaAccessVersionValueLabel->text(), "VLT2.3.5");
    for (Zorv::GUI::Label* value : values)
        EXPECT_TRUE(value->textInteractionFlags() & Qt::TextSelectableByMouse) << value->objectName().toStdString();
}

TEST_F(AboutTabUnitTest, ANewTabReadsTheStateAndLeavesNoDesignerText)
{
    SetDevice();
    // State and device are set before the tab is first asked for, so it has to read what is
    // already there and cannot rely on a change arriving later.
    SetAppProperty("AppState", 1);
    Ui_VltDetailedAboutTabClass& ui = Tab()->ui;
    QList<Zorv::GUI::Label*> const labels = Tab()->findChildren<Zorv::GUI::Label*>();
    for (Zorv::GUI::Label* label : labels)
    {
        // The search is case-sensitive and matches parts of a text. "Identifier:" passes, but
        // "ICCID:" ends in "ID:" and would fail, so this test depends on a state that shows the
        // neutral caption.
        for (QString const placeholder :
             {"1.1.1.1", "1.0.0.1", "XXXXXX", "+7 000", "ID:", "Информация", "Версия Velanta"})
            EXPECT_FALSE(label->text().contains(placeholder)) << label->objectName().toStdString();
    }
    EXPECT_EQ(ui.TitleLabel->text(), "Information");
    EXPECT_EQ(ui.PexaAccessVersionLabel->text(), "Velanta Internet version:");
    EXPECT_EQ(ui.PexaAccessVersionValueLabel->text(), "VLT2.3.5");
    EXPECT_EQ(ui.PhoneNumberLabel->text(), "Phone number:");
    EXPECT_EQ(ui.DeviceIdLabel->text(), "Identifier:");
    EXPECT_EQ(ui.UpdateButton->text(), "Update application");
    EXPECT_EQ(ui.SummaryButton->text(), "Summary");
}

TEST_F(AboutTabUnitTest, ButtonsFollowThePluginsAndTheirClicksReachTheTree)
{
    Executable::Execute("App.DetailedForm.Tabs.AboutTab.Actions.ShowUpdateButton", true);
    // isVisible() is false for a child of a hidden widget, so the tab itself must be shown before
    // its buttons are checked.
    Tab()->show();
    EXPECT_TRUE(Tab()->ui.UpdateButton->isVisible());
    // Nothing has asked for this button yet, so it is hidden from the start.
    EXPECT_FALSE(Tab()->ui.SummaryButton->isVisible());
    Executable::Execute("App.DetailedForm.Tabs.AboutTab.Actions.ShowSummaryButton", true);
    Executable::Execute("App.DetailedForm.Tabs.AboutTab.Actions.ShowUpdateButton", false);
    EXPECT_FALSE(Tab()->ui.UpdateButton->isVisible());
    EXPECT_TRUE(Tab()->ui.SummaryButton->isVisible());

    QStringList clicks;
    for (QString const button : {"UpdateButton", "SummaryButton"})
    {
        // The name is captured by value because the loop variable is gone when the click comes;
        // the list outlives the clicks and is captured by reference.
        Zorv::System::Delegate<void()> const note([&clicks, button] { clicks << button; });
        Node("App.DetailedForm.Tabs.AboutTab.Controls." + button + ".Events.Clicked")
            .AddChildUnit(new Zorv::GuiUnits::GuiActionUnit("Plugin", note));
    }
    QTest::mouseClick(Tab()->ui.SummaryButton, Qt::LeftButton);
    // The action above hid this button, so it is shown directly to be clickable.
    Tab()->ui.UpdateButton->show();
    QTest::mouseClick(Tab()->ui.UpdateButton, Qt::LeftButton);
    // One entry for each click, in click order, proves that each button raises its own event and
    // not its neighbour's.
    EXPECT_EQ(clicks, QStringList({"SummaryButton", "UpdateButton"}));
}

TEST_F(AboutTabUnitTest, TheTabNameIconsAndLanguageSwitch)
{
    auto* name = Node("App.DetailedForm.Tabs.AboutTab.TabName").GetUnit<Zorv::GuiUnits::GuiLocalizationUnit>();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetText(), "Help");
    FireEvent("App.Events.Initialized");
    auto* properties = Node("App.DetailedForm.Tabs.AboutTab.Properties").GetUnit<Zorv::GuiUnits::GuiPropertiesUnit>();
    EXPECT_EQ(properties->GetProperty<QString>("IconUrlNormal"), ":/Resources/About_Icon_Normal.png");
    // The disabled icon is the pressed picture, so a header button that is disabled for the
    // current tab looks pressed.
    EXPECT_EQ(properties->GetProperty<QString>("IconUrlDisabled"), ":/Resources/About_Icon_Pressed.png");

    // Running, with a technology that has a MAC address, the tab shows a caption that differs
    // between the languages and can be checked after the switch.
    SetAppProperty("AppState", 3);
    SetTechnologies(Zorv::Network::NETWORK_TECHNOLOGY_Wimax);
    Ui_VltDetailedAboutTabClass& ui = Tab()->ui;
    // The tab exists already, so its texts must be replaced in place.
    SwitchLanguage(Zorv::Localization::LANGUAGE_Russian);
    EXPECT_EQ(name->GetText(), "Помощь");
    EXPECT_EQ(ui.DeviceIdLabel->text(), "MAC-адрес:");
    EXPECT_EQ(ui.PexaAccessVersionLabel->text(), "Версия Velanta Internet:");
    EXPECT_EQ(ui.UpdateButton->text(), "Обновить программу");
    // The longer text widens its button, never into its neighbour.
    EXPECT_GE(Zorv::Testing::ButtonTextPadding(ui.UpdateButton), 14) << ui.UpdateButton->width();
    EXPECT_GE(Zorv::Testing::ButtonTextPadding(ui.SummaryButton), 14) << ui.SummaryButton->width();
    // right() is the last pixel inside, so + 13 leaves a gap of 12. A summary button ending at
    // pixel 99 puts the update button at 112, with 100 to 111 free.
    EXPECT_EQ(ui.UpdateButton->x(), ui.SummaryButton->geometry().right() + 13);
    EXPECT_EQ(ui.TitleLabel->text(), "Информация");
}

} // namespace
