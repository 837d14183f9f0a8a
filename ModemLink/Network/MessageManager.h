#pragma once

#include "Basis/Network/Message.h"
#include "Basis/Network/Messages/IncomingSmsMessages.h"
#include "Basis/Network/Messages/OutgoingSmsMessages.h"
#include "Basis/Network/Messages/UssdMessages.h"
#include "Basis/System/Assert.h"
#include "Basis/System/Event.h"
#include "Basis/System/EventHandle.h"
#include "Basis/System/QueuedSaver.h"
#include "Basis/System/Version.h"

#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QVector>
#include <atomic>

namespace Zorv {
namespace Network {

// The service's store of SMS, USSD and custom messages: joins multipart SMS,
// follows sending results and status reports, folds USSD exchanges into chats,
// keeps the cache of deleted device messages and saves itself to one file.
// Every operation runs on its caller's thread under syncRoot_; events are
// raised after the lock is released, so subscribers may call back in.
class MessageManager
{
public:
    using MessagePtr = QSharedPointer<Message>;
    using MessageList = QList<MessagePtr>;

    // Where multipart parts and status reports meet their message.
    struct SmsMessageKey
    {
        QString deviceId;
        QString address; // normalised for comparison
        unsigned short messageReference = 0;

        static SmsMessageKey Of(Message const& message, unsigned short reference);
        bool operator<(SmsMessageKey const& other) const;
        bool operator==(SmsMessageKey const& other) const;
    };

    static System::Version const MESSAGE_MANAGER_VERSION;
    static QString const MESSAGE_MANAGER_DATA_FILENAME;
    // The store file in the global data folder.
    static QString GetDefaultFilePath();

    // The messages the store holds at most: every agent is sent the whole store
    // when it connects, in one frame of at most 64 MiB, which 10,000 ordinary
    // messages fill to 4.3 MiB; 50,000 leave room for longer texts. At the
    // limit the oldest read message goes to make room, else the oldest.
    static int const DEFAULT_CAPACITY = 50000;
    // Tests use a small one.
    static void SetCapacity(int messages);

    System::Event<void(MessagePtr)> MessageAdding;
    System::Event<void(MessagePtr)> MessageAdded;
    System::Event<void(MessagePtr)> MessageRemoved;
    System::Event<void(MessagePtr)> MessageUpdated;
    System::Event<void(MessageList)> DeletedMessagesCacheUpdated;

    MessageManager();
    ~MessageManager();
    MessageManager(MessageManager const&) = delete;
    MessageManager& operator=(MessageManager const&) = delete;

    void SetUpdateDeliveredMessageState(bool value);

    void AddMessage(MessagePtr message);
    // Copies of every visible message, by message id.
    QVector<MessagePtr> GetMessages() const;

    void RemoveMessage(QString const& id);
    void UpdateMessageUnread(QString const& id, bool unread);
    void UpdateMessage(MessagePtr message);

    void ProcessMessageSendingSucceeded(QString const& id, int messageReference);
    void ProcessMessageSendingFailed(QString const& id, int errorCode);

    void Load(QString const& path);
    void Save();
    // Saves soon on the store's own thread: the changes made before that save
    // starts share it, so a burst of k changes is not k whole stores.
    void SaveSoon();
    // Returns once the save queued before this call is on disk.
    void WaitForQueuedSave();
    void ProcessDeviceMessageCacheInitialized(MessageList messages);
    void ProcessMessageDeletedFromDeviceCache(MessagePtr message);

private:
    using PartPtr = QSharedPointer<Messages::OutgoingPartialSmsMessage>;
    using IncompletePtr = QSharedPointer<Messages::IncomingIncompleteSmsMessage>;
    struct StoreImage;

    // What one operation announces once the lock is released.
    struct Announcement
    {
        System::Event<void(MessagePtr)> const* event = nullptr;
        MessagePtr copy;
    };
    static void Raise(Announcement const& announcement);

    template <typename T>
    void Dispatch(MessagePtr const& message);

    void FileWholeMessage(MessagePtr const& message);
    void AddMessagePrivate(QSharedPointer<Messages::OutgoingPartialSmsMessage> const& part);
    void AddMessagePrivate(QSharedPointer<Messages::IncomingPartialSmsMessage> const& part);
    void AddMessagePrivate(QSharedPointer<Messages::IncomingIncompleteSmsMessage> const& report);
    void AddMessagePrivate(QSharedPointer<Messages::IncomingSmsStatusReportMessage> const& report);
    void AddMessagePrivate(QSharedPointer<Messages::OutgoingUssdMessage> const& request);
    void AddMessagePrivate(QSharedPointer<Messages::IncomingUssdMessage> const& answer);
    void AddMessagePrivate(QSharedPointer<Messages::CancelUssdMessage> const& cancel);

    // Multipart assembly, under syncRoot_.
    IncompletePtr OpenIncompleteEntry(SmsMessageKey const& key, Message const& first);
    MessagePtr CompleteIncompleteEntry(SmsMessageKey const& key, IncompletePtr const& entry, QString const& content,
                                       Messages::IncomingIncompleteSmsMessage const& partsFrom);
    // A whole outgoing SMS, by id, or null.
    QSharedPointer<Messages::OutgoingSmsMessage> FindOutgoingSms(QString const& id) const;
    // Records that a status report is awaited for message.
    void AwaitStatusReport(QSharedPointer<Messages::OutgoingSmsBase> const& message, int messageReference);
    // The entry under the USSD message's chat id, reported when it is no chat.
    template <typename T>
    MessagePtr FindChat(QSharedPointer<T> const& ussd);
    // Adds a text to a chat's content after an empty line, whatever the entry's kind.
    static void AppendToChat(Message& chat, QString const& text);

    void RaiseDeletedMessagesCacheUpdatedEvent();
    bool IsHeldOrDeleted(MessagePtr const& deviceMessage) const;
    static bool IsDuplicateMessage(MessagePtr const& held, MessagePtr const& device);

    // Removes one message, logged, when the store is full.
    void MakeRoomForOne();
    void WriteImage(Communication::ProtocolMessage& stream) const;
    void InstallImage(StoreImage& image);
    void KeepAsideUnreadable(QString const& path);

    bool updateDeliveredMessageState_;
    QString messagesFilePath_;
    mutable System::CriticalSection syncRoot_;
    // Held for a whole save, so the newest image is the one that stays on disk.
    System::CriticalSection saveLock_;
    System::QueuedSaver saver_{"MessageManager::Saver", [this] { Save(); }};
    static std::atomic<int> capacity_;
    QMap<QString, MessagePtr> regularMessages_;
    QMap<QString, PartPtr> outgoingPartialMessages_;
    QMap<SmsMessageKey, MessagePtr> pendingReportMessages_;
    QMap<SmsMessageKey, IncompletePtr> incompleteMessages_;
    QMap<QString, MessagePtr> deletedMessages_;
};

template <typename T>
void MessageManager::Dispatch(MessagePtr const& message)
{
    QSharedPointer<T> const typed = qSharedPointerDynamicCast<T>(message);
    if (ALARM_IF(typed.isNull()))
        return;
    AddMessagePrivate(typed);
}

} // namespace Network
} // namespace Zorv
