// Loads arbitrary bytes as the message store file, then uses what was loaded
// (without saving: a save's fsync would take most of the time): a damaged file
// must be reported, never crash the service.
#include "ModemLink/Network/MessageManager.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    static QTemporaryDir folder;
    QString const path = folder.path() + "/Messages.bin";
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<char const*>(data), static_cast<qint64>(size));
    }
    Zorv::Network::MessageManager store;
    store.Load(path);
    // Later work acts on the loaded entries.
    for (auto const& message : store.GetMessages())
    {
        store.ProcessMessageSendingSucceeded(message->GetMessageId(), 1);
        store.UpdateMessageUnread(message->GetMessageId(), !message->IsUnread());
    }
    store.ProcessDeviceMessageCacheInitialized(store.GetMessages().toList());
    return 0;
}
