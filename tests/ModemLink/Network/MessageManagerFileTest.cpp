/*
 * Pins the byte layout of the message data file and checks that a store survives being saved and
 * loaded. The helpers build files by hand, record by record, so that the reader and the writer are
 * tested against fixed bytes and not just against each other. A file is a version, followed by
 * five maps that each begin with a 32-bit count. Damaged files must load as an empty store and be
 * kept aside, and queued saves must leave the latest state on disk, whether the store is waited
 * for or destroyed.
 */
#include "ModemLink/Network/MessageManager.h"

#include "tests/ModemLink/Network/MessageStoreFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WireBytes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace Zorv::Network;
using namespace Zorv::Network::Messages;
using namespace Zorv::Testing;

// Gives a fixture time in the 32-bit form in which the file keeps it.
int Seconds(int second)
{
    return static_cast<int>(At(second).GetSeconds());
}

// A file that cannot be opened reads as empty, so a missing file and an empty one look the same to
// the caller.
QByteArray ReadFile(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Four 32-bit numbers, 16 bytes in all, of which only the first varies.
WireBytes& Version(WireBytes& bytes, int major)
{
    return bytes.I32(major).I32(0).I32(-1).I32(-1);
}

// A present message record with the fields every kind has.
WireBytes& Record(WireBytes& bytes, MESSAGE_KIND kind, QString const& id, bool unread, int status,
                  QString const& address, QString const& content, int second)
{
    return bytes.U8(1).I32(kind).Str(id).Str("D1").Bool(unread).I32(status).Str(address).Str(content).I32(
        Seconds(second)).Str("");
}

// The number 7 is the message reference. HandMadeStore uses it again in the key of the map of SMS
// waiting for a report, and the two must agree.
WireBytes& SentSms(WireBytes& bytes)
{
    return Record(bytes, MESSAGE_KIND_OutgoingSms, "b-out", false, MESSAGE_SENDING_STATUS_Sent, "900", "Hello", 2)
        .U16(0)
        .Bool(true)
        .U16(7)
        .U8(1)
        .U8(0)
        .U8(0);
}

WireBytes& SmsInAssembly(WireBytes& bytes)
{
    return Record(bytes, MESSAGE_KIND_IncomingIncompleteSms, "c-inc", true, 0, "900", "Hi??????", 3)
        .U16(5)
        .I32(3)
        .Str("Hi")
        .Str("")
        .Str("")
        .U8(0x80 | 1)
        .I32(3)
        .I32(Seconds(3))
        .I32(259201)
        .I32(259201);
}

// One entry in each map: a chat, a sent SMS waiting for its report, an SMS in
// assembly and a deleted device SMS.
QByteArray HandMadeStore()
{
    WireBytes bytes;
    // Entries must stand in the order in which Save writes them, because the round trip is
    // compared byte for byte.
    Version(bytes, 10).I32(3);
    Record(bytes.Str("a-chat"), MESSAGE_KIND_ChatUssd, "a-chat", false, 0, "*100#", "*100#", 1).Bool(true);
    SentSms(bytes.Str("b-out"));
    SmsInAssembly(bytes.Str("c-inc"));
    bytes.I32(0);
    // This map and the next are keyed by device, address and reference, and they hold full second
    // copies of b-out and c-inc. Only the id ties a copy to the entry above, so the loader has to
    // join them again for a later report or part to reach the visible message.
    SentSms(bytes.I32(1).Str("D1").Str("900").U16(7));
    SmsInAssembly(bytes.I32(1).Str("D1").Str("900").U16(5));
    Record(bytes.I32(1).Str("d-del"), MESSAGE_KIND_IncomingSimpleSms, "d-del", true, 0, "900", "", 4)
        .U16(0x8000 | 6)
        .I32(1)
        .I32(Seconds(4));
    return bytes;
}

QByteArray EmptyStore()
{
    WireBytes bytes;
    // The zeros are five counts of 4 bytes, one for each empty map. With the 16 bytes of the
    // version that makes 36.
    return Version(bytes, 10).Zeros(20);
}

// Gives a null pointer when no message has the id.
MessagePtr Find(MessageManager const& store, QString const& id)
{
    for (MessagePtr const& message : store.GetMessages())
    {
        if (message->GetMessageId() == id)
            return message;
    }
    return {};
}

TEST(MessageManagerFileTest, EmptyStoreIs36BytesAndPrivate)
{
    LogCapture log;
    QString const path = StorePath();
    MessageManager store;
    store.Load(path); // missing, as at the first start: no warning, nothing kept aside
    // Every SMS will be in it: its user only, whatever the umask.
    mode_t const previous = ::umask(0);
    store.Save();
    ::umask(previous);
    EXPECT_EQ(ReadFile(path).toHex(), EmptyStore().toHex());
    struct stat status{};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    // The mask keeps the permission bits and leaves out the file type, which st_mode holds as
    // well.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_FALSE(QFile::exists(path + ".bad"));
    EXPECT_TRUE(log.ReadAll().contains("No message data file yet: " + path));
    EXPECT_FALSE(log.ReadAll().contains("WARN"));

    MessageManager loaded;
    loaded.Load(path);
    EXPECT_TRUE(loaded.GetMessages().isEmpty());
    EXPECT_FALSE(log.ReadAll().contains("WARN"));
}

TEST(MessageManagerFileTest, HandMadeStreamRoundTripsAndStaysLinked)
{
    QString const path = StorePath();
    ASSERT_TRUE(WriteTestFile(path, HandMadeStore()));
    MessageManager store;
    store.Load(path);
    store.Save();
    EXPECT_EQ(ReadFile(path).toHex(), HandMadeStore().toHex());
    ASSERT_EQ(store.GetMessages().size(), 3);
    EXPECT_TRUE(Find(store, "a-chat")->GetProperty<bool>("isReplyRequired"));

    // The report and the part reach the messages the user sees.
    StoreEvents events(store);
    // The report matches on device, address and reference 7, so b-out becomes delivered although
    // the message was only read from the file.
    store.AddMessage(StatusReport("D1", "900", 7, 0, 50));
    store.AddMessage(IncomingPart("D1", "900", 5, 3, 2, "Two"));
    EXPECT_EQ(events.TakeNames(), (QStringList{"Updated", "Updated"}));
    EXPECT_EQ(Find(store, "b-out")->GetSendingStatus(), MESSAGE_SENDING_STATUS_Delivered);
    EXPECT_EQ(Find(store, "c-inc")->GetContent(), "HiTwo???");
    // The last missing part turns the entry into a whole SMS under the same id, so the number of
    // messages stays at 3.
    store.AddMessage(IncomingPart("D1", "900", 5, 3, 3, "Three"));
    EXPECT_EQ(Find(store, "c-inc")->GetKind(), MESSAGE_KIND_IncomingSimpleSms);
    EXPECT_EQ(store.GetMessages().size(), 3);
}

TEST(MessageManagerFileTest, AssemblyAndPendingReportSurviveARestart)
{
    QString const path = StorePath();
    QString sentId;
    {
        MessageManager store;
        store.Load(path);
        store.AddMessage(IncomingPart("D1", "+79012345678", 5, 2, 1, "A"));
        auto const sms = SendingSms("900", 1);
        store.AddMessage(sms);
        // The reference 9 becomes known only when the sending succeeds. The report added after the
        // restart is matched by it.
        store.ProcessMessageSendingSucceeded(sms->GetMessageId(), 9);
        sentId = sms->GetMessageId();
        store.Save();
    }
    MessageManager store;
    store.Load(path);
    StoreEvents events(store);
    // The second part names the sender in another form than the first, so the address must still
    // be normalised for matching after a restart.
    store.AddMessage(IncomingPart("D1", "89012345678", 5, 2, 2, "B"));
    store.AddMessage(StatusReport("D1", "900", 9, 0, 50));
    EXPECT_EQ(events.TakeNames(), (QStringList{"Updated", "Updated"}));
    QVector<MessagePtr> const messages = store.GetMessages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(Find(store, sentId)->GetSendingStatus(), MESSAGE_SENDING_STATUS_Delivered);
    for (MessagePtr const& message : messages)
    {
        if (message->GetMessageId() != sentId)
        {
            EXPECT_EQ(message->GetContent(), "AB");
        }
    }
}

TEST(MessageManagerFileTest, DamagedFileIsKeptAside)
{
    WireBytes unknownKind;
    Version(unknownKind, 10).I32(1).Str("x").U8(1).I32(42);
    WireBytes sentAmongParts;
    // The count of 0 leaves the main map empty, and the SMS is then put into the second map, which
    // holds parts. The 12 zero bytes are the counts of the three maps that remain.
    SentSms(Version(sentAmongParts, 10).I32(0).I32(1).Str("b-out")).Zeros(12);
    WireBytes missingMessage;
    // The entry has a key, but its presence byte is 0, so there is no message behind it. The 16
    // zero bytes are the other four counts.
    Version(missingMessage, 10).I32(1).Str("x").U8(0).Zeros(16);
    // A custom message whose map holds a list nested 40,000 deep (Qt's reader
    // would recurse until the stack ends), in the 4.8 data-stream form.
    QByteArray const listHead = QByteArray::fromHex("000000090000000001");
    QByteArray const deepMap = QByteArray::fromHex("00000001" "00000002006e") + listHead.repeated(40000) +
                               QByteArray::fromHex("000000020000000000");
    WireBytes nestedCustom;
    Version(nestedCustom, 10).I32(1).Str("x").U8(1).I32(10).I32(deepMap.size()).Raw(deepMap).Zeros(16);
    struct
    {
        char const* name;
        QByteArray content;
    } const cases[] = {
        {"empty", QByteArray()},
        {"cut short", HandMadeStore().chopped(1)},
        {"unknown kind", unknownKind},
        {"sent SMS among the parts", sentAmongParts},
        {"missing message", missingMessage},
        {"custom map nested too deeply", nestedCustom},
    };
    for (auto const& item : cases)
    {
        SCOPED_TRACE(item.name);
        // A new capture for each case, so that the count of 1 below refers to this file alone.
        LogCapture log;
        QString const path = StorePath();
        // Removes what an earlier case may have left, or its file could satisfy the checks on the
        // one kept aside.
        QFile::remove(path + ".bad");
        ASSERT_TRUE(WriteTestFile(path, item.content));
        MessageManager store;
        store.Load(path);
        EXPECT_TRUE(store.GetMessages().isEmpty());
        EXPECT_EQ(log.ReadAll().count("Incorrect message data file"), 1);
        EXPECT_TRUE(log.ReadAll().contains("kept aside as " + path + ".bad"));
        // The file has been moved and not copied, so the next save starts afresh and cannot
        // overwrite the damaged content.
        EXPECT_FALSE(QFile::exists(path));

        store.AddMessage(IncomingSms("D1", "900", 1, "new"));
        store.Save();
        EXPECT_EQ(ReadFile(path + ".bad"), item.content);
        EXPECT_GT(ReadFile(path).size(), EmptyStore().size());
    }
}

} // namespace

namespace {

// The ids of the messages a fresh store reads from the file.
QStringList StoredIds(QString const& path)
{
    MessageManager loaded;
    loaded.Load(path);
    QStringList ids;
    for (MessageManager::MessagePtr const& message : loaded.GetMessages())
        ids << message->GetMessageId();
    ids.sort();
    return ids;
}

// A store of count messages saved at path; their ids, sorted.
QStringList FilledStore(MessageManager& store, QString const& path, int count)
{
    store.Load(path);
    QStringList ids;
    for (int i = 0; i < count; ++i)
    {
        auto const sms = IncomingSms("D1", "+49170" + QString::number(i), static_cast<unsigned short>(i), "text", i);
        store.AddMessage(sms);
        ids << sms->GetMessageId();
    }
    store.Save();
    ids.sort();
    return ids;
}

// Saves asked for in a burst, each change followed by its request as the
// service makes them: the file ends complete, after the wait and at the end.
TEST(MessageManagerFileTest, SavesAskedInABurstLeaveTheWholeStoreOnDisk)
{
    QString const path = StorePath();
    MessageManager store;
    QStringList ids = FilledStore(store, path, 200);
    for (int i = 0; i < 50; ++i)
    {
        // The id leaves the expected list in the same step as the store, so ids always describes
        // what the file should hold in the end. After 50 removals that is 150 messages.
        store.RemoveMessage(ids.takeFirst());
        store.SaveSoon();
    }
    // Without the wait the file could be read while a save is still to come.
    store.WaitForQueuedSave();
    EXPECT_EQ(StoredIds(path), ids);
    EXPECT_FALSE(QFile::exists(path + ".bad"));
}

TEST(MessageManagerFileTest, ASaveStillQueuedIsWrittenBeforeTheStoreGoes)
{
    QString const path = StorePath();
    QStringList ids;
    {
        MessageManager store;
        ids = FilledStore(store, path, 100);
        // Nobody waits for these saves. The store is destroyed at the end of the block, and by
        // then the file must hold the 70 messages that are left.
        for (int i = 0; i < 30; ++i)
        {
            store.RemoveMessage(ids.takeLast());
            store.SaveSoon();
        }
    }
    EXPECT_EQ(StoredIds(path), ids);
}

} // namespace
