// The network selection form: its phases, the sorted list, what Select sends,
// the refusal to close while an answer is awaited and the time limit on it.
#include "AgentSkin/Network/GUI/VltNetworkSelectionForm.h"
#include "AgentSkin/Network/GuiUnits/VltNetworkSelectionFormUnit.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GuiUnits/Executable.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"
#include "tests/AgentSkin/Network/PinFormFixture.h"
#include "tests/support/ButtonTextPadding.h"
#include "tests/support/RunUntil.h"

#include <QFrame>
#include <QListWidget>
#include <QTest>
#include <QTimer>

namespace {

using Zorv::GuiUnits::Executable;
using Zorv::Network::GUI::VltNetworkSelectionForm;
using SelectionFormUnit = Zorv::Network::GuiUnits::VltNetworkSelectionFormUnit;

// Drives the form by clicks and by the events that answer a scan or a selection, with no device
// behind it. Requests are written to calls_ as text, and Looks sums up the visible panel and the
// enabled buttons in one string to compare. A request starts a progress phase, which ends with an
// event or when the time limit passes.
class NetworkSelectionFormTest : public Zorv::Testing::SkinHarness
{
protected:
    NetworkSelectionFormTest()
    {
        Node("App").AddChildUnit(new Zorv::Testing::StandInWindowUnit("DetailedForm"));
        Node("App").AddChildUnit(new SelectionFormUnit("NetworkSelectionForm"));
        RecordActions({"RetrieveNetworkList"});
        // Recorded separately from the other action because the type of the argument matters: the
        // text has the form "SelectNetwork(25001:uint)".
        Node("App.Actions").AddChildUnit(new Zorv::GuiUnits::GuiActionUnit(
            "SelectNetwork", Zorv::System::Delegate<void(QVariant const&)>([this](QVariant const& code) {
                calls_ << QString("SelectNetwork(%1:%2)").arg(code.toString(), code.typeName());
            })));
        SetAppProperty("AppState", 3);
        SetAppProperty("MainState", 8);
    }

    // The limit is static and outlives the test, so the 50 ms set in one of them must not reach
    // the next. It is put back to 200 seconds, in milliseconds.
    ~NetworkSelectionFormTest() override { SelectionFormUnit::SetProgressTimeLimit(200 * 1000); }

    static SelectionFormUnit* Unit() { return Node("App.NetworkSelectionForm").GetUnit<SelectionFormUnit>(); }
    static Ui_NetworkSelectionFormClass& Ui() { return Unit()->GetWidget<VltNetworkSelectionForm>()->ui; }
    static bool IsOpen() { return Unit()->IsWidgetCreated() && Unit()->GetWidget()->isVisible(); }
    static void Open() { Executable::Execute("App.NetworkSelectionForm.Actions.Show"); }

    // Plays a successful scan; the map's keys are the network codes and its values the names
    // shown.
    static void ListNetworks(QVariantMap const& networks)
    {
        FireEvent("App.Events.NetworkListRetrievalSucceeded", networks);
    }

    // "<panel> <enabled buttons>", the panel being "List", "Progress:<text>" or "Error:<text>".
    static QString Looks()
    {
        Ui_NetworkSelectionFormClass& ui = Ui();
        QString panel = "List";
        // Uses isHidden, which tells whether the panel itself was hidden and does not depend on
        // the form being on screen. Progress is asked first, then the error; the list is what
        // remains.
        if (!ui.ProgressPanel->isHidden())
            panel = "Progress:" + ui.ProgressLabel->text();
        else if (!ui.ErrorPanel->isHidden())
            panel = "Error:" + ui.ErrorLabel->text();
        // The order is fixed by the loop, so results compare as plain strings. With no button
        // enabled the text ends in a blank, as in "Progress:Scanning... ".
        QStringList enabled;
        for (Zorv::GUI::Button* button : {ui.ScanningButton, ui.SelectButton, ui.CancelButton})
            if (button->isEnabled())
                enabled << button->objectName().remove("Button");
        return panel + " " + enabled.join(",");
    }
};

// Longer texts widen the buttons, never into each other, and Cancel stays at
// the list's right edge.
TEST_F(NetworkSelectionFormTest, TheButtonsKeepTheirTextPaddingAndTheirPlaces)
{
    for (auto const language : {Zorv::Localization::LANGUAGE_English, Zorv::Localization::LANGUAGE_Russian})
    {
        SCOPED_TRACE(language);
        SwitchLanguage(language);
        Open();
        Ui_NetworkSelectionFormClass& ui = Ui();
        for (Zorv::GUI::Button* button : {ui.ScanningButton, ui.SelectButton, ui.CancelButton})
            EXPECT_GE(Zorv::Testing::ButtonTextPadding(button), 14) << button->objectName().toStdString();
        EXPECT_EQ(ui.CancelButton->geometry().right(), ui.NetworksList->geometry().right());
        // Cancel stands to the right of Select in this form, with 21 free pixels between them,
        // because right() is the last pixel inside Select.
        EXPECT_EQ(ui.CancelButton->x(), ui.SelectButton->geometry().right() + 22);
        EXPECT_LT(ui.ScanningButton->geometry().right(), ui.SelectButton->x());
    }
}

// Drawn: with the agent's application style sheet, as the agent core sets it,
// the picked network is in the skin's green tint, not the platform's highlight.
TEST_F(NetworkSelectionFormTest, ThePickedNetworkTakesTheSkinsColours)
{
    // Set on the whole application, so it also affects widgets outside this form until it is taken
    // off again below.
    qApp->setStyleSheet(Resources()->AgentStyleSheet());
    Open();
    ListNetworks({{"25001", "MTS"}, {"25002", "MegaFon"}});
    QListWidget* list = Ui().NetworksList;
    list->setCurrentRow(1);
    QImage const picture = list->viewport()->grab().toImage();
    QRect const row = list->visualItemRect(list->item(1));
    // Taken two pixels from the row's right end, away from the start of the text, so that the
    // background is measured.
    QColor const face = picture.pixelColor(row.right() - 2, row.center().y());
    QColor const text = list->palette().color(QPalette::Active, QPalette::HighlightedText);
    // Taken off before the checks, so that the later tests run without the sheet; face and text
    // are already copied.
    qApp->setStyleSheet(QString());
    EXPECT_EQ(face, QColor(190, 214, 174)) << face.name().toStdString();
    EXPECT_EQ(text, QColor(32, 32, 32));
}

// A step to carry out and the result Looks must give after it.
struct SelectionPhaseRow
{
    char const* trigger;
    char const* looks;
};

TEST_F(NetworkSelectionFormTest, PhasesFollowClicksAndEvents)
{
    Open();
    // Gives the list an entry, so that the later "pick" step has a row to choose.
    ListNetworks({{"25001", "MTS"}});
    // The rows are one continuous story and cannot be reordered. A failed scan leaves Select off
    // until a network is picked, whereas a failed selection keeps the pick and so keeps Select on.
    // A new list clears the pick, and showing the form again replaces an error by the list.
    SelectionPhaseRow const rows[] = {
        {"scan", "Progress:Scanning... "},
        {"listFailed", "Error:Can not retrieve<br>network list. Scanning,Cancel"},
        {"pick", "Error:Can not retrieve<br>network list. Scanning,Select,Cancel"},
        {"select", "Progress:Connecting... "},
        {"selectFailed", "Error:Can not connect<br>to selected network. Scanning,Select,Cancel"},
        {"scan", "Progress:Scanning... "},
        {"listed", "List Scanning,Cancel"},
        {"listFailed", "Error:Can not retrieve<br>network list. Scanning,Cancel"},
        {"show", "List Scanning,Cancel"},
    };
    for (SelectionPhaseRow const& row : rows)
    {
        SCOPED_TRACE(row.trigger);
        QString const trigger = row.trigger;
        if (trigger == "scan")
            QTest::mouseClick(Ui().ScanningButton, Qt::LeftButton);
        else if (trigger == "listFailed")
            FireEvent("App.Events.NetworkListRetrievalFailed");
        else if (trigger == "pick")
            Ui().NetworksList->setCurrentRow(0);
        else if (trigger == "select")
            QTest::mouseClick(Ui().SelectButton, Qt::LeftButton);
        else if (trigger == "selectFailed")
            FireEvent("App.Events.NetworkSelectionFailed");
        else if (trigger == "listed")
            ListNetworks({{"25001", "MTS"}, {"25002", "MegaFon"}});
        else if (trigger == "show")
            Open();
        EXPECT_EQ(Looks(), row.looks);
    }
    // Only the three clicks sent something; events and the repeated Show did not.
    EXPECT_EQ(calls_, QStringList({"RetrieveNetworkList()", "SelectNetwork(25001:uint)", "RetrieveNetworkList()"}));
    EXPECT_EQ(Ui().NetworksList->count(), 2) << "the last list stays after a failure";
}

TEST_F(NetworkSelectionFormTest, NetworksAreListedByCodeAndSelectSendsTheUnsignedCode)
{
    Open();
    // An empty answer is a success like any other and must show the list, not an error.
    ListNetworks({});
    EXPECT_EQ(Looks(), "List Scanning,Cancel");
    // The map orders its keys as text: 250, 25001, 25002, 3. The form must order them as numbers,
    // so 3 comes first and 250 second.
    ListNetworks({{"250", "Two fifty"}, {"25001", "MTS"}, {"3", "Three"}, {"25002", "MegaFon"}});
    QStringList shown;
    for (int i = 0; i < Ui().NetworksList->count(); ++i)
        shown << Ui().NetworksList->item(i)->text();
    EXPECT_EQ(shown, QStringList({"Three", "Two fifty", "MTS", "MegaFon"}));
    Ui().NetworksList->setCurrentRow(3);
    QTest::mouseClick(Ui().SelectButton, Qt::LeftButton);
    // The code arrived as a text key but leaves as an unsigned number.
    EXPECT_EQ(calls_, QStringList({"SelectNetwork(25002:uint)"}));
}

TEST_F(NetworkSelectionFormTest, WhileScanningNothingClosesTheFormUntilTheTimeLimitPasses)
{
    // Set before the scan is started, so that this wait runs with the short limit.
    SelectionFormUnit::SetProgressTimeLimit(50);
    Open();
    QTest::mouseClick(Ui().ScanningButton, Qt::LeftButton);
    // The close button, the Hide action and Escape are all tried, and each must be refused while
    // the answer is awaited.
    QTest::mouseClick(Ui().CloseButton, Qt::LeftButton);
    Executable::Execute("App.NetworkSelectionForm.Actions.Hide");
    QTest::keyClick(Unit()->GetWidget(), Qt::Key_Escape);
    EXPECT_TRUE(IsOpen());
    // The scan button is off during progress, so its return marks the end of the wait.
    EXPECT_TRUE(Zorv::Testing::RunUntil([] { return Ui().ScanningButton->isEnabled(); }));
    EXPECT_EQ(Looks(), "Error:Can not retrieve<br>network list. Scanning,Cancel");
    EXPECT_TRUE(log_.ReadAll().contains("no answer to the scan"));
    // A late answer still applies.
    ListNetworks({{"25001", "MTS"}});
    EXPECT_EQ(Ui().NetworksList->count(), 1);
    // With no answer awaited any more, the same button that was refused above now closes the form.
    QTest::mouseClick(Ui().CloseButton, Qt::LeftButton);
    EXPECT_FALSE(IsOpen());
}

TEST_F(NetworkSelectionFormTest, ASuccessEndsTheModalRun)
{
    // Fetching the widget creates it. Without this line the list below would arrive before there
    // is a widget and be dropped.
    Ui();
    ListNetworks({{"25001", "MTS"}});
    // Queued before the modal run and carried out by its event loop. ShowModal does not come back
    // until the form closes, so steps written after it would come too late to answer it.
    QTimer::singleShot(0, [] {
        Ui().NetworksList->setCurrentRow(0);
        QTest::mouseClick(Ui().SelectButton, Qt::LeftButton);
        FireEvent("App.Events.NetworkSelectionSucceeded");
    });
    Executable::Execute("App.NetworkSelectionForm.Actions.ShowModal");
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(calls_, QStringList({"SelectNetwork(25001:uint)"}));
}

TEST_F(NetworkSelectionFormTest, HardwareOffHidesTheFormSoftwareOffDoesNot)
{
    Open();
    // A scan is under way, so an ordinary attempt to close would be refused; the change to 13 must
    // hide the form all the same, while 12 must not.
    QTest::mouseClick(Ui().ScanningButton, Qt::LeftButton);
    SetAppProperty("MainState", 12);
    EXPECT_TRUE(IsOpen());
    SetAppProperty("MainState", 13);
    EXPECT_FALSE(IsOpen());
    Open();
    // The interrupted scan is forgotten, and the form opens with its list and its buttons ready.
    EXPECT_EQ(Looks(), "List Scanning,Cancel");
}

TEST_F(NetworkSelectionFormTest, EventsBeforeTheWidgetChangeNothingAndALanguageSwitchRereadsThePanel)
{
    ListNetworks({{"25001", "MTS"}});
    FireEvent("App.Events.NetworkListRetrievalFailed");
    EXPECT_FALSE(Unit()->IsWidgetCreated());
    Open();
    // The list sent before the widget existed was not kept for later, and neither was the failure,
    // as the next line shows.
    EXPECT_EQ(Ui().NetworksList->count(), 0);
    EXPECT_EQ(Looks(), "List Scanning,Cancel");
    FireEvent("App.Events.NetworkListRetrievalFailed");
    // Switched while the error panel is showing, so the text on screen has to be translated and
    // not just the next one.
    SwitchLanguage(Zorv::Localization::LANGUAGE_Russian);
    EXPECT_NE(Ui().ErrorLabel->text(), "Can not retrieve<br>network list.");
    // An empty label would also differ from the English text, so this is checked too.
    EXPECT_FALSE(Ui().ErrorLabel->text().isEmpty());
}

} // namespace
