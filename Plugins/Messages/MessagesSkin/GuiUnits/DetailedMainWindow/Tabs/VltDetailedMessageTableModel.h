#pragma once

#include "Basis/Network/Message.h"
#include "Basis/System/Event.h"

#include <QAbstractTableModel>
#include <QSharedPointer>
#include <QVector>

namespace Zorv {
namespace GuiUnits {
namespace DetailedMainWindow {
namespace Tabs {

// The messages of the messages tab, latest time stamp first, in four columns
// (status, address, text on one line, time or date), and the number of unread
// ones. Incoming custom messages marked deleted are never held; a message
// added twice is held twice. GUI thread only.
class VltDetailedMessageTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using MessagePointer = QSharedPointer<Network::Message>;

    explicit VltDetailedMessageTableModel(QObject* parent = nullptr);

    // Raised with the new count, only when it changed.
    System::Event<void(int)> UnreadMessagesCountChanged;

    // Null for a row outside the messages.
    MessagePointer getMessageByIndex(QModelIndex const& index) const;

    // A null message changes nothing and gives a WARN line: scripts can run
    // the tab's actions without an argument.
    void updateNetworkMessages(QVector<MessagePointer> const& messages);
    void addNetworkMessage(MessagePointer message);
    // The held message with the same id: in place when its time stamp is
    // unchanged, otherwise moved to its new place. Nothing is added.
    void updateNetworkMessage(MessagePointer message);
    // The first held message with that id.
    void removeNetworkMessage(QString const& messageId);
    void clearNetworkMessages();

    // Counts the unread rows again, for a held message changed in place.
    void recalculateUnreadMessagesCount();
    static bool isDeletedIncomingCustomMessage(MessagePointer const& message);

    int rowCount(QModelIndex const& parent = QModelIndex()) const override;
    int columnCount(QModelIndex const& parent = QModelIndex()) const override;
    // Never throws: it runs inside paint events.
    QVariant data(QModelIndex const& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // What each row needs to be found and counted, read from the message's
    // property map once: the time stamp, the id and whether it is unread.
    struct RowKey
    {
        qint64 timeStamp;
        QString id;
        bool unread;
    };
    static RowKey keyOf(Network::Message const& message);

    void insertSorted(MessagePointer const& message);
    void insertRow(int row, MessagePointer const& message);
    void removeRow(int row);
    int findRow(QString const& messageId) const;
    void setUnreadMessagesCount(int count);
    static QVariant statusIcon(Network::Message const& message);
    static QVariant statusText(Network::Message const& message);
    static QVariant alignment(int column);
    static QString oneLineContent(QString const& content);
    static QString timeText(Network::Message const& message);

    QVector<MessagePointer> messages_;
    // One key per row of messages_, in the same order.
    QVector<RowKey> keys_;
    int unreadMessagesCount_ = 0;
};

} // namespace Tabs
} // namespace DetailedMainWindow
} // namespace GuiUnits
} // namespace Zorv
