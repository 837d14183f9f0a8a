// The messages tab's table: its order, its unread count and what each cell shows.
#include "Basis/System/DateTime.h"
#include "Plugins/Messages/MessagesSkin/GuiUnits/DetailedMainWindow/Tabs/VltDetailedMessageTableModel.h"
#include "tests/Plugins/Messages/MessagesSkin/GuiUnits/DetailedMainWindow/Tabs/MessagesTableFixture.h"
#include "tests/support/TimeZone.h"

#include <QFont>
#include <QPixmap>
#include <QSignalSpy>
#include <limits>
#include <random>

using Zorv::GuiUnits::DetailedMainWindow::Tabs::VltDetailedMessageTableModel;
using Zorv::Localization::VltMessagesResourceManager;
using Zorv::System::DateTime;
using namespace Zorv::Network;
using namespace Zorv::Testing;

namespace {

// Indexes outside the rows, as a view holding a stale index asks for them.
class IndexedModel : public VltDetailedMessageTableModel
{
public:
    using QAbstractItemModel::createIndex;
};

// Holds a model with no view and listens to its unread count. Tests empty counts_ after their
// set-up, so that they compare just the announcements that follow.
class MessageTableModelTest : public MessagesTableFixture
{
protected:
    MessageTableModelTest()
    {
        // Connected before any message is added, so counts_ misses no announcement.
        model_.UnreadMessagesCountChanged.Add(
            Zorv::System::Delegate<void(int)>([this](int count) { counts_ << count; }));
    }

    // The message ids from top to bottom, read through the model's public interface as a view
    // would read them.
    QStringList Ids() const
    {
        QStringList ids;
        for (int row = 0; row < model_.rowCount(); ++row)
            ids << model_.getMessageByIndex(model_.index(row, 0))->GetMessageId();
        return ids;
    }

    QVariant Cell(int row, int column, int role = Qt::DisplayRole) const
    {
        return model_.data(model_.index(row, column), role);
    }

    // Counts over the whole log, so callers compare the value before and after a call.
    int WarnLines() const { return log_.ReadAll().count("WARN "); }

    IndexedModel model_;
    QList<int> counts_;
};

TEST_F(MessageTableModelTest, RowsKeepTheLatestOnTopAndTheLastAddedAboveEqualTimes)
{
    model_.addNetworkMessage(MakeMessage({"a", 10}));
    model_.addNetworkMessage(MakeMessage({"b", 30}));
    model_.addNetworkMessage(MakeMessage({"c", 20}));
    EXPECT_EQ(Ids(), QStringList({"b", "c", "a"}));
    // "d" ties with "c" at 20 and goes above it, as the later of the two, but stays below "b" at
    // 30.
    model_.addNetworkMessage(MakeMessage({"d", 20}));
    EXPECT_EQ(Ids(), QStringList({"b", "d", "c", "a"}));
    // The service's id is not looked up: a second copy is a second row.
    model_.addNetworkMessage(MakeMessage({"a", 10}));
    EXPECT_EQ(Ids(), QStringList({"b", "d", "c", "a", "a"}));
    // Two rows hold "a" and one call takes away one of them. An id that is not held, as below,
    // changes nothing and is no error.
    model_.removeNetworkMessage("a");
    EXPECT_EQ(Ids(), QStringList({"b", "d", "c", "a"}));
    model_.removeNetworkMessage("unknown");
    EXPECT_EQ(Ids(), QStringList({"b", "d", "c", "a"}));
}

TEST_F(MessageTableModelTest, AReplaceGivesTheRowsOfAddingOneByOne)
{
    QVector<QSharedPointer<Message>> messages;
    // Serves as the reference: it receives the same messages one at a time, while model_ gets them
    // in one list.
    VltDetailedMessageTableModel oneByOne;
    // "b" and "e" tie at 30, "c" and "d" at 20. Adding one by one puts the later of each pair on
    // top, whereas a plain stable sort of the list would leave "b" above "e".
    for (auto const& fields : std::vector<MessageFields>{
             {"a", 10}, {"b", 30, true}, {"c", 20}, {"d", 20, true}, {"e", 30}, {"f", 5, true}})
    {
        messages << MakeMessage(fields);
        oneByOne.addNetworkMessage(messages.last());
    }
    // An unread row with the latest time of all. It has to vanish from the rows and from the
    // count, which goes from 1 to 3 for "b", "d" and "f".
    model_.addNetworkMessage(MakeMessage({"old", 99, true}));
    counts_.clear();
    model_.updateNetworkMessages(messages);
    QStringList expected;
    for (int row = 0; row < oneByOne.rowCount(); ++row)
        expected << oneByOne.getMessageByIndex(oneByOne.index(row, 0))->GetMessageId();
    EXPECT_EQ(Ids(), expected);
    // The order is also written out, so an error that both ways of filling share does not go
    // unnoticed.
    EXPECT_EQ(Ids(), QStringList({"e", "b", "d", "c", "a", "f"}));
    // One announcement, of the final count.
    EXPECT_EQ(counts_, QList<int>({3}));
}

TEST_F(MessageTableModelTest, UpdatesKeepOrMoveTheRowAndNeverAdd)
{
    model_.updateNetworkMessages({MakeMessage({"a", 10, true}), MakeMessage({"b", 20}), MakeMessage({"c", 30})});
    // Attached after the table is filled, so it sees just the updates.
    QSignalSpy changed(&model_, &VltDetailedMessageTableModel::dataChanged);
    counts_.clear();

    // Read with an equal time stamp: in place, its four cells repainted, no longer bold.
    model_.updateNetworkMessage(MakeMessage({"a", 10, false, MESSAGE_KIND_IncomingSimpleSms, "read"}));
    EXPECT_EQ(Ids(), QStringList({"c", "b", "a"}));
    // One signal that spans columns 0 to 3 of the row. The font of every cell depends on the read
    // state, so a narrower range would leave some cells bold in a view.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), model_.index(2, 0));
    EXPECT_EQ(changed[0][1].toModelIndex(), model_.index(2, 3));
    EXPECT_EQ(Cell(2, 2), "read");
    // "a" was the one unread row, so reading it takes the count from 1 to 0.
    EXPECT_EQ(counts_, QList<int>({0}));
    for (int column = 0; column < 4; ++column)
        EXPECT_FALSE(Cell(2, column, Qt::FontRole).value<QFont>().bold());

    // A later time stamp moves it up.
    model_.updateNetworkMessage(MakeMessage({"a", 40}));
    // 40 is later than the 30 of "c", so "a" goes from the bottom to the top.
    EXPECT_EQ(Ids(), QStringList({"a", "c", "b"}));

    // An id not held adds nothing.
    model_.updateNetworkMessage(MakeMessage({"x", 50}));
    EXPECT_EQ(Ids(), QStringList({"a", "c", "b"}));
}

TEST_F(MessageTableModelTest, DeletedCustomMessagesAreNeverHeld)
{
    auto const custom = MakeMessage({"custom", 10, false, MESSAGE_KIND_IncomingCustom});
    // A separate message: custom itself stays undeleted and is added further down.
    auto const deleted = WithProperty(custom, "isDeleted", true);
    model_.addNetworkMessage(deleted);
    model_.updateNetworkMessages({deleted, MakeMessage({"b", 5})});
    // Adding skipped the deleted message, and so did the replace, which still took "b" from the
    // same list.
    EXPECT_EQ(Ids(), QStringList({"b"}));

    model_.addNetworkMessage(custom);
    EXPECT_EQ(Ids(), QStringList({"custom", "b"}));
    // Deleted with its time stamp unchanged: the row goes all the same.
    model_.updateNetworkMessage(deleted);
    // The deletion has to be looked at before the time stamps are compared. An equal time would
    // otherwise lead to an update in place, and the row would stay.
    EXPECT_EQ(Ids(), QStringList({"b"}));
    // Null can be asked about and is not deleted. The property alone is not enough either: a
    // simple SMS that carries it does not count, because its kind is not custom.
    EXPECT_FALSE(VltDetailedMessageTableModel::isDeletedIncomingCustomMessage(nullptr));
    EXPECT_FALSE(VltDetailedMessageTableModel::isDeletedIncomingCustomMessage(WithProperty(
        MakeMessage({"sms", 1}), "isDeleted", true)));
}

TEST_F(MessageTableModelTest, TheUnreadCountIsAnnouncedOnlyWhenItChanges)
{
    for (QString const& id : QStringList{"a", "b", "c"})
        model_.addNetworkMessage(MakeMessage({id, 10}));
    // Three read messages leave the count at 0, so nothing is announced.
    EXPECT_EQ(counts_, QList<int>());
    model_.addNetworkMessage(MakeMessage({"d", 11, true}));
    EXPECT_EQ(counts_, QList<int>({1}));
    model_.addNetworkMessage(MakeMessage({"e", 12, true}));
    counts_.clear();
    // An empty list clears the table. The count falls from 2 to 0 and is announced once.
    model_.updateNetworkMessages({});
    EXPECT_EQ(model_.rowCount(), 0);
    EXPECT_EQ(counts_, QList<int>({0}));
    // The table is already empty, so the count does not change and the list still holds a single
    // 0.
    model_.clearNetworkMessages();
    EXPECT_EQ(counts_, QList<int>({0}));
}

// The count and the order the model keeps as it goes stay those of its rows
// through a long run of additions, updates (moved or in place, read or not)
// and removals, duplicates among them.
TEST_F(MessageTableModelTest, TheKeptCountAndOrderFollowEveryChange)
{
    // The fixed seed and the remainders give the same run each time, so a step number from a
    // failure can be reproduced.
    std::mt19937 random(98);
    // Mirrors the ids the model should hold, with an id listed twice when two rows carry it.
    QStringList held;
    for (int step = 0; step < 600; ++step)
    {
        // With nothing held, adding is the one possible action, and the remainder by held.size()
        // below would divide by zero.
        int const action = held.isEmpty() ? 0 : static_cast<int>(random() % 3);
        QString const id = action == 0 ? QString("m%1").arg(random() % 400) : held.at(static_cast<int>(random() % held.size()));
        // Just 40 different times over 600 steps, so equal time stamps are frequent and the order
        // among ties is exercised.
        qint64 const time = static_cast<qint64>(random() % 40);
        bool const unread = random() % 2 == 0;
        if (action == 0)
        {
            model_.addNetworkMessage(MakeMessage({id, time, unread}));
            held << id;
        }
        else if (action == 1)
        {
            // Half the updates keep the time stamp, and so the row.
            qint64 const heldTime =
                model_.getMessageByIndex(model_.index(Ids().indexOf(id), 0))->GetTimeStamp().GetSeconds();
            // An even draw keeps the held time and so updates in place; an odd one takes the new
            // time, which usually moves the row.
            model_.updateNetworkMessage(MakeMessage({id, random() % 2 == 0 ? heldTime : time, unread}));
        }
        else
        {
            model_.removeNetworkMessage(id);
            // Takes out one entry and not all equal ones, as the model removes one row per call.
            held.removeOne(id);
        }
        int unreadRows = 0;
        // Starts at the largest value so that the first row passes whatever its time is.
        qint64 previous = std::numeric_limits<qint64>::max();
        for (int row = 0; row < model_.rowCount(); ++row)
        {
            VltDetailedMessageTableModel::MessagePointer const message = model_.getMessageByIndex(model_.index(row, 0));
            unreadRows += message->IsUnread() ? 1 : 0;
            // Times may repeat but not grow from one row to the next.
            ASSERT_LE(message->GetTimeStamp().GetSeconds(), previous) << "step " << step;
            previous = message->GetTimeStamp().GetSeconds();
        }
        // An update must neither add nor lose a row, so the sizes agree after every action.
        ASSERT_EQ(model_.rowCount(), held.size()) << "step " << step;
        // Changes alone are announced, so the last announcement is the current count, and none so
        // far means 0. It is compared with a fresh count over the rows.
        ASSERT_EQ(counts_.isEmpty() ? 0 : counts_.last(), unreadRows) << "step " << step;
    }
}

TEST_F(MessageTableModelTest, ANullMessageChangesNothingAndGivesOneWarning)
{
    // An unread row, so the table is not empty when the null messages arrive.
    model_.addNetworkMessage(MakeMessage({"a", 10, true}));
    counts_.clear();
    int const before = WarnLines();
    struct Case
    {
        char const* name;
        std::function<void()> call;
    };
    // The calls are wrapped so that the warnings of each can be counted separately. The last one
    // passes a list that holds one null message.
    for (Case const& call : {Case{"add", [this] { model_.addNetworkMessage(nullptr); }},
                             Case{"update", [this] { model_.updateNetworkMessage(nullptr); }},
                             Case{"replace", [this] { model_.updateNetworkMessages({nullptr}); }}})
    {
        int const warnings = WarnLines();
        call.call();
        EXPECT_EQ(WarnLines(), warnings + 1) << call.name;
    }
    EXPECT_EQ(WarnLines(), before + 3);
    // The replace with only a null message empties the table, as an empty list does.
    EXPECT_EQ(model_.rowCount(), 0);
}

TEST_F(MessageTableModelTest, TheTimeColumnShowsTodaysTimeAndOtherDaysDates)
{
    // Where one day ends depends on the time zone, so the zone is fixed along with the clock.
    TimeZone const zone("Europe/Moscow");
    // Static, so that the clock's lambda can read it without capturing anything.
    static qint64 now = 0;
    now = DateTime(true, 2026, 3, 14, 12, 0, 0).GetSeconds();
    struct Clock
    {
        // The time source is shared by the whole process. The destructor takes it back even when
        // the test ends early.
        Clock() { DateTime::SetNowSource([] { return now; }); }
        ~Clock() { DateTime::SetNowSource(nullptr); }
    } const clock;
    // Seen from noon, 00:05 lies 11 h 55 min back and 23:59 of the day before 12 h 1 min. Both are
    // less than 24 hours old, so it is the calendar day that decides between time and date.
    model_.addNetworkMessage(MakeMessage({"today", DateTime(true, 2026, 3, 14, 0, 5, 0).GetSeconds()}));
    model_.addNetworkMessage(MakeMessage({"yesterday", DateTime(true, 2026, 3, 13, 23, 59, 0).GetSeconds()}));
    EXPECT_EQ(Cell(0, 3), "00:05");
    EXPECT_EQ(Cell(1, 3), "13.03.2026");
}

TEST_F(MessageTableModelTest, TheTextShowsAsOneLineOfPlainText)
{
    // The times 30, 20 and 10 put the three messages into rows 0, 1 and 2 in the order they are
    // added.
    model_.addNetworkMessage(MakeMessage({"html", 30, false, MESSAGE_KIND_IncomingSimpleSms, "<b>x</b> y"}));
    model_.addNetworkMessage(MakeMessage({"lines", 20, false, MESSAGE_KIND_IncomingSimpleSms, "first\nsecond"}));
    model_.addNetworkMessage(MakeMessage({"plain", 10, false, MESSAGE_KIND_IncomingSimpleSms, "a < b"}));
    // Tags are dropped and their text is kept, a line break becomes a space, and a lone "<" that
    // opens no tag stays as it is.
    EXPECT_EQ(Cell(0, 2), "x y");
    EXPECT_EQ(Cell(1, 2), "first second");
    EXPECT_EQ(Cell(2, 2), "a < b");
    EXPECT_EQ(Cell(0, 1), "+79990001122");
    // The first column has no text; it shows its state through the icon and the tooltip.
    EXPECT_FALSE(Cell(0, 0).isValid());
}

TEST_F(MessageTableModelTest, EachKindDirectionAndStatusHasItsIconAndTooltip)
{
    VltDetailedMessageTableModel::MessagePointer const incoming = MakeMessage({"in", 1});
    VltMessagesResourceManager* pictures = VltMessagesResourceManager::GetInstance();
    struct Case
    {
        int kind;
        int status;
        QPixmap const* icon;
        QVariant tooltip;
    };
    // A null pixmap, marking the cases where no icon is expected.
    QPixmap const none;
    // Status 0 of an outgoing SMS gives an empty but valid tooltip, whereas a chat gives no value
    // at all, whatever its status. The table keeps the two apart as QString("") and QVariant().
    Case const cases[] = {
        {MESSAGE_KIND_ChatUssd, 3, &none, QVariant()},
        {MESSAGE_KIND_IncomingSimpleSms, 2, &pictures->MessageTab_IncomingMessagePixmap(), "Received"},
        {MESSAGE_KIND_IncomingIncompleteSms, 0, &pictures->MessageTab_IncomingMessagePixmap(), "Incomplete"},
        {MESSAGE_KIND_OutgoingSms, 0, &none, QString("")},
        {MESSAGE_KIND_OutgoingSms, 1, &pictures->MessageTab_SendingMessagePixmap(), "Sending"},
        {MESSAGE_KIND_OutgoingSms, 2, &pictures->MessageTab_SendingFailedMessagePixmap(), "Sending Failed"},
        {MESSAGE_KIND_OutgoingSms, 3, &pictures->MessageTab_SendingSucceededMessagePixmap(), "Sent"},
        {MESSAGE_KIND_OutgoingSms, 4, &pictures->MessageTab_DeliveredMessagePixmap(), "Delivered"},
        // A status the service should not send: reported, no value, nothing thrown.
        {MESSAGE_KIND_OutgoingSms, 7, &none, QVariant()},
    };
    for (Case const& c : cases)
    {
        model_.clearNetworkMessages();
        model_.addNetworkMessage(WithProperty(MakeMessage({"m", 1, false, c.kind}), "sendingStatus", c.status));
        QString const name = QString("kind %1 status %2").arg(c.kind).arg(c.status);
        QVariant const icon = Cell(0, 0, Qt::DecorationRole);
        // Copies of one pixmap share their cache key, so equal keys show that the cell holds the
        // very picture of the resource manager.
        if (c.icon->isNull())
            EXPECT_FALSE(icon.isValid()) << name.toStdString();
        else
            EXPECT_EQ(icon.value<QPixmap>().cacheKey(), c.icon->cacheKey()) << name.toStdString();
        QVariant const tooltip = Cell(0, 0, Qt::ToolTipRole);
        // Validity is compared separately, because an invalid value and an empty string both read
        // as "" through toString().
        EXPECT_EQ(tooltip.isValid(), c.tooltip.isValid()) << name.toStdString();
        EXPECT_EQ(tooltip.toString(), c.tooltip.toString()) << name.toStdString();
        EXPECT_FALSE(Cell(0, 1, Qt::DecorationRole).isValid());
    }
    // Status 7 is reported twice, once when the icon is asked for and once for the tooltip.
    EXPECT_EQ(asserts_.GetReports().filter("Unexpected switch value: 7").size(), 2);
}

TEST_F(MessageTableModelTest, CellsOutsideTheTableGiveNoValue)
{
    model_.addNetworkMessage(MakeMessage({"a", 10, true}));
    EXPECT_TRUE(model_.getMessageByIndex(model_.index(-1, 0)).isNull());
    // createIndex checks no range, so row 1 of a table with one row gets as far as the model's own
    // check.
    EXPECT_TRUE(model_.getMessageByIndex(model_.createIndex(1, 0)).isNull());
    // The column does not matter here: any cell of a row leads to its message.
    EXPECT_FALSE(model_.getMessageByIndex(model_.index(0, 3)).isNull());
    EXPECT_FALSE(model_.data(model_.createIndex(1, 1), Qt::DisplayRole).isValid());
    // A column beyond the four, asked for its alignment: reported, no value.
    EXPECT_FALSE(model_.data(model_.createIndex(0, 5), Qt::TextAlignmentRole).isValid());
    // Row 0 exists, so the request gets as far as the choice by column, which has no case for 5.
    EXPECT_EQ(asserts_.GetReports().filter("Unexpected switch value: 5").size(), 1);
    EXPECT_EQ(Cell(0, 0, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    EXPECT_EQ(Cell(0, 2, Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
    EXPECT_FALSE(Cell(0, 1, Qt::EditRole).isValid());
    QFont const font = Cell(0, 1, Qt::FontRole).value<QFont>();
    EXPECT_EQ(font.family(), "Arial");
    // Bold because the message is unread.
    EXPECT_TRUE(font.bold());
}

TEST_F(MessageTableModelTest, TheHeaderNamesTheColumnsInTheCurrentLanguageEitherWay)
{
    QStringList titles;
    for (int section = 0; section < 4; ++section)
    {
        titles << model_.headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
        // The orientation is ignored: a vertical header gets the same titles as a horizontal one.
        EXPECT_EQ(model_.headerData(section, Qt::Vertical, Qt::DisplayRole), titles.last());
    }
    EXPECT_EQ(titles, QStringList({"In/Out", "Address", "Content", "Time"}));
    // Section 4 is the first one past the four columns.
    EXPECT_FALSE(model_.headerData(4, Qt::Horizontal, Qt::DisplayRole).isValid());
    EXPECT_EQ(model_.headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().family(), "MetaNormalLFC");
    SwitchLanguages(Zorv::Localization::LANGUAGE_Russian);
    // The same model object answers in the new language, so titles are looked up at each request
    // and not stored when the model is made.
    EXPECT_NE(model_.headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), "Time");
}

} // namespace
