// The connection profile form: input rules, when Save is offered, what it
// sends, the read-only automatic profile and closing by state.
#include "AgentSkin/Network/GUI/VltNetworkProfileForm.h"
#include "AgentSkin/Network/GuiUnits/VltNetworkProfileFormUnit.h"
#include "Basis/Network/NetworkProfile.h"
#include "Basis/Network/NetworkTechnology.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/LineEdit.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"
#include "tests/AgentSkin/Network/PinFormFixture.h"
#include "tests/support/ButtonTextPadding.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

namespace {

using Zorv::GuiUnits::Executable;
using Zorv::Network::NETWORK_TECHNOLOGIES;
using Zorv::Network::NetworkProfile;
using Zorv::Network::GUI::VltNetworkProfileForm;
using ProfileFormUnit = Zorv::Network::GuiUnits::VltNetworkProfileFormUnit;

class NetworkProfileFormTest : public Zorv::Testing::SkinHarness
{
protected:
    NetworkProfileFormTest()
    {
        Node("App").AddChildUnit(new Zorv::Testing::StandInWindowUnit("DetailedForm"));
        Node("App").AddChildUnit(new ProfileFormUnit("NetworkProfileForm"));
        // Takes the place of the receiver of a saved profile. The map is turned back into a
        // NetworkProfile, so tests can compare whole profiles.
        Node("App.Actions").AddChildUnit(new Zorv::GuiUnits::GuiActionUnit(
            "AddChangeNetworkProfile", Zorv::System::Delegate<void(QVariantMap const&)>(
                                           [this](QVariantMap const& map) { sent_ << NetworkProfile::FromVariantMap(map); })));
        // State 3 and 8 with technologies 4 | 8 is the combination in which the form may stay
        // open; see the first row of StatesWithoutAMobileDeviceCloseTheForm.
        SetAppProperty("AppState", 3);
        SetAppProperty("MainState", 8);
        SetTechnologies(4 | 8);
    }

    static ProfileFormUnit* Unit() { return Node("App.NetworkProfileForm").GetUnit<ProfileFormUnit>(); }
    static Ui_NetworkProfileFormClass& Ui() { return Unit()->GetWidget<VltNetworkProfileForm>()->ui; }

    static void SetTechnologies(int technologies)
    {
        // The property carries the enumeration type and not a plain int, hence fromValue.
        AppProperties()->SetPropertyVariant("SupportedNetworkTechnologies",
                                            QVariant::fromValue(NETWORK_TECHNOLOGIES(technologies)));
    }

    static void Open(NetworkProfile const& profile)
    {
        // The profile is given first and shown second; a later Show alone brings back the profile
        // already held.
        Executable::Execute("App.NetworkProfileForm.Actions.SetProfile", profile);
        Executable::Execute("App.NetworkProfileForm.Actions.Show");
    }

    // Asks whether the widget exists before fetching it, so that the question alone never leads to
    // GetWidget.
    static bool IsOpen() { return Unit()->IsWidgetCreated() && Unit()->GetWidget()->isVisible(); }

    // Fills just the three fields that Save requires and leaves user name and password empty, so
    // Save is offered as soon as the form opens.
    static NetworkProfile Custom(QString const& id)
    {
        NetworkProfile profile(id);
        profile.name = "Work";
        profile.apn = "internet";
        profile.number = "*99#";
        return profile;
    }

    // In order of sending, and new for each test, as each test has its own fixture object.
    QList<NetworkProfile> sent_;
};

// A longer text widens Save leftwards and moves Cancel along; the pair still
// ends at the fields' right edge.
TEST_F(NetworkProfileFormTest, SaveAndCancelKeepTheirTextPaddingAndTheirPlace)
{
    for (auto const language : {Zorv::Localization::LANGUAGE_English, Zorv::Localization::LANGUAGE_Russian})
    {
        SCOPED_TRACE(language);
        SwitchLanguage(language);
        Open(Custom("p1"));
        Ui_NetworkProfileFormClass& ui = Ui();
        EXPECT_GE(Zorv::Testing::ButtonTextPadding(ui.SaveButton), 14) << ui.SaveButton->width();
        EXPECT_GE(Zorv::Testing::ButtonTextPadding(ui.CancelButton), 14) << ui.CancelButton->width();
        EXPECT_EQ(ui.SaveButton->geometry().right(), ui.PasswordLineEdit->geometry().right());
        // right() is the last pixel inside the button, so a distance of 22 leaves 21 free pixels.
        // A Cancel button at x 100 with width 80 ends at 179, which puts Save at 201.
        EXPECT_EQ(ui.SaveButton->x(), ui.CancelButton->geometry().right() + 22);
    }
}

// What is typed into a field, found by its object name, and what must be left in it.
struct ProfileRuleRow
{
    char const* field;
    char const* typed;
    char const* kept;
};

TEST_F(NetworkProfileFormTest, FieldsRefuseWhatTheirRulesForbid)
{
    Open(NetworkProfile("p1"));
    // A blank is dropped at the start of a name but kept inside it, while an APN loses every
    // blank. A number keeps digits, star and hash, so "+7a99" becomes "799".
    ProfileRuleRow const rows[] = {
        {"ProfileNameLineEdit", " Home", "Home"},
        {"ProfileNameLineEdit", "My Home", "My Home"},
        {"ApmLineEdit", "inter net", "internet"},
        {"NumberLineEdit", "*99#", "*99#"},
        {"NumberLineEdit", "+7a99", "799"},
    };
    for (ProfileRuleRow const& row : rows)
    {
        SCOPED_TRACE(row.field + std::string(" ") + row.typed);
        auto* edit = Unit()->GetWidget()->findChild<QLineEdit*>(row.field);
        // Several rows use the same field, so the text of the row before has to go first.
        edit->clear();
        // Typed key by key, so a refused character is dropped alone and the rest still arrives.
        QTest::keyClicks(edit, row.typed);
        EXPECT_EQ(edit->text(), row.kept);
    }
}

TEST_F(NetworkProfileFormTest, SaveNeedsNameApnAndNumberAndNoFramingCharacter)
{
    Open(NetworkProfile("p1"));
    EXPECT_FALSE(Ui().SaveButton->isEnabled());
    QTest::keyClicks(Ui().ProfileNameLineEdit, "Work");
    QTest::keyClicks(Ui().ApmLineEdit, "internet");
    // Two of the three required fields are not enough.
    EXPECT_FALSE(Ui().SaveButton->isEnabled());
    QTest::keyClicks(Ui().NumberLineEdit, "*99#");
    EXPECT_TRUE(Ui().SaveButton->isEnabled()) << "user name and password may stay empty";
    // Four key presses for the four characters of "*99#", which leave the number empty and must
    // turn Save off again.
    QTest::keyClick(Ui().NumberLineEdit, Qt::Key_Backspace);
    QTest::keyClick(Ui().NumberLineEdit, Qt::Key_Backspace);
    QTest::keyClick(Ui().NumberLineEdit, Qt::Key_Backspace);
    QTest::keyClick(Ui().NumberLineEdit, Qt::Key_Backspace);
    EXPECT_FALSE(Ui().SaveButton->isEnabled());
    QTest::keyClicks(Ui().NumberLineEdit, "1");
    EXPECT_TRUE(Ui().SaveButton->isEnabled());

    // Both are cast to the common base class, since the list needs one element type.
    for (QLineEdit* edit : {static_cast<QLineEdit*>(Ui().LoginNameLineEdit), static_cast<QLineEdit*>(Ui().PasswordLineEdit)})
    {
        SCOPED_TRACE(edit->objectName().toStdString());
        // A quotation mark is brought in through the clipboard, the other way into a field besides
        // typing. It may stand in the field, but Save must be off.
        QGuiApplication::clipboard()->setText(QStringLiteral("a\"b"));
        edit->paste();
        EXPECT_FALSE(Ui().SaveButton->isEnabled());
        edit->clear();
        // Save returns once the field is empty, which shows that this field alone had blocked it.
        EXPECT_TRUE(Ui().SaveButton->isEnabled());
    }
    // Given by the caller, too.
    NetworkProfile framed = Custom("p2");
    // A line break inside the user name of an otherwise complete profile: the three required
    // fields are filled, so only this can turn Save off.
    framed.userName = QStringLiteral("u\r\nATH");
    Open(framed);
    EXPECT_FALSE(Ui().SaveButton->isEnabled());
    QTest::mouseClick(Ui().SaveButton, Qt::LeftButton);
    // Save was not clicked while enabled in this test, so the list must be empty after the click
    // on the disabled button.
    EXPECT_TRUE(sent_.isEmpty());
}

TEST_F(NetworkProfileFormTest, SaveSendsTheSixFieldsClosesAndKeepsTheId)
{
    NetworkProfile given = Custom("p7");
    // Typing this blank would be refused, but a value handed over by the caller bypasses the
    // typing rule.
    given.apn = "inter net";
    Open(given);
    QTest::keyClicks(Ui().LoginNameLineEdit, "mts");
    QTest::keyClicks(Ui().PasswordLineEdit, "secret");
    QTest::mouseClick(Ui().SaveButton, Qt::LeftButton);
    EXPECT_FALSE(IsOpen());
    // Shown again without SetProfile: the form must still know the id when it saves a second time.
    Executable::Execute("App.NetworkProfileForm.Actions.Show");
    QTest::mouseClick(Ui().SaveButton, Qt::LeftButton);
    NetworkProfile expected = given;
    expected.userName = "mts";
    expected.password = "secret";
    // An ASSERT, because the lines below read both entries by index.
    ASSERT_EQ(sent_.size(), 2);
    EXPECT_EQ(sent_[0], expected) << "a given APN with a blank goes out unchanged";
    EXPECT_EQ(sent_[1].id, "p7");
}

// Its fields are disabled and look it: greyed, not the white of a field that takes typing.
TEST_F(NetworkProfileFormTest, TheAutomaticProfileIsReadOnly)
{
    // Takes the colour at the middle of the drawn field, so the test sees what is painted and not
    // just the enabled flag.
    auto fieldGround = [](QWidget* field) {
        QImage const picture = field->grab().toImage();
        return picture.pixelColor(picture.width() / 2, picture.height() / 2).name();
    };
    Open(Custom("p1"));
    // The colour is stored as text before the second profile is opened, because both profiles are
    // shown in the same widget.
    QString const editable = fieldGround(Ui().ProfileNameLineEdit);
    Open(NetworkProfile(QString()));
    Ui_NetworkProfileFormClass& ui = Ui();
    // Cancel is left out of the list, as it does not change the profile.
    for (QWidget* control : std::initializer_list<QWidget*>{ui.SaveButton, ui.ProfileNameLineEdit, ui.ApmLineEdit,
                                                             ui.NumberLineEdit, ui.LoginNameLineEdit, ui.PasswordLineEdit})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_NE(fieldGround(ui.ProfileNameLineEdit), editable);
    EXPECT_EQ(ui.PasswordLineEdit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(ui.PasswordLineEdit->contextMenuPolicy(), Qt::NoContextMenu);
}

TEST_F(NetworkProfileFormTest, SetProfileBeforeTheWidgetCreatesNoneAndShowShowsIt)
{
    // The profile is held by the unit until there is a widget to fill, so nothing is lost by
    // setting it early.
    Executable::Execute("App.NetworkProfileForm.Actions.SetProfile", Custom("p3"));
    EXPECT_FALSE(Unit()->IsWidgetCreated());
    Executable::Execute("App.NetworkProfileForm.Actions.Show");
    EXPECT_EQ(Ui().ProfileNameLineEdit->text(), "Work");
    EXPECT_EQ(Ui().NumberLineEdit->text(), "*99#");
    EXPECT_TRUE(Ui().SaveButton->isEnabled());
}

// The application's state after the form was opened, and whether the form may then stay open.
struct ProfileFormStateRow
{
    int appState;
    int mainState;
    int technologies;
    bool stays;
};

TEST_F(NetworkProfileFormTest, StatesWithoutAMobileDeviceCloseTheForm)
{
    // The first row changes nothing and shows that setting equal values does not close the form.
    // Each other row departs from it in a single value: two by MainState, one by AppState and two
    // by the technologies.
    ProfileFormStateRow const rows[] = {
        {3, 8, 4 | 8, true}, {3, 19, 4 | 8, false}, {3, 0, 4 | 8, false},
        {1, 8, 4 | 8, false}, {3, 8, 1, false},     {3, 8, 0, false},
    };
    for (ProfileFormStateRow const& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.appState << "/" << row.mainState << "/" << row.technologies);
        // Back to the allowed state before each opening, as the row before may have left one in
        // which the form closes.
        SetAppProperty("AppState", 3);
        SetAppProperty("MainState", 8);
        SetTechnologies(4 | 8);
        Open(Custom("p1"));
        SetAppProperty("AppState", row.appState);
        SetAppProperty("MainState", row.mainState);
        SetTechnologies(row.technologies);
        EXPECT_EQ(IsOpen(), row.stays);
    }
}

} // namespace
