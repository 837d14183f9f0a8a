// The messages tab as the messages core drives it: by tree paths only.
#include "Plugins/Messages/MessagesSkin/GUI/DetailedMainWindow/Tabs/VltDetailedMessageTab.h"
#include "Plugins/Messages/MessagesSkin/GuiUnits/DetailedMainWindow/Tabs/VltDetailedMessageTabUnit.h"
#include "Widgetry/GUI/Button.h"
#include "Widgetry/GUI/Label.h"
#include "Widgetry/GuiUnits/GuiActionUnit.h"
#include "Widgetry/GuiUnits/GuiLocalizationUnit.h"
#include "tests/Plugins/Messages/MessagesSkin/GuiUnits/DetailedMainWindow/Tabs/MessagesTableFixture.h"
#include "tests/support/ButtonTextPadding.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <cstdlib>

using Zorv::GUI::DetailedMainWindow::Tabs::VltDetailedMessageTab;
using Zorv::GuiUnits::Executable;
using Zorv::GuiUnits::GuiActionUnit;
using Zorv::GuiUnits::GuiLocalizationUnit;
using Zorv::GuiUnits::DetailedMainWindow::Tabs::VltDetailedMessageTabUnit;
using namespace Zorv::Localization;
using namespace Zorv::Testing;

namespace {

// Root of the paths used below. Its last part must match the name given to the unit in the
// fixture's constructor, or the actions would not reach the unit.
QString const Tab = "App.DetailedForm.Tabs.MessagesTab";

class MessagesTabTest : public MessagesTableFixture
{
protected:
    // Prepares the tree with recorders and the tab's unit but makes no widget, so a test can still
    // watch the widget being created.
    explicit MessagesTabTest(LANGUAGE language = LANGUAGE_English) : MessagesTableFixture(language)
    {
        // The recorders go in before the tab's unit, so even the Created event, raised once on
        // first use, is noted.
        for (QString const& event :
             {Tab + ".Events.Created", Tab + ".Events.OpenMessageRaised", Tab + ".Events.RemoveMessageRaised",
              Tab + ".Events.UnreadMessagesCountChanged", Tab + ".Controls.NewSmsButton.Events.Clicked",
              Tab + ".Controls.NewUssdButton.Events.Clicked", QString("App.UssdForm.Events.SendRaised")})
            Subscribe(event);
        Node("App.DetailedForm.Tabs").AddChildUnit(new VltDetailedMessageTabUnit("MessagesTab"));
    }

    // Notes "<event>(<argument>)"; a message shows as its id.
    void Subscribe(QString const& event)
    {
        // Keeps the last three parts of the path and drops the middle one:
        // "App.DetailedForm.Tabs.MessagesTab.Events.Created" gives "MessagesTab.Events.Created"
        // and then "MessagesTab.Created", while a control's event gives "NewSmsButton.Clicked".
        QString const name = event.section('.', -3).replace(".Events.", ".");
        Zorv::System::Delegate<void(QVariant const&)> const record([this, name](QVariant const& argument) {
            // A message map and a widget pointer have no useful text of their own, so they are
            // told apart before the plain conversion. An event without an argument ends up with
            // empty brackets, as in "NewUssdButton.Clicked()".
            QString const text = argument.type() == QVariant::Map ? argument.toMap().value("messageId").toString()
                                 : argument.canConvert<QWidget*>() ? QString("widget")
                                                                   : argument.toString();
            events_ << name + "(" + text + ")";
        });
        Node(event).AddChildUnit(new GuiActionUnit("Recorder", record));
    }

    static VltDetailedMessageTabUnit* Unit() { return Node(Tab).GetUnit<VltDetailedMessageTabUnit>(); }
    // Asking for the widget creates it if it is not there yet. Gui and Model go through here too,
    // so a check that no widget exists must come before the first use of any of them.
    static VltDetailedMessageTab* Widget() { return Unit()->GetWidget<VltDetailedMessageTab>(); }
    static Ui_DetailedMessageTabClass& Gui() { return Widget()->Gui; }
    static QAbstractItemModel* Model() { return Gui().MessagesTable->model(); }

    // Goes through the tree action, as the core does, and therefore also works while the tab has
    // no widget.
    static void Add(MessageFields const& fields)
    {
        Executable::Execute(Tab + ".Actions.AddNetworkMessage", QVariant(MessageMap(fields)));
    }

    static QStringList ComboTexts()
    {
        QStringList texts;
        for (int i = 0; i < Gui().UssdComboBox->count(); ++i)
            texts << Gui().UssdComboBox->itemText(i);
        return texts;
    }

    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // signal is sent by hand after the index is set.
    static void Pick(int index)
    {
        Gui().UssdComboBox->setCurrentIndex(index);
        emit Gui().UssdComboBox->activated(index);
    }

    // Four entries, one for each case the list must cope with: complete, described in Russian
    // only, described but without a command, and not a map at all.
    static void SetUssdCommands()
    {
        QVariantList const commands = {
            QVariantMap{{"command", "*100#"}, {"description", QVariantMap{{"en_us", "Balance"}, {"ru_ru", "Баланс"}}}},
            QVariantMap{{"command", "*111#"}, {"description", QVariantMap{{"ru_ru", "Только русский"}}}},
            QVariantMap{{"description", QVariantMap{{"en_us", "No command"}, {"ru_ru", "Без команды"}}}},
            QVariant("not a map")};
        SetAppProperty("UssdCommands", QVariant(commands));
    }

    // Centre of the row's cell in column 1, in the coordinates of the table's viewport, which is
    // what RightClick and the QTest mouse calls on the viewport expect.
    static QPoint RowPoint(int row)
    {
        return Gui().MessagesTable->visualRect(Model()->index(row, 1)).center();
    }

    static QMenu* Menu() { return Widget()->findChild<QMenu*>(); }

    // actions() also returns hidden entries, so comparing the whole list shows that an unwanted
    // entry is absent and not merely invisible.
    static QStringList MenuTexts()
    {
        QStringList texts;
        for (QAction* action : Menu()->actions())
            texts << action->text();
        return texts;
    }

    // Through the tab's window, which turns the click into the context-menu request.
    static void RightClick(QPoint const& point)
    {
        QWidget* viewport = Gui().MessagesTable->viewport();
        // The window handle takes window coordinates, hence the mapping from the viewport to the
        // widget, which is the top-level window here. The handle is null until the native window
        // exists, so the widget must be shown first.
        QTest::mouseClick(Widget()->windowHandle(), Qt::RightButton, {}, viewport->mapTo(Widget(), point));
    }

    // Notes in order of arrival, creation included. Tests that compare exact lists first clear it,
    // take entries off the end or skip the first one.
    QStringList events_;
};

// Starts in Russian, so the first texts and widths are the Russian ones and a switch leads to
// English.
class RussianMessagesTabTest : public MessagesTabTest
{
protected:
    RussianMessagesTabTest() : MessagesTabTest(LANGUAGE_Russian) {}
};

TEST_F(MessagesTabTest, AMessageBeforeTheTabWasShownCreatesItFirst)
{
    EXPECT_FALSE(Unit()->IsWidgetCreated());
    Add({"a", 10, true});
    ASSERT_TRUE(Unit()->IsWidgetCreated());
    // The order matters: the widget is announced before the count that the new message causes.
    EXPECT_EQ(events_, QStringList({"MessagesTab.Created(widget)", "MessagesTab.UnreadMessagesCountChanged(1)"}));
    EXPECT_EQ(Model()->rowCount(), 1);
    EXPECT_EQ(Model()->index(0, 1).data().toString(), "+79990001122");
    // The column widths of the tab.
    QHeaderView const* header = Gui().MessagesTable->horizontalHeader();
    EXPECT_GE(header->sectionSize(0), 60);
    EXPECT_GE(header->sectionSize(3), 80);
    // Column 2 takes the width left by the others. The selection test further down relies on this
    // to find a spot without text.
    EXPECT_EQ(header->sectionResizeMode(2), QHeaderView::Stretch);
}

TEST_F(MessagesTabTest, ActionsReplaceUpdateAndRemoveTheRows)
{
    Executable::Execute(Tab + ".Actions.UpdateNetworkMessages",
                        QVariant(QVariantList{MessageMap({"a", 10, true}), MessageMap({"b", 20, true})}));
    EXPECT_EQ(Model()->rowCount(), 2);
    // The id picks the row. Message b is now read, so the unread count falls from 2 to 1 while the
    // row stays.
    Executable::Execute(Tab + ".Actions.UpdateNetworkMessage", QVariant(MessageMap({"b", 20, false})));
    // Removal takes the bare id, not a message map.
    Executable::Execute(Tab + ".Actions.RemoveNetworkMessage", QString("a"));
    EXPECT_EQ(Model()->rowCount(), 1);
    Executable::Execute(Tab + ".Actions.ClearNetworkMessages");
    EXPECT_EQ(Model()->rowCount(), 0);
    // Four actions but three notes: the replace gives 2, the update 1, the removal of unread a 0.
    // Clearing the remaining read message leaves the count at 0, so nothing is raised.
    EXPECT_EQ(events_.filter("Unread"),
              QStringList({"MessagesTab.UnreadMessagesCountChanged(2)", "MessagesTab.UnreadMessagesCountChanged(1)",
                           "MessagesTab.UnreadMessagesCountChanged(0)"}));
    // Scripts may run an action with no argument: a replace with nothing, a
    // null message that changes nothing.
    Add({"c", 30});
    Executable::Execute(Tab + ".Actions.AddNetworkMessage");
    Executable::Execute(Tab + ".Actions.UpdateNetworkMessage");
    EXPECT_EQ(Model()->rowCount(), 1);
    // One log line for the add and one for the update, both called without an argument.
    EXPECT_EQ(log_.ReadAll().count("without a message is ignored"), 2);
    // Without an argument the replace acts like an empty list, so row c goes too.
    Executable::Execute(Tab + ".Actions.UpdateNetworkMessages");
    EXPECT_EQ(Model()->rowCount(), 0);
}

TEST_F(MessagesTabTest, TheButtonsAndTheListFollowTheStatesInWhichTheSimCanBeUsed)
{
    // Before the widget: nothing to change, and the widget starts from the current values.
    SetAppProperty("AppState", 3);
    SetAppProperty("MainState", 13);
    EXPECT_FALSE(Unit()->IsWidgetCreated());
    // This first use of Gui creates the widget, which must already reflect 3/13 although both
    // properties were set earlier.
    EXPECT_FALSE(Gui().NewSmsButton->isEnabled());
    struct Case
    {
        int appState;
        int mainState;
        bool enabled;
    };
    // With AppState 3, the MainState values 0, 13 to 17 and 19 disable the controls, while 12, 18,
    // 25 and -1 leave them enabled. The last case shows that MainState 12 is not enough when
    // AppState is 1.
    for (Case const c : {Case{3, 12, true}, Case{3, 18, true}, Case{3, 13, false}, Case{3, 19, false},
                         Case{3, 0, false}, Case{3, 14, false}, Case{3, 15, false}, Case{3, 16, false},
                         Case{3, 17, false}, Case{3, 25, true}, Case{3, -1, true}, Case{1, 12, false}})
    {
        SetAppProperty("AppState", c.appState);
        SetAppProperty("MainState", c.mainState);
        std::string const name = std::to_string(c.appState) + "/" + std::to_string(c.mainState);
        EXPECT_EQ(Gui().NewSmsButton->isEnabled(), c.enabled) << name;
        EXPECT_EQ(Gui().NewUssdButton->isEnabled(), c.enabled) << name;
        EXPECT_EQ(Gui().UssdComboBox->isEnabled(), c.enabled) << name;
        // The table stays enabled in all these states, so existing messages can still be read.
        EXPECT_TRUE(Gui().MessagesTable->isEnabled()) << name;
    }
    // Hidden for good, yet labelled.
    Widget()->show();
    // A child of a window that is not shown counts as invisible anyway, so this check means
    // something only after the show above.
    EXPECT_FALSE(Gui().NewUssdButton->isVisible());
    EXPECT_EQ(Gui().NewUssdButton->text(), "New USSD");
}

TEST_F(MessagesTabTest, TheUssdListSendsItsCommandsAndOtherwiseOpensTheForm)
{
    // Without configured commands the list holds just the entry that opens the form.
    EXPECT_EQ(ComboTexts(), QStringList({"New USSD"}));
    Pick(0);
    EXPECT_EQ(events_.takeLast(), "NewUssdButton.Clicked()");

    SetUssdCommands();
    // Each configured entry keeps its row, even with nothing to show: the one without an English
    // description and the one that is not a map are blank. The form's entry follows at index 4.
    EXPECT_EQ(ComboTexts(), QStringList({"Balance", "", "No command", "", "New USSD"}));
    EXPECT_EQ(Gui().UssdComboBox->currentIndex(), 4);
    // Both of these send a command. The second does so although its English label is blank, since
    // the label and the command are independent.
    Pick(0);
    Pick(1);
    // After a pick the list returns to its last entry, so it goes on showing "New USSD" and not
    // the command just sent.
    EXPECT_EQ(Gui().UssdComboBox->currentIndex(), 4);
    // Entries 2 and 3 have no command and open the form instead. Entry 4 is picked twice to show
    // that choosing the current entry again still counts.
    Pick(2);
    Pick(3);
    Pick(4);
    Pick(4);
    // The first note, skipped here, is the Created event from the first use of the widget. The
    // earlier click has already been taken off the end.
    EXPECT_EQ(events_.mid(1), QStringList({"UssdForm.SendRaised(*100#)", "UssdForm.SendRaised(*111#)",
                                           "NewUssdButton.Clicked()", "NewUssdButton.Clicked()",
                                           "NewUssdButton.Clicked()", "NewUssdButton.Clicked()"}));
}

TEST_F(MessagesTabTest, TheTabSpeaksEnglishThenRussian)
{
    SetUssdCommands();
    EXPECT_EQ(Gui().TitleLabel->text(), "My messages");
    EXPECT_EQ(Gui().NewSmsButton->text(), "New SMS");
    // The tab's caption lives in a localization unit of the tree, not in the widget, so it is
    // checked separately.
    EXPECT_EQ(Node(Tab + ".TabName").GetUnit<GuiLocalizationUnit>()->GetText(), "Messages");
    Add({"a", 10});
    Widget()->resize(1000, 481);
    ExpectReadablePicture(Widget(), "MessagesTabEnglish");

    SwitchLanguages(LANGUAGE_Russian);
    EXPECT_EQ(Gui().TitleLabel->text(), "Мои сообщения");
    // The switch rebuilds the labels from the same commands: the entry described in Russian only
    // now has a text, and the one that is not a map stays blank.
    EXPECT_EQ(ComboTexts(), QStringList({"Баланс", "Только русский", "Без команды", "", "Создать USSD"}));
    EXPECT_EQ(Gui().UssdComboBox->currentIndex(), 4);
    EXPECT_NE(Gui().NewSmsButton->text(), "New SMS");
    EXPECT_EQ(Model()->headerData(3, Qt::Horizontal).toString(), "Время/Дата");
    EXPECT_NE(Node(Tab + ".TabName").GetUnit<GuiLocalizationUnit>()->GetText(), "Messages");
    ExpectReadablePicture(Widget(), "MessagesTabRussian");
}

// Drawn: a time of today and an older date end at one right edge.
TEST_F(MessagesTabTest, TimesAndDatesEndAtOneEdge)
{
    Add({"today", QDateTime::currentSecsSinceEpoch()});
    // 1000000000 seconds is 9 September 2001 in UTC, far enough from New Year that the year is
    // 2001 in any time zone.
    Add({"older", 1000000000});
    Widget()->resize(1000, 481);
    QTableView* table = Gui().MessagesTable;
    // The viewport is grabbed, not the table, so that the cell rectangles from visualRect can be
    // used as picture coordinates directly.
    QImage const picture = table->viewport()->grab().toImage();
    // Finds where the text ends by scanning the cell's pixel columns from the right and returning
    // the first that holds a pixel darker than middle grey. Returns -1 if the cell has none.
    auto textEnd = [&](int row) {
        QRect const cell = table->visualRect(Model()->index(row, 3));
        for (int x = cell.right(); x >= cell.left(); --x)
        {
            for (int y = cell.top(); y <= cell.bottom(); ++y)
            {
                if (qGray(picture.pixel(x, y)) < 128)
                    return x;
            }
        }
        return -1;
    };
    // Makes sure that row 1 is the older message, so that the two measurements below really
    // compare a time with a date.
    ASSERT_TRUE(Model()->index(1, 3).data().toString().endsWith(".2001"));
    int const time = textEnd(0);
    int const date = textEnd(1);
    // Two empty cells would both give -1 and pass the comparison with a difference of 0, so each
    // result is checked first.
    ASSERT_GE(time, 0);
    ASSERT_GE(date, 0);
    // A glyph's own side bearing differs by a pixel.
    EXPECT_LE(std::abs(time - date), 1) << time << " " << date;
}

// Drawn: a selected row in the skin's green tint with the table's dark text.
TEST_F(MessagesTabTest, ASelectedRowTakesTheSkinsColours)
{
    Add({"a", 10});
    Add({"b", 20});
    Widget()->resize(1000, 481);
    Widget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Widget()));
    QTableView* table = Gui().MessagesTable;
    // Not selectRow: it follows the keyboard modifiers an earlier test may leave pressed.
    table->selectionModel()->select(Model()->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QImage const picture = table->viewport()->grab().toImage();
    for (int row : {0, 1})
    {
        // The stretched text column's far end holds no text.
        QRect const cell = table->visualRect(Model()->index(row, 2));
        // Two pixels in from the right edge keeps the sample off the cell's border.
        QColor const face = picture.pixelColor(cell.right() - 2, cell.center().y());
        // Row 1 is the counter-check: if it had the same colour, the tint would come from the
        // table's background and not from the selection.
        if (row == 0)
            EXPECT_EQ(face, QColor(190, 214, 174)) << face.name().toStdString();
        else
            EXPECT_NE(face, QColor(190, 214, 174));
    }
    EXPECT_EQ(table->palette().color(QPalette::Active, QPalette::HighlightedText), QColor(32, 32, 32));
}

TEST_F(MessagesTabTest, TheContextMenuOpensOneRowAndRemovesEverySelectedOne)
{
    // All four share one time, and the one added last stands on top, so rows 0 to 3 hold d, c, b
    // and a. The expected ids below follow from this.
    for (QString const& id : QStringList{"a", "b", "c", "d"})
        Add({id, 10});
    Widget()->resize(1000, 481);
    Widget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Widget()));
    // Drops the creation note so that the counts below cover just what the menu raises.
    events_.clear();

    // Two pixels above the viewport's bottom lies below the four rows at this window height, so
    // the click hits no message.
    RightClick(QPoint(50, Gui().MessagesTable->viewport()->height() - 2));
    EXPECT_FALSE(Menu()->isVisible());

    Gui().MessagesTable->selectRow(1);
    RightClick(RowPoint(1));
    ASSERT_TRUE(Menu()->isVisible());
    EXPECT_EQ(MenuTexts(), QStringList({"Open Message", "Remove Message"}));
    // Triggers the action directly, which does not close the menu. It is hidden by hand because an
    // open popup would catch the next mouse click.
    Menu()->actions().at(0)->trigger();
    Menu()->hide();
    EXPECT_EQ(events_.takeLast(), "MessagesTab.OpenMessageRaised(c)");

    // Rows 0 to 2 over all four columns. The right click then lands on row 1, inside the
    // selection, and must leave the selection as it is.
    Gui().MessagesTable->selectionModel()->select(
        QItemSelection(Model()->index(0, 0), Model()->index(2, 3)),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    RightClick(RowPoint(1));
    ASSERT_TRUE(Menu()->isVisible());
    // With several rows selected there is nothing single to open, so just the removal is offered,
    // in the plural.
    EXPECT_EQ(MenuTexts(), QStringList({"Remove Messages"}));
    Menu()->actions().at(0)->trigger();
    Menu()->hide();
    // One event for each selected message. The earlier OpenMessageRaised note was taken off the
    // list, so the total is 3 as well.
    EXPECT_EQ(events_.size(), 3);
    EXPECT_EQ(events_.filter("RemoveMessageRaised").size(), 3);
    // The tab removes nothing itself.
    EXPECT_EQ(Model()->rowCount(), 4);

    // A double click opens the clicked row, whatever is selected.
    events_.clear();
    // A view takes a double click only on the row it was pressed on, as a real second click is.
    QTest::mousePress(Gui().MessagesTable->viewport(), Qt::LeftButton, {}, RowPoint(3));
    QTest::mouseDClick(Gui().MessagesTable->viewport(), Qt::LeftButton, {}, RowPoint(3));
    EXPECT_EQ(events_, QStringList({"MessagesTab.OpenMessageRaised(a)"}));
}

// The longer Russian text widens the button, and the USSD list moves along.
TEST_F(RussianMessagesTabTest, TheNewSmsButtonKeepsItsPaddingAndTheListItsGap)
{
    Widget()->resize(1000, 481);
    QWidget* button = Gui().NewSmsButton;
    EXPECT_GE(ButtonTextPadding(button), 14) << button->width();
    // QRect::right() is x + width - 1, so adding 13 means 12 free pixels between the button and
    // the list.
    EXPECT_EQ(Gui().UssdComboBox->x(), button->geometry().right() + 13);

    SwitchLanguages(LANGUAGE_English);
    EXPECT_GE(ButtonTextPadding(button), 14);
    EXPECT_EQ(button->width(), 127);
    // The same gap in English: a button at x 28 with width 127 ends before 155, and 12 more pixels
    // give 167.
    EXPECT_EQ(Gui().UssdComboBox->x(), 167);
}

// The list takes the width its text needs, and its field's rim follows to its right edge.
TEST_F(RussianMessagesTabTest, TheUssdListDrawsItsRimAtItsRightEdgeInBothLanguages)
{
    Widget()->resize(1000, 481);
    for (LANGUAGE language : {LANGUAGE_Russian, LANGUAGE_English})
    {
        SwitchLanguages(language);
        QComboBox* list = Gui().UssdComboBox;
        QImage const picture = list->grab().toImage();
        SCOPED_TRACE(testing::Message() << "language " << language << ", width " << list->width());
        // The middle of the left edge serves as the reference for the rim's colour. If the field
        // kept its old width after a switch, the right edge would show something else.
        QColor const left = picture.pixelColor(0, picture.height() / 2);
        QColor const right = picture.pixelColor(picture.width() - 1, picture.height() / 2);
        EXPECT_EQ(right.name(), left.name());
    }
}

TEST_F(RussianMessagesTabTest, TheUnreadCountGoesUpAndBackToNothing)
{
    Add({"a", 10, true});
    Add({"b", 20, true});
    // An empty list replaces both messages, so the count falls from 2 to 0 in one step with a
    // single event.
    Executable::Execute(Tab + ".Actions.UpdateNetworkMessages", QVariant(QVariantList()));
    EXPECT_EQ(events_.filter("Unread"),
              QStringList({"MessagesTab.UnreadMessagesCountChanged(1)", "MessagesTab.UnreadMessagesCountChanged(2)",
                           "MessagesTab.UnreadMessagesCountChanged(0)"}));
    // The title carries no trace of the unread count.
    EXPECT_EQ(Gui().TitleLabel->text(), "Мои сообщения");
}

} // namespace
