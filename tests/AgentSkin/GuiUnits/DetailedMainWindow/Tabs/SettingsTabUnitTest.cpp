// The Settings tab: rows and PIN buttons by state, the connection-mode, profile
// and network selection lists, and that only the user's picks run actions.
#include "AgentSkin/GUI/DetailedMainWindow/Tabs/VltDetailedSettingsTab.h"
#include "AgentSkin/GuiUnits/DetailedMainWindow/Tabs/VltDetailedSettingsTabUnit.h"
#include "Basis/Network/NetworkProfile.h"
#include "Basis/Network/NetworkTechnology.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"
#include "tests/AgentSkin/GuiUnits/DetailedMainWindow/Tabs/DetailedTabsFixture.h"
#include "tests/support/ButtonTextPadding.h"
#include "tests/support/SkinUnitRemoval.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>

namespace {

using Zorv::GUI::DetailedMainWindow::Tabs::VltDetailedSettingsTab;
using Zorv::Network::NETWORK_TECHNOLOGIES;
using Zorv::Network::NetworkProfile;
using SettingsUnit = Zorv::GuiUnits::DetailedMainWindow::Tabs::VltDetailedSettingsTabUnit;

// Sets App properties and checks the tab's rows, lists and buttons, with recorders in place of the
// agent's actions and of the forms the tab opens. Whatever the tab runs ends up in calls_ in
// order, so an empty list proves that a refresh was not taken for a user's pick. Recorders don't
// change any property, so what the tab shows after a pick is its own doing. Ui makes and shows the
// widget on first use, and Pick is the way to choose an entry as a user would.
class SettingsTabUnitTest : public Zorv::Testing::DetailedTabsFixture
{
protected:
    SettingsTabUnitTest()
    {
        // These recorders note the action with its arguments, for example
        // "SetConnectionModePreference(2)"; an empty text argument leaves the parentheses empty.
        RecordActions({"ActivateNetworkProfile", "RemoveNetworkProfile", "SetConnectionModePreference", "SetAutoConnect",
                       "SetPreferWifi", "SetAutoNetworkSelection", "ChangeLanguage"});
        // The forms the tab opens give way to recorders.
        for (char const* form : {"PasswordProtectionModeForm", "PasswordChangeForm", "NetworkProfileForm", "NetworkSelectionForm"})
            Zorv::Testing::RemoveSkinUnit("App", form);
        // Follows the removal of the real forms, so that the recorders take over the same paths
        // without the forms' own actions there.
        for (char const* path : {"App.PasswordProtectionModeForm.Actions.ShowModal",
                                   "App.PasswordChangeForm.Actions.ShowModal",
                                   "App.NetworkSelectionForm.Actions.ShowModal", "App.NetworkProfileForm.Actions.Show"})
            RecordFormAction(path);
        // Registered apart from the others because it takes the profile as a map. It keeps the
        // profile for the test and notes just the name of the action.
        Node("App.NetworkProfileForm.Actions")
            .AddChildUnit(new Zorv::GuiUnits::GuiActionUnit(
                "SetProfile", Zorv::System::Delegate<void(QVariantMap const&)>([this](QVariantMap const& map) {
                    calls_ << "SetProfile";
                    shownProfile_ = NetworkProfile::FromVariantMap(map);
                })));
    }

    static SettingsUnit* Settings() { return Node("App.DetailedForm.Tabs.SettingsTab").GetUnit<SettingsUnit>(); }

    Ui_VltDetailedSettingsTabClass& Ui()
    {
        // Made by the first call and the same widget afterwards, so a test about the time before
        // creation must not call this early.
        auto* tab = Settings()->GetWidget<VltDetailedSettingsTab>();
        tab->show();
        return tab->ui;
    }

    // A recorder at the form action's path noting "<form>.<action>".
    void RecordFormAction(QString const& path)
    {
        // "App.PasswordChangeForm.Actions.ShowModal" is split at its last dot into the node to
        // extend and the action's name. The third section from the end is the form, so the note
        // reads "PasswordChangeForm.ShowModal".
        int const dot = path.lastIndexOf('.');
        QString const name = path.section('.', -3, -3) + "." + path.mid(dot + 1);
        Node(path.left(dot)).AddChildUnit(new Zorv::GuiUnits::GuiActionUnit(
            path.mid(dot + 1), Zorv::System::Delegate<void()>([this, name] { calls_ << name; })));
    }

    static void SetTechnologies(int technologies)
    {
        // Stored as the typed set of technologies, not as a plain int. Callers combine the bits,
        // as in 4 | 8.
        AppProperties()->SetPropertyVariant("SupportedNetworkTechnologies",
                                            QVariant::fromValue(NETWORK_TECHNOLOGIES(technologies)));
    }

    static void SetProfiles(QList<NetworkProfile> const& profiles, QString const& currentId)
    {
        // The profiles are written before the current id, so that the id can be found in the new
        // list when it arrives. An empty id chooses the automatic profile.
        QVariantList list;
        for (NetworkProfile const& profile : profiles)
            list << QVariant(profile.ToVariantMap());
        AppProperties()->SetPropertyVariant("NetworkProfiles", list);
        SetAppProperty<QString>("CurrentNetworkProfileId", currentId);
    }

    static void Running(int mainState = 8)
    {
        // Agent state 3 is what makes the rows appear at all; in state 1 the tab shows nothing but
        // its description.
        SetAppProperty("AppState", 3);
        SetAppProperty("MainState", mainState);
    }

    // The user's pick in the open list, by keyboard.
    static void Pick(QComboBox* combo, int index)
    {
        // Return in the open list makes QComboBox report an activation, which it does for user
        // input and not for setCurrentIndex. It does so even if the entry was already selected.
        combo->showPopup();
        combo->view()->setCurrentIndex(combo->model()->index(index, 0));
        QTest::keyClick(combo->view(), Qt::Key_Return);
    }

    static QString Items(QComboBox* combo)
    {
        // Writes each entry as text=data and marks the current one with a star: "*Auto=5 | 3G
        // only=2". One comparison thus covers order, texts, data and selection.
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << QString("%1%2=%3").arg(i == combo->currentIndex() ? "*" : "", combo->itemText(i),
                                          combo->itemData(i).toString());
        return items.join(" | ");
    }

    // The profile last handed to the profile form's SetProfile recorder.
    NetworkProfile shownProfile_;
};

// The properties that decide which parts are shown, and the expected parts in the order of
// ShownParts.
struct SettingsVisibilityRow
{
    int appState;
    int mainState;
    int technologies;
    int wifiState;
    bool readyToConnect;
    int pinMode;
    char const* shown;
};

QString ShownParts(Ui_VltDetailedSettingsTabClass& ui)
{
    // The order of this table is the order in the expected strings.
    QStringList shown;
    QPair<QWidget*, char const*> const parts[] = {
        {ui.LanguagePlaceholder, "Language"},
        {ui.ProfilePlaceholder, "Profile"},
        {ui.ConnectionModePlaceholder, "Mode"},
        {ui.NetworkSelectionModePlaceholder, "Selection"},
        {ui.AutoConnectPlaceholder, "Auto"},
        {ui.PreferWifiPlaceholder, "Wifi"},
        {ui.EnableDisablePasswordButton, "Pin"},
        {ui.ChangePasswordButton, "Change"},
        {ui.DescriptionLabel, "Description"},
    };
    // isHidden tells whether the part itself was hidden, whatever the state of its parents.
    for (auto const& part : parts)
        if (!part.first->isHidden())
            shown << part.second;
    return shown.join(",");
}

TEST_F(SettingsTabUnitTest, RowsPinButtonsAndDescriptionFollowTheStates)
{
    // Neighbouring rows isolate the conditions. Technology 32 takes away profile, mode, selection
    // and Wi-Fi; main state 15 removes selection and the PIN buttons; Wi-Fi state 0 removes its
    // row; no ready-to-connect support removes "Auto". PIN mode 2 leaves the first button alone,
    // and mode 0 hides both. In the last two rows main state 0 or agent state 1 leaves the
    // description by itself.
    SettingsVisibilityRow const rows[] = {
        {3, 8, 2 | 4 | 8, 1, true, 2, "Profile,Mode,Selection,Auto,Wifi,Pin"},
        {3, 8, 32, 1, true, 1, "Auto,Pin,Change"},
        {3, 8, 32, 1, false, 1, "Pin,Change"},
        {3, 15, 8, 1, true, 1, "Profile,Mode,Auto,Wifi"},
        {3, 12, 8, 0, false, 1, "Profile,Mode,Selection,Pin,Change"},
        {3, 8, 8, 1, false, 0, "Profile,Mode,Selection,Wifi"},
        {3, 0, 8, 1, true, 1, "Description"},
        {1, 8, 2 | 4 | 8, 1, true, 1, "Description"},
    };
    for (SettingsVisibilityRow const& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.appState << "/" << row.mainState << "/" << row.technologies);
        // Properties keep their values from row to row, so each row writes the whole set.
        SetAppProperty("AppState", row.appState);
        SetAppProperty("MainState", row.mainState);
        SetTechnologies(row.technologies);
        SetAppProperty("WifiState", row.wifiState);
        SetAppProperty("IsReadyToConnectSupported", row.readyToConnect);
        SetAppProperty("PasswordProtectionMode", row.pinMode);
        EXPECT_EQ(ShownParts(Ui()), row.shown);
    }
    Running(12);
    SetAppProperty("PasswordProtectionMode", 1);
    EXPECT_EQ(Ui().EnableDisablePasswordButton->text(), "Disable PIN-code");
    SetAppProperty("PasswordProtectionMode", 2);
    EXPECT_EQ(Ui().EnableDisablePasswordButton->text(), "Enable PIN-code");
    EXPECT_EQ(Ui().EnableDisablePasswordButton->toolTip(), "Enable PIN-code checking");
    // None of the property writes above may have run an action.
    EXPECT_TRUE(calls_.isEmpty());
}

// A language and PIN mode with the button text they give; the texts differ in length to move the
// button's edge.
struct PinButtonRow
{
    Zorv::Localization::LANGUAGE language;
    int pinMode;
    char const* text;
};

// A longer text widens its button, never into the button beside it.
TEST_F(SettingsTabUnitTest, PinButtonsKeepTheirTextPaddingAndTheirGap)
{
    Running(12);
    PinButtonRow const rows[] = {
        {Zorv::Localization::LANGUAGE_English, 1, "Disable PIN-code"},
        {Zorv::Localization::LANGUAGE_Russian, 1, "Отключить PIN-код"},
        {Zorv::Localization::LANGUAGE_Russian, 2, "Включить PIN-код"},
    };
    for (PinButtonRow const& row : rows)
    {
        SCOPED_TRACE(row.text);
        // The same widget is relabelled in place, so the layout has to follow a text that grows or
        // shrinks.
        SwitchLanguage(row.language);
        SetAppProperty("PasswordProtectionMode", row.pinMode);
        Zorv::GUI::Button* pin = Ui().EnableDisablePasswordButton;
        Zorv::GUI::Button* change = Ui().ChangePasswordButton;
        EXPECT_EQ(pin->text(), QString::fromUtf8(row.text));
        EXPECT_GE(Zorv::Testing::ButtonTextPadding(pin), 14) << pin->width();
        EXPECT_GE(Zorv::Testing::ButtonTextPadding(change), 14) << change->width();
        // right() is the button's last pixel, so an offset of 13 leaves 12 free pixels between the
        // buttons, however wide the first one becomes.
        EXPECT_EQ(change->x(), pin->geometry().right() + 13);
    }
}

// The expected entries in the format of Items, star included.
struct ConnectionModeRow
{
    int technologies;
    int preference;
    char const* items;
};

TEST_F(SettingsTabUnitTest, ConnectionModeEntriesFollowTechnologiesAndPreference)
{
    Running();
    // The data of "Auto" depends on the technologies: 6 with bit 2 among them, 5 without it, when
    // "4G+ only" is missing as well. A preference that has no entry, such as 6, 3 or 4 for 4 | 8,
    // falls back to "Auto".
    ConnectionModeRow const rows[] = {
        {2 | 4 | 8, 6, "*Auto=6 | 4G+ only=3 | 3G only=2 | 2G only=1"},
        {2 | 4 | 8, 2, "Auto=6 | 4G+ only=3 | *3G only=2 | 2G only=1"},
        {4 | 8, 6, "*Auto=5 | 3G only=2 | 2G only=1"},
        {4 | 8, 3, "*Auto=5 | 3G only=2 | 2G only=1"},
        {4 | 8, 4, "*Auto=5 | 3G only=2 | 2G only=1"},
        {4 | 8, 1, "Auto=5 | 3G only=2 | *2G only=1"},
    };
    for (ConnectionModeRow const& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.technologies << "/" << row.preference);
        SetTechnologies(row.technologies);
        SetAppProperty("ConnectionModePreference", row.preference);
        EXPECT_EQ(Items(Ui().ConnectionModeComboBox), row.items);
    }
    EXPECT_TRUE(calls_.isEmpty());
    // The last row is still in force, so index 1 is "3G only" with data 2, and the preference is
    // 1.
    Pick(Ui().ConnectionModeComboBox, 1);
    EXPECT_EQ(calls_, QStringList({"SetConnectionModePreference(2)"}));
    // A refusal brings back the preference in force.
    FireEvent("App.Events.SetConnectionModePreferenceFailed");
    // The recorder left the preference at 1, so the list must go back to "2G only", which has
    // index 2.
    EXPECT_EQ(Ui().ConnectionModeComboBox->currentIndex(), 2);
}

TEST_F(SettingsTabUnitTest, TheProfileListShowsTheProfilesAndActivatesOnlyAnotherOne)
{
    Running();
    SetTechnologies(8);
    // The entry for creating a profile has data -1; real profiles carry their position in the
    // list, starting from 0.
    EXPECT_EQ(Items(Ui().ProfileComboBox), "*Create profile...=-1");
    // An empty id marks the automatic profile. Its name appears in brackets after "Auto", and
    // without a name the brackets go too.
    NetworkProfile automatic(QString{});
    automatic.name = "MTS";
    NetworkProfile work("w1");
    work.name = "Work";
    SetProfiles({automatic, work}, QString());
    EXPECT_EQ(Items(Ui().ProfileComboBox), "Create profile...=-1 | *Auto (MTS)=0 | Work=1");
    // The automatic profile can't be deleted.
    EXPECT_FALSE(Ui().DeleteButton->isEnabled());
    automatic.name.clear();
    SetProfiles({automatic, work}, "w1");
    EXPECT_EQ(Items(Ui().ProfileComboBox), "Create profile...=-1 | Auto=0 | *Work=1");
    EXPECT_TRUE(Ui().DeleteButton->isEnabled());
    // An id that is in no profile selects index 0 and must not run an action.
    SetAppProperty<QString>("CurrentNetworkProfileId", "gone");
    EXPECT_EQ(Ui().ProfileComboBox->currentIndex(), 0);
    EXPECT_TRUE(Ui().DeleteButton->isEnabled());
    EXPECT_TRUE(calls_.isEmpty());

    SetAppProperty<QString>("CurrentNetworkProfileId", "w1");
    // Index 2 is "Work", already current. QComboBox reports this pick as well, so it is the tab
    // that has to hold back the activation.
    Pick(Ui().ProfileComboBox, 2);
    EXPECT_TRUE(calls_.isEmpty()) << "the selected profile again";
    Pick(Ui().ProfileComboBox, 1);
    // The automatic profile is activated by its empty id, hence the empty parentheses.
    EXPECT_EQ(calls_, QStringList({"ActivateNetworkProfile()"}));
    // CurrentNetworkProfileId is still "w1", so the button follows the pick at once and doesn't
    // wait for the property.
    EXPECT_FALSE(Ui().DeleteButton->isEnabled());
}

TEST_F(SettingsTabUnitTest, CreateEditAndDeleteOpenTheFormOrRemove)
{
    Running();
    SetTechnologies(8);
    // Given access data so that it can be recognised in the new profile. It stands second in the
    // list and isn't the current one, which shows that it is found by its empty id.
    NetworkProfile automatic(QString{});
    automatic.apn = "internet";
    automatic.number = "*99#";
    automatic.userName = "mts";
    automatic.password = "secret";
    NetworkProfile work("w1");
    work.name = "Work";
    SetProfiles({work, automatic}, "w1");

    Pick(Ui().ProfileComboBox, 0);
    // The order matters: the form gets its profile first and is shown after that.
    EXPECT_EQ(calls_, QStringList({"SetProfile", "NetworkProfileForm.Show"}));
    EXPECT_EQ(Ui().ProfileComboBox->currentIndex(), 1) << "the selection goes back";
    // A new profile has its own fresh id and no name, with the access data copied from the
    // automatic profile.
    EXPECT_FALSE(shownProfile_.id.isEmpty());
    EXPECT_NE(shownProfile_.id, "w1");
    EXPECT_TRUE(shownProfile_.name.isEmpty());
    EXPECT_EQ(QStringList({shownProfile_.apn, shownProfile_.number, shownProfile_.userName, shownProfile_.password}),
              QStringList({"internet", "*99#", "mts", "secret"}));

    calls_.clear();
    QTest::mouseClick(Ui().EditButton, Qt::LeftButton);
    EXPECT_EQ(calls_, QStringList({"SetProfile", "NetworkProfileForm.Show"}));
    // Edit passes the current profile whole, with its id, so that saving can change it instead of
    // adding another.
    EXPECT_EQ(shownProfile_, work);

    calls_.clear();
    QTest::mouseClick(Ui().DeleteButton, Qt::LeftButton);
    EXPECT_EQ(calls_, QStringList({"RemoveNetworkProfile(w1)"}));

    // With no profiles, Edit and Delete do nothing.
    calls_.clear();
    // The current id still names a profile, but the list is empty, so both buttons have nothing to
    // work on.
    SetProfiles({}, "w1");
    QTest::mouseClick(Ui().EditButton, Qt::LeftButton);
    QTest::mouseClick(Ui().DeleteButton, Qt::LeftButton);
    EXPECT_TRUE(calls_.isEmpty());
}

TEST_F(SettingsTabUnitTest, NetworkSelectionOpensTheFormOrSwitchesToAutoAtOnce)
{
    Running();
    SetTechnologies(8);
    SetAppProperty("IsAutoNetworkSelection", true);
    // With automatic selection in force the second entry ends in dots because it opens a form.
    // Once manual selection is in force the dots are gone, and the form is reached by the edit
    // button.
    EXPECT_EQ(Items(Ui().NetworkSelectionModeComboBox), "*Auto=true | Manual...=false");
    EXPECT_FALSE(Ui().NetworkSelectionModeEditButton->isEnabled());
    Pick(Ui().NetworkSelectionModeComboBox, 1);
    EXPECT_EQ(calls_, QStringList({"NetworkSelectionForm.ShowModal"}));
    // Opening the form changes nothing yet, so the list must return to the mode still in force.
    EXPECT_EQ(Ui().NetworkSelectionModeComboBox->currentIndex(), 0) << "keeps Auto";

    calls_.clear();
    SetAppProperty("IsAutoNetworkSelection", false);
    EXPECT_EQ(Items(Ui().NetworkSelectionModeComboBox), "Auto=true | *Manual=false");
    QTest::mouseClick(Ui().NetworkSelectionModeEditButton, Qt::LeftButton);
    // Going back to automatic needs no form: the action runs straight away.
    Pick(Ui().NetworkSelectionModeComboBox, 0);
    EXPECT_EQ(calls_, QStringList({"NetworkSelectionForm.ShowModal", "SetAutoNetworkSelection()"}));
    // The property is still false here, because the recorder doesn't write it; the list has taken
    // over the pick by itself.
    EXPECT_EQ(Items(Ui().NetworkSelectionModeComboBox), "*Auto=true | Manual...=false");
}

TEST_F(SettingsTabUnitTest, CheckBoxesAndPinButtonsRunTheirActions)
{
    Running();
    SetTechnologies(8);
    // These properties bring up the rows and buttons to be clicked; the Wi-Fi and auto-connect
    // rows and the PIN buttons are hidden without them.
    SetAppProperty("WifiState", 1);
    SetAppProperty("IsReadyToConnectSupported", true);
    SetAppProperty("PasswordProtectionMode", 1);
    // Aims near the left corner, where the box is. By default the click goes to the centre of the
    // widget, which can lie beyond the box and its text, where QCheckBox ignores it.
    QTest::mouseClick(Ui().AutoConnectCheckBox, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(Ui().PreferWifiCheckBox, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(Ui().EnableDisablePasswordButton, Qt::LeftButton);
    QTest::mouseClick(Ui().ChangePasswordButton, Qt::LeftButton);
    EXPECT_EQ(calls_, QStringList({"SetAutoConnect(true)", "SetPreferWifi(true)", "PasswordProtectionModeForm.ShowModal",
                                   "PasswordChangeForm.ShowModal"}));
}

TEST_F(SettingsTabUnitTest, RefreshesAndALanguageSwitchRunNoActionAndKeepTheSelections)
{
    // Makes the widget before anything is set, so that every write below refreshes live controls,
    // the very case in which a refresh could be mistaken for a pick.
    Ui();
    Running();
    SetTechnologies(2 | 4 | 8);
    SetAppProperty("WifiState", 1);
    SetAppProperty("ConnectionModePreference", 2);
    SetAppProperty("IsAutoConnectEnabled", true);
    SetAppProperty("IsPreferWifiEnabled", true);
    SetAppProperty("IsAutoNetworkSelection", false);
    NetworkProfile work("w1");
    work.name = "Work";
    NetworkProfile home("h1");
    home.name = "Home";
    SetProfiles({work, home}, "h1");
    // Moves the check box both ways from code; neither change may run SetAutoConnect.
    SetAppProperty("IsAutoConnectEnabled", false);
    SetAppProperty("IsAutoConnectEnabled", true);
    SwitchLanguage(Zorv::Localization::LANGUAGE_Russian);
    EXPECT_TRUE(calls_.isEmpty()) << calls_.join(" ").toStdString();
    Ui_VltDetailedSettingsTabClass& ui = Ui();
    EXPECT_EQ(ui.TitleLabel->text(), "Настройки");
    // Compared by data because the texts are translated now. The selection has to survive the
    // refilling of the list in the other language.
    EXPECT_EQ(ui.ConnectionModeComboBox->currentData().toInt(), 2);
    EXPECT_EQ(ui.ProfileComboBox->currentText(), "Home");
    EXPECT_EQ(ui.NetworkSelectionModeComboBox->currentIndex(), 1);
    EXPECT_TRUE(ui.AutoConnectCheckBox->isChecked());
    EXPECT_TRUE(ui.PreferWifiCheckBox->isChecked());
    EXPECT_TRUE(ui.LanguagePlaceholder->isHidden());

    // Every list is as wide as its widest entry and elides nothing.
    for (QComboBox* combo : {ui.LanguageComboBox, ui.ProfileComboBox, ui.ConnectionModeComboBox,
                             ui.NetworkSelectionModeComboBox})
    {
        SCOPED_TRACE(combo->objectName().toStdString());
        EXPECT_GE(combo->view()->minimumWidth(), combo->view()->sizeHintForColumn(0) + 3);
        EXPECT_EQ(combo->view()->textElideMode(), Qt::ElideNone);
    }
}

TEST_F(SettingsTabUnitTest, ChangesBeforeTheWidgetLeaveNoTraceAndTheNewWidgetShowsTheValues)
{
    Running();
    SetTechnologies(4 | 8);
    SetAppProperty("ConnectionModePreference", 1);
    // Holds as long as nothing has called Ui, and the property writes above must not make the
    // widget either.
    EXPECT_FALSE(Settings()->IsWidgetCreated());
    FireEvent("App.Events.Initialized");
    EXPECT_EQ(Node("App.DetailedForm.Tabs.SettingsTab.Properties")
                  .GetUnit<Zorv::GuiUnits::GuiPropertiesUnit>()
                  ->GetProperty<QString>("IconUrlNormal"),
              ":/Resources/Settings_Icon_Normal.png");
    // The first call of Ui makes the widget, which has to fill the list from the values already
    // stored: technologies 4 | 8 and preference 1.
    EXPECT_EQ(Items(Ui().ConnectionModeComboBox), "Auto=5 | 3G only=2 | *2G only=1");
    EXPECT_TRUE(calls_.isEmpty());
}

} // namespace
