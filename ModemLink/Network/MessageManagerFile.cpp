// The store file: the five maps as one protocol-message stream.
#include "ModemLink/Network/MessageManager.h"

#include "Basis/System/IO/File.h"
#include "Basis/System/IO/IOException.h"
#include "Basis/System/IO/KeptAside.h"
#include "Basis/System/Logger.h"
#include "Basis/System/SystemError.h"
#include "Basis/System/Type.h"
#include "ModemLink/Network/MessageStoreStream.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace Zorv {
namespace Network {

using Communication::ProtocolMessage;
using Communication::SerializationException;
using System::CriticalSectionLock;
using System::IO::File;

namespace {

template <typename Key>
QMap<Key, MessageManager::MessagePtr> WithoutMissing(QMap<Key, MessageManager::MessagePtr> map)
{
    for (auto it = map.begin(); it != map.end();)
    {
        if (it.value().isNull())
            it = map.erase(it);
        else
            ++it;
    }
    return map;
}

// Every stored value is a message: a missing one marks the file as damaged.
template <typename Key>
void RejectMissing(QMap<Key, MessageManager::MessagePtr> const& map)
{
    for (MessageManager::MessagePtr const& value : map)
    {
        if (value.isNull())
            throw SerializationException();
    }
}

QString ClassName()
{
    return System::Type::GetShortName<MessageManager>();
}

} // namespace

// The maps as read from a file, before they replace the store's.
struct MessageManager::StoreImage
{
    QMap<QString, MessagePtr> regular;
    QMap<QString, PartPtr> parts;
    QMap<SmsMessageKey, MessagePtr> pending;
    QMap<SmsMessageKey, IncompletePtr> incomplete;
    QMap<QString, MessagePtr> deleted;
    // Files older than 10.0 hold only the first three maps.
    bool hasAssemblyAndCache = false;
    bool deletedReached = false;

    void Read(ProtocolMessage& stream)
    {
        System::Version version;
        stream >> version >> regular >> parts >> pending;
        RejectMissing(regular);
        RejectMissing(pending);
        if (version < MESSAGE_MANAGER_VERSION)
            return;
        stream >> incomplete;
        deletedReached = true;
        stream >> deleted;
        RejectMissing(deleted);
        hasAssemblyAndCache = true;
    }

    // Each map was read on its own; entries that stood for one object before
    // saving become one again, the visible message winning, so that later
    // parts and reports change the message the user sees.
    void LinkSharedEntries()
    {
        for (MessagePtr& value : pending)
        {
            QString const id = value->GetMessageId();
            if (regular.contains(id))
                value = regular.value(id);
            else if (parts.contains(id))
                value = parts.value(id);
        }
        for (IncompletePtr& value : incomplete)
        {
            IncompletePtr const visible = qSharedPointerDynamicCast<Messages::IncomingIncompleteSmsMessage>(
                regular.value(value->GetMessageId()));
            if (visible)
                value = visible;
        }
    }
};

void MessageManager::WriteImage(ProtocolMessage& stream) const
{
    stream << MESSAGE_MANAGER_VERSION << regularMessages_ << outgoingPartialMessages_ << pendingReportMessages_
           << incompleteMessages_ << deletedMessages_;
}

void MessageManager::Save()
{
    CriticalSectionLock saving(saveLock_);
    ProtocolMessage stream;
    QString path;
    {
        CriticalSectionLock guard(syncRoot_);
        WriteImage(stream);
        path = messagesFilePath_;
    }
    if (path.isEmpty())
        return;
    try
    {
        // A temporary file renamed over the old one: a crash never leaves half a
        // store. Every SMS is in it: its user only.
        File::WriteAllSecretBytes(path, QByteArray::fromRawData(stream.GetBuffer(), stream.GetBufferLen()));
        File::SetHidden(path);
    }
    catch (System::IO::IOException const& error)
    {
        LOG_WARN(ClassName() << ": cannot save the message store: " << error.GetMessage());
    }
}

void MessageManager::SaveSoon()
{
    saver_.SaveSoon();
}

void MessageManager::WaitForQueuedSave()
{
    saver_.WaitForQueuedSave();
}

void MessageManager::InstallImage(StoreImage& image)
{
    CriticalSectionLock guard(syncRoot_);
    regularMessages_ = image.regular;
    outgoingPartialMessages_ = image.parts;
    pendingReportMessages_ = image.pending;
    if (image.hasAssemblyAndCache)
    {
        incompleteMessages_ = image.incomplete;
        deletedMessages_ = image.deleted;
    }
}

void MessageManager::KeepAsideUnreadable(QString const& path)
{
    QString const aside = System::IO::KeptAside::Keep(path);
    if (!aside.isEmpty())
    {
        LOG_ERROR(ClassName() << ": unreadable message store " << path << " kept aside as " << aside
                              << "; the store starts empty");
        return;
    }
    int const error = errno;
    LOG_ERROR(ClassName() << ": unreadable message store " << path << " cannot be kept aside: "
                          << System::SystemErrorText(error) << "; it is not saved over");
    CriticalSectionLock guard(syncRoot_);
    messagesFilePath_.clear();
}

void MessageManager::Load(QString const& path)
{
    {
        CriticalSectionLock guard(syncRoot_);
        messagesFilePath_ = path;
    }
    StoreImage image;
    try
    {
        ProtocolMessage stream;
        stream.AppendBuffer(File::ReadAllBytes(path));
        if (stream.GetBufferLen() == 0)
            throw SerializationException();
        image.Read(stream);
        image.LinkSharedEntries();
        InstallImage(image);
        return;
    }
    catch (...)
    {
    }
    bool const present = QFileInfo::exists(path);
    if (present)
        LOG_WARN("Incorrect message data file");
    else
        LOG_INFO("No message data file yet: " << path);
    {
        CriticalSectionLock guard(syncRoot_);
        regularMessages_.clear();
        outgoingPartialMessages_.clear();
        pendingReportMessages_.clear();
        incompleteMessages_.clear();
        // The cache keeps what was read of it, so deleted messages stay away from the devices.
        if (image.deletedReached)
            deletedMessages_ = WithoutMissing(image.deleted);
    }
    if (present)
        KeepAsideUnreadable(path);
}

} // namespace Network
} // namespace Zorv
