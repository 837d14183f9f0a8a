/*
 * Keeps the messages as table rows, latest first, and turns them into text, pictures, tooltips,
 * fonts and alignment for the view. messages_ and keys_ run in parallel, so a row number means the
 * same message in both, and they must change together. The keys hold the time stamp, id and unread
 * flag as last read, so searching, sorting and counting do not depend on a shared message that has
 * changed since. Changes to the rows end in setUnreadMessagesCount, which tells the listeners when
 * the number differs.
 */
#include "Plugins/Messages/MessagesSkin/GuiUnits/DetailedMainWindow/Tabs/VltDetailedMessageTableModel.h"

#include "Basis/Network/Messages/IncomingCustomMessage.h"
#include "Basis/System/Assert.h"
#include "Basis/System/DateTime.h"
#include "Basis/System/Logger.h"
#include "Plugins/Messages/MessagesSkin/Localization/VltMessagesLocalizationManager.h"
#include "Plugins/Messages/MessagesSkin/Localization/VltMessagesResourceManager.h"
#include "Plugins/Messages/MessagesSkin/Network/GuiUnits/MessagesFormDressing.h"

#include <QFont>
#include <QTextDocument>
#include <algorithm>
#include <vector>

namespace Zorv {
namespace GuiUnits {
namespace DetailedMainWindow {
namespace Tabs {

using Localization::LocalizationProperty;
using Localization::VltMessagesLocalizationManager;
using Localization::VltMessagesResourceManager;
using Network::Message;
using Network::GuiUnits::MessagesFormDressing::Text;

namespace {

// A new column needs a title below, its cases in data and alignment, and an entry in the tab
// unit's column table.
int const ColumnCount = 4;
Qt::Alignment const CentredCell = Qt::AlignHCenter | Qt::AlignVCenter;
Qt::Alignment const LeftCell = Qt::AlignLeft | Qt::AlignVCenter;
// Times and the longer dates end at one edge.
Qt::Alignment const RightCell = Qt::AlignRight | Qt::AlignVCenter;

// Pointers to members and not texts, so a title is read in the language current when the header
// asks for it.
LocalizationProperty VltMessagesLocalizationManager::* const ColumnTitles[ColumnCount] = {
    &VltMessagesLocalizationManager::DetailedMessageTab_MessageDirectionText,
    &VltMessagesLocalizationManager::DetailedMessageTab_MessageAddressText,
    &VltMessagesLocalizationManager::DetailedMessageTab_MessageContentText,
    &VltMessagesLocalizationManager::DetailedMessageTab_MessageTimestampText};

// A sending status outside the enumeration comes from the service: reported,
// and the cell shows nothing, since a throw out of a paint event would end the agent.
void ReportUnexpected(long long value)
{
    ALARM_TEXT(QString("Unexpected switch value: %1").arg(value));
}

bool IsChatUssd(Message const& message)
{
    return message.GetKind() == Network::MESSAGE_KIND_ChatUssd;
}

bool IsIncoming(Message const& message)
{
    return message.GetDirection() == Network::MESSAGE_DIRECTION_Incoming;
}

// True means that the caller must skip the message; the warning names the operation.
bool RefuseNull(Message const* message, char const* operation)
{
    if (message != nullptr)
        return false;
    LOG_WARN("Messages tab: " << operation << " without a message is ignored");
    return true;
}

} // namespace

VltDetailedMessageTableModel::VltDetailedMessageTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// An invalid index has row -1 and gives a null pointer, so callers can test the message alone.
VltDetailedMessageTableModel::MessagePointer VltDetailedMessageTableModel::getMessageByIndex(
    QModelIndex const& index) const
{
    int const row = index.row();
    return row >= 0 && row < messages_.size() ? messages_[row] : MessagePointer();
}

void VltDetailedMessageTableModel::updateNetworkMessages(QVector<MessagePointer> const& messages)
{
    // One reset instead of one insertion per message: a full store at agent
    // start would otherwise cost a quadratic walk. The rows are those the
    // insertions one by one would give: among equal time stamps the one given
    // last is on top. Each time stamp is read from its property map once.
    struct Row
    {
        RowKey key;
        MessagePointer message;
    };
    std::vector<Row> rows;
    rows.reserve(messages.size());
    // Walked backwards, so that among equal stamps the one given last comes first, and the stable
    // sort keeps it there. Given A at 30, B at 20 and C at 20, the rows are collected as C, B, A
    // and sorted to A, C, B.
    for (auto it = messages.crbegin(); it != messages.crend(); ++it)
    {
        if (RefuseNull(it->data(), "UpdateNetworkMessages") || isDeletedIncomingCustomMessage(*it))
            continue;
        rows.push_back({keyOf(**it), *it});
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](Row const& a, Row const& b) { return a.key.timeStamp > b.key.timeStamp; });
    QVector<MessagePointer> ordered;
    QVector<RowKey> keys;
    ordered.reserve(static_cast<int>(rows.size()));
    keys.reserve(static_cast<int>(rows.size()));
    int unread = 0;
    for (Row const& row : rows)
    {
        ordered.append(row.message);
        keys.append(row.key);
        unread += row.key.unread ? 1 : 0;
    }
    // The new rows are complete before the reset starts, so a view sees either the old or the new
    // ones. A reset also drops the view's selection. The count follows last, when a listener can
    // already read the rows.
    beginResetModel();
    messages_ = ordered;
    keys_ = keys;
    endResetModel();
    setUnreadMessagesCount(unread);
}

// Takes the snapshot kept in keys_; later changes to the message do not reach it by themselves.
VltDetailedMessageTableModel::RowKey VltDetailedMessageTableModel::keyOf(Message const& message)
{
    return {message.GetTimeStamp().GetSeconds(), message.GetMessageId(), message.IsUnread()};
}

// Does not look for a row with the same id; replacing a held message is the work of
// updateNetworkMessage.
void VltDetailedMessageTableModel::addNetworkMessage(MessagePointer message)
{
    if (RefuseNull(message.data(), "AddNetworkMessage") || isDeletedIncomingCustomMessage(message))
        return;
    insertSorted(message);
}

// Above the first held message that is not later: the rows are latest first.
void VltDetailedMessageTableModel::insertSorted(MessagePointer const& message)
{
    qint64 const timeStamp = message->GetTimeStamp().GetSeconds();
    // A binary search, which relies on the keys being in descending order of time. With 30, 20, 10
    // held and a new 20, the first key not greater is at index 1, so the new row goes above its
    // equal, as in the full update. A message older than the rest goes to the end.
    auto const place = std::partition_point(keys_.cbegin(), keys_.cend(),
                                            [timeStamp](RowKey const& held) { return held.timeStamp > timeStamp; });
    insertRow(static_cast<int>(place - keys_.cbegin()), message);
}

void VltDetailedMessageTableModel::insertRow(int row, MessagePointer const& message)
{
    RowKey const key = keyOf(*message);
    // The base class requires the change to lie between the begin and end calls. The count is set
    // after them, so a listener finds the row already there.
    beginInsertRows(QModelIndex(), row, row);
    messages_.insert(row, message);
    keys_.insert(row, key);
    endInsertRows();
    setUnreadMessagesCount(unreadMessagesCount_ + (key.unread ? 1 : 0));
}

void VltDetailedMessageTableModel::removeRow(int row)
{
    // The stored flag is the one that was counted, so it is the one to subtract, even if the
    // message has been read since. It is saved before its key is removed.
    bool const unread = keys_[row].unread;
    beginRemoveRows(QModelIndex(), row, row);
    messages_.remove(row);
    keys_.remove(row);
    endRemoveRows();
    setUnreadMessagesCount(unreadMessagesCount_ - (unread ? 1 : 0));
}

// A walk from the top, since the rows are ordered by time and not by id. Gives the first match, or
// -1.
int VltDetailedMessageTableModel::findRow(QString const& messageId) const
{
    for (int row = 0; row < keys_.size(); ++row)
    {
        if (keys_[row].id == messageId)
            return row;
    }
    return -1;
}

// Replaces a held message; an unknown id is ignored and not added.
void VltDetailedMessageTableModel::updateNetworkMessage(MessagePointer message)
{
    if (RefuseNull(message.data(), "UpdateNetworkMessage"))
        return;
    int const row = findRow(message->GetMessageId());
    if (row >= 0)
    {
        RowKey const key = keyOf(*message);
        // Compared with the stored stamp, because the caller may pass the very object already
        // held, with its fields changed; compared with itself it would always seem unmoved.
        if (keys_[row].timeStamp == key.timeStamp && !isDeletedIncomingCustomMessage(message))
        {
            bool const wasUnread = keys_[row].unread;
            messages_[row] = message;
            keys_[row] = key;
            emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
            // With 5 unread, a message that has just been read gives 5 + 0 - 1 = 4.
            setUnreadMessagesCount(unreadMessagesCount_ + (key.unread ? 1 : 0) - (wasUnread ? 1 : 0));
        }
        else
        {
            // Another time can mean another place, so the row is taken out and sorted in again. If
            // the message is now marked deleted, the adding refuses it and only the removal
            // remains. Each step sets the count, so moving an unread message can announce 4 and
            // then 5.
            removeRow(row);
            addNetworkMessage(message);
        }
    }
}

void VltDetailedMessageTableModel::removeNetworkMessage(QString const& messageId)
{
    int const row = findRow(messageId);
    if (row >= 0)
        removeRow(row);
}

void VltDetailedMessageTableModel::clearNetworkMessages()
{
    // An empty table would give the range 0 to -1, which beginRemoveRows does not accept.
    if (!messages_.isEmpty())
    {
        beginRemoveRows(QModelIndex(), 0, messages_.size() - 1);
        messages_.clear();
        keys_.clear();
        endRemoveRows();
    }
    setUnreadMessagesCount(0);
}

// For messages whose read state changed through the shared pointers. The stored flags are
// refreshed along with the sum, so that later removals subtract what was counted.
void VltDetailedMessageTableModel::recalculateUnreadMessagesCount()
{
    int count = 0;
    for (int row = 0; row < messages_.size(); ++row)
    {
        keys_[row].unread = messages_[row]->IsUnread();
        count += keys_[row].unread ? 1 : 0;
    }
    setUnreadMessagesCount(count);
}

// An unchanged number is not announced. The field is set before the call, so a listener that
// changes the rows in turn starts from the new value.
void VltDetailedMessageTableModel::setUnreadMessagesCount(int count)
{
    if (count == unreadMessagesCount_)
        return;
    unreadMessagesCount_ = count;
    if (!UnreadMessagesCountChanged.IsEmpty())
        UnreadMessagesCountChanged(count);
}

bool VltDetailedMessageTableModel::isDeletedIncomingCustomMessage(MessagePointer const& message)
{
    if (message.isNull() || message->GetKind() != Network::MESSAGE_KIND_IncomingCustom)
        return false;
    auto const* customMessage = dynamic_cast<Network::Messages::IncomingCustomMessage const*>(message.data());
    // The kind promises this class. An object of another class is reported and taken as not
    // deleted, so it stays visible.
    if (ALARM_IF(customMessage == nullptr))
        return false;
    return customMessage->GetProperty<bool>(QStringLiteral("isDeleted"));
}

int VltDetailedMessageTableModel::rowCount(QModelIndex const&) const
{
    return messages_.size();
}

int VltDetailedMessageTableModel::columnCount(QModelIndex const&) const
{
    return ColumnCount;
}

// Column 0 has only a picture with its tooltip, columns 1 to 3 have only text. The font depends on
// the message and not on the column, so an unread row is bold throughout.
QVariant VltDetailedMessageTableModel::data(QModelIndex const& index, int role) const
{
    if (!index.isValid() || index.row() >= messages_.size())
        return QVariant();
    Message const& message = *messages_[index.row()];
    int const column = index.column();
    switch (role)
    {
    case Qt::DisplayRole:
        if (column == 1)
            return message.GetAddress();
        if (column == 2)
            return oneLineContent(message.GetContent());
        if (column == 3)
            return timeText(message);
        return QVariant();
    case Qt::DecorationRole:
        return column == 0 ? statusIcon(message) : QVariant();
    case Qt::ToolTipRole:
        return column == 0 ? statusText(message) : QVariant();
    case Qt::FontRole:
    {
        QFont font(QStringLiteral("Arial"));
        if (message.IsUnread())
            font.setWeight(QFont::Bold);
        return font;
    }
    case Qt::TextAlignmentRole:
        return alignment(column);
    default:
        return QVariant();
    }
}

// The orientation is not looked at: the tab hides the vertical header, so these answers serve the
// column titles.
QVariant VltDetailedMessageTableModel::headerData(int section, Qt::Orientation, int role) const
{
    switch (role)
    {
    case Qt::DisplayRole:
        return section >= 0 && section < ColumnCount ? QVariant(Text(ColumnTitles[section])) : QVariant();
    case Qt::FontRole:
        return QFont(QStringLiteral("MetaNormalLFC"));
    case Qt::TextAlignmentRole:
        return static_cast<int>(LeftCell);
    default:
        return QVariant();
    }
}

// The origin decides first: chat USSD has no picture, and an incoming message has the same one
// whatever its status. Only the others reach the switch on the sending status.
QVariant VltDetailedMessageTableModel::statusIcon(Message const& message)
{
    VltMessagesResourceManager* resources = VltMessagesResourceManager::GetInstance();
    if (resources == nullptr || IsChatUssd(message))
        return QVariant();
    if (IsIncoming(message))
        return resources->MessageTab_IncomingMessagePixmap();
    switch (message.GetSendingStatus())
    {
    case Network::MESSAGE_SENDING_STATUS_New:
        return QVariant();
    case Network::MESSAGE_SENDING_STATUS_Sending:
        return resources->MessageTab_SendingMessagePixmap();
    case Network::MESSAGE_SENDING_STATUS_Failed:
        return resources->MessageTab_SendingFailedMessagePixmap();
    case Network::MESSAGE_SENDING_STATUS_Sent:
        return resources->MessageTab_SendingSucceededMessagePixmap();
    case Network::MESSAGE_SENDING_STATUS_Delivered:
        return resources->MessageTab_DeliveredMessagePixmap();
    }
    // The listed statuses have returned by now, so only a value outside them gets here.
    ReportUnexpected(message.GetSendingStatus());
    return QVariant();
}

// Takes the cases in the same order as statusIcon, so picture and tooltip agree. An incomplete
// incoming SMS shares the picture of a received one and differs only in this text.
QVariant VltDetailedMessageTableModel::statusText(Message const& message)
{
    using L = VltMessagesLocalizationManager;
    if (IsChatUssd(message))
        return QVariant();
    if (IsIncoming(message))
        return Text(message.GetKind() == Network::MESSAGE_KIND_IncomingIncompleteSms
                        ? &L::DetailedMessageTab_MessageIncompleteText
                        : &L::DetailedMessageTab_MessageReceivedText);
    switch (message.GetSendingStatus())
    {
    case Network::MESSAGE_SENDING_STATUS_New:
        return QString("");
    case Network::MESSAGE_SENDING_STATUS_Sending:
        return Text(&L::DetailedMessageTab_MessageSendingText);
    case Network::MESSAGE_SENDING_STATUS_Failed:
        return Text(&L::DetailedMessageTab_MessageSendingFailedText);
    case Network::MESSAGE_SENDING_STATUS_Sent:
        return Text(&L::DetailedMessageTab_MessageSendingSucceededText);
    case Network::MESSAGE_SENDING_STATUS_Delivered:
        return Text(&L::DetailedMessageTab_MessageDeliveredText);
    }
    ReportUnexpected(message.GetSendingStatus());
    return QVariant();
}

// Converted to int, the form in which Qt's item delegates read this role from the variant.
QVariant VltDetailedMessageTableModel::alignment(int column)
{
    switch (column)
    {
    case 0:
        return static_cast<int>(CentredCell);
    case 1:
    case 2:
        return static_cast<int>(LeftCell);
    case 3:
        return static_cast<int>(RightCell);
    default:
        ReportUnexpected(column);
        return QVariant();
    }
}

// Makes the content fit a row of one line: "one", a line break and "two" become "one two".
QString VltDetailedMessageTableModel::oneLineContent(QString const& content)
{
    QString text = content;
    // Text that looks like HTML is reduced to what it would show, so "Hello<br>world" gives "Hello
    // world": the tag becomes a line break, and the last step turns that into a space.
    if (Qt::mightBeRichText(text))
    {
        QTextDocument document;
        document.setHtml(text);
        text = document.toPlainText();
    }
    return text.replace(QChar('\n'), QChar(' '));
}

QString VltDetailedMessageTableModel::timeText(Message const& message)
{
    System::DateTime const timeStamp = message.GetTimeStamp();
    // Worked out anew at each call: a message of 14:05 shows "14:05" on its own day and a date
    // such as "07.03.2024" when drawn on a later one.
    bool const today = timeStamp.GetDate(true) == System::DateTime::Now().GetDate(true);
    return timeStamp.Format(true, today ? "%H:%M" : "%d.%m.%Y");
}

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GuiUnits
} // namespace Zorv
