#include "Basis/Network/Messages/IncomingCustomMessage.h"
#include "Basis/Network/Messages/IncomingSmsMessages.h"
#include "Basis/Network/Messages/OutgoingSmsMessages.h"
#include "Basis/Network/Messages/PropertyMapLayout.h"
#include "Basis/Network/Messages/UssdMessages.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/TimeZone.h"
#include "tests/support/WireBytes.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Zorv::Network;
using namespace Zorv::Network::Messages;
using Zorv::Communication::ProtocolMessage;
using Zorv::System::DateTime;
using Zorv::Testing::WireBytes;

namespace {

int const Stamp = 1000000;
int const MinStamp = 259201;

void FillCommon(Message& message)
{
    message.SetMessageId("id");
    message.SetDeviceId("dev");
    message.SetUnread(true);
    message.SetSendingStatus(MESSAGE_SENDING_STATUS_Sent);
    message.SetAddress("+1");
    message.SetContent("c");
    message.SetTimeStamp(DateTime(Stamp));
    message.SetLabel("l");
}

WireBytes Header(int kind)
{
    return std::move(WireBytes().Bool(true).I32(kind).Str("id").Str("dev").Bool(true).I32(3).Str("+1").Str("c")
                         .I32(Stamp).Str("l"));
}

// Big-endian Qt data-stream pieces of the 4.8 format: a variant is its type
// id, a null flag and the value.
class QtStreamBytes
{
public:
    QtStreamBytes& U32(uint32_t v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes_.append(char((v >> shift) & 0xFF));
        return *this;
    }
    QtStreamBytes& Str(QString const& text)
    {
        U32(uint32_t(text.size() * 2));
        for (QChar c : text)
            bytes_.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
        return *this;
    }
    QtStreamBytes& IntVariant(int v) { U32(2); bytes_.append('\0'); return U32(uint32_t(v)); }
    QtStreamBytes& BoolVariant(bool v) { U32(1); bytes_.append('\0').append(char(v)); return *this; }
    QtStreamBytes& StrVariant(QString const& v) { U32(10); bytes_.append('\0'); return Str(v); }
    // The head of a variant of that type id; its value follows.
    QtStreamBytes& VariantHead(uint32_t type) { U32(type); bytes_.append('\0'); return *this; }
    QtStreamBytes& Raw(QByteArray const& bytes) { bytes_.append(bytes); return *this; }
    // Julian day, milliseconds since midnight and the 4.8 time spec (-1: local).
    QtStreamBytes& DateTimeVariant(uint32_t julianDay, uint32_t msecs, char spec)
    {
        VariantHead(16).U32(julianDay).U32(msecs);
        bytes_.append(spec);
        return *this;
    }
    QtStreamBytes& ListVariant(uint32_t count) { return VariantHead(9).U32(count); }
    QByteArray const& Get() const { return bytes_; }

private:
    QByteArray bytes_;
};

struct KindCase
{
    char const* name;
    std::function<QSharedPointer<Message>()> build;
    QByteArray expected;
};

std::vector<KindCase> Cases()
{
    std::vector<KindCase> cases;
    auto add = [&cases](char const* name, auto build, QByteArray expected) {
        cases.push_back({name,
                         [build] {
                             auto message = build();
                             FillCommon(*message);
                             return QSharedPointer<Message>(message);
                         },
                         expected});
    };

    add("OutgoingSms",
        [] {
            auto m = QSharedPointer<OutgoingSmsMessage>::create();
            m->SetMessageReference(0x1234);
            m->SetStatusReportRequired(true);
            m->SetStatusReportMessageReference(0xBEEF);
            m->SetPartsCount(3);
            m->SetSentPartsCount(2);
            m->SetStatusReportsCount(1);
            return m;
        },
        Header(0).U16(0x1234).Bool(true).U16(0xBEEF).U8(3).U8(2).U8(1));
    add("OutgoingPartialSms",
        [] {
            auto m = QSharedPointer<OutgoingPartialSmsMessage>::create();
            m->SetMessageReference(5);
            m->SetParentMessageId("parent");
            m->SetStatusReportRequired(false);
            m->SetStatusReportMessageReference(6);
            return m;
        },
        Header(1).U16(5).Str("parent").Bool(false).U16(6));
    add("IncomingSimpleSms",
        [] {
            auto m = QSharedPointer<IncomingSimpleSmsMessage>::create();
            m->SetMessageReference(0x1234);
            m->SetPartsCount(2);
            m->SetPartTimeStamp(1, DateTime(2000000));
            return m;
        },
        Header(2).U16(0x9234).I32(2).I32(MinStamp).I32(2000000));
    add("IncomingPartialSms",
        [] {
            auto m = QSharedPointer<IncomingPartialSmsMessage>::create();
            m->SetMessageReference(9);
            m->SetPartsCount(4);
            m->SetPartNumber(2);
            return m;
        },
        Header(3).U16(9).U8(4).U8(2));
    add("IncomingIncompleteSms",
        [] {
            auto m = QSharedPointer<IncomingIncompleteSmsMessage>::create();
            m->SetMessageReference(7);
            m->SetPartsCount(3);
            m->SetPart(1, "B");
            m->SetPartTimeStamp(1, DateTime(2000000));
            m->SetReadyPartsCount(2);
            return m;
        },
        Header(4).U16(7).I32(3).Str("").Str("B").Str("").U8(0x82).I32(3).I32(MinStamp).I32(2000000).I32(MinStamp));
    add("IncomingSmsStatusReport",
        [] {
            auto m = QSharedPointer<IncomingSmsStatusReportMessage>::create();
            m->SetMessageReference(0x42);
            m->SetDischargeTime(DateTime(3000000));
            m->SetStatusCode(0x30);
            return m;
        },
        Header(5).U16(0x42).I32(3000000).U8(0x30));
    add("OutgoingUssd",
        [] {
            auto m = QSharedPointer<OutgoingUssdMessage>::create();
            m->SetChatId("chat");
            return m;
        },
        Header(6).Str("chat"));
    add("IncomingUssd",
        [] {
            auto m = QSharedPointer<IncomingUssdMessage>::create();
            m->SetUssdStatus(USSD_STATUS_ActionRequired);
            m->SetChatId("chat");
            return m;
        },
        Header(7).I32(1).Str("chat"));
    add("ChatUssd",
        [] {
            auto m = QSharedPointer<ChatUssdMessage>::create();
            m->SetReplyRequired(true);
            return m;
        },
        Header(8).Bool(true));
    add("CancelUssd",
        [] {
            auto m = QSharedPointer<CancelUssdMessage>::create();
            m->SetChatId("chat");
            return m;
        },
        Header(9).Str("chat"));

    // The custom kind writes its whole map, keys in descending order as the
    // data stream writes a map, and no common field.
    QByteArray const map = QtStreamBytes()
                               .U32(6)
                               .Str("sendingStatus").IntVariant(0)
                               .Str("messageId").StrVariant("id")
                               .Str("kind").IntVariant(10)
                               .Str("isUnread").BoolVariant(true)
                               .Str("isDeleted").BoolVariant(true)
                               .Str("direction").IntVariant(1)
                               .Get();
    cases.push_back({"IncomingCustom",
                     [] {
                         auto m = QSharedPointer<IncomingCustomMessage>::create();
                         m->SetMessageId("id");
                         m->SetPropertyVariant("isDeleted", true);
                         return QSharedPointer<Message>(m);
                     },
                     WireBytes().Bool(true).I32(10).I32(map.size()).Raw(map)});
    return cases;
}

QByteArray Write(QSharedPointer<Message> const& message)
{
    ProtocolMessage stream;
    Message::Serialize(stream, message);
    return Zorv::Testing::BytesOf(stream);
}

QSharedPointer<Message> Read(QByteArray const& bytes)
{
    ProtocolMessage stream;
    stream.AppendBuffer(bytes);
    QSharedPointer<Message> message;
    Message::Deserialize(stream, message);
    EXPECT_EQ(stream.GetBufferLen(), 0);
    return message;
}

} // namespace

TEST(MessageKindsTest, EveryKindWritesItsGoldenStreamAndReadsBack)
{
    for (KindCase const& kindCase : Cases())
    {
        SCOPED_TRACE(kindCase.name);
        QSharedPointer<Message> const message = kindCase.build();
        ASSERT_EQ(Write(message).toHex(), kindCase.expected.toHex());

        QSharedPointer<Message> const read = Read(kindCase.expected);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->ToVariantMap(), message->ToVariantMap());
        EXPECT_EQ(Write(read), kindCase.expected);

        Zorv::Testing::ExpectEveryCutRefused(kindCase.expected, [](ProtocolMessage& stream) {
            QSharedPointer<Message> target = Message::Create(MESSAGE_KIND_ChatUssd);
            try
            {
                Message::Deserialize(stream, target);
            }
            catch (...)
            {
                EXPECT_TRUE(target.isNull());
                throw;
            }
        });
    }
}

// Every kind but the custom one carries its stamps as seconds: a change of
// zone between writing and reading leaves them equal. Inside, stamps are UTC.
TEST(MessageKindsTest, StampsReadBackEqualAfterAZoneChange)
{
    for (KindCase const& kindCase : Cases())
    {
        SCOPED_TRACE(kindCase.name);
        QSharedPointer<Message> const message = kindCase.build();
        if (message->GetKind() == MESSAGE_KIND_IncomingCustom)
            continue;
        Zorv::Testing::TimeZone zone("Europe/Moscow");
        QByteArray const bytes = Write(message);
        zone.Switch("America/New_York");
        QSharedPointer<Message> const read = Read(bytes);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetTimeStamp(), DateTime(Stamp));
        EXPECT_EQ(read->ToVariantMap(), message->ToVariantMap());
        EXPECT_EQ(Write(read), kindCase.expected);
        EXPECT_EQ(read->GetPropertyVariant("timeStamp").toDateTime().timeSpec(), Qt::UTC);
    }
}

TEST(MessageKindsTest, UssdDialogueIdsStartAsTheMessageId)
{
    OutgoingUssdMessage request;
    EXPECT_EQ(request.GetChatId(), request.GetMessageId());
    EXPECT_TRUE(request.IsUnread());
    CancelUssdMessage cancel;
    EXPECT_EQ(cancel.GetChatId(), cancel.GetMessageId());
    EXPECT_FALSE(cancel.IsUnread());
    IncomingUssdMessage answer;
    EXPECT_EQ(answer.GetChatId(), answer.GetMessageId());
    EXPECT_EQ(answer.GetUssdStatus(), USSD_STATUS_NoActionRequired);
    EXPECT_FALSE(answer.IsReplyRequired());
    answer.SetUssdStatus(USSD_STATUS_ActionRequired);
    EXPECT_TRUE(answer.IsReplyRequired());
}

TEST(MessageKindsTest, OutgoingUssdReadWithEmptyChatIdKeepsItsOwn)
{
    QSharedPointer<Message> const read = Read(Header(6).Str(""));
    auto const request = read.dynamicCast<OutgoingUssdMessage>();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->GetMessageId(), "id");
    EXPECT_EQ(request->GetChatId().size(), 36);

    QByteArray withoutIds = WireBytes().Bool(true).I32(6).Str("").Str("dev").Bool(true).I32(3).Str("+1").Str("c")
                                .I32(Stamp).Str("l").Str("");
    QSharedPointer<Message> const anonymous = Read(withoutIds);
    EXPECT_EQ(anonymous->GetMessageId().size(), 36);
    EXPECT_EQ(anonymous.dynamicCast<OutgoingUssdMessage>()->GetChatId(), anonymous->GetMessageId());
}

TEST(MessageKindsTest, SimpleSmsWithoutTimeStampListTakesTheMessageTime)
{
    auto const sms = Read(Header(2).U16(0x1234)).dynamicCast<IncomingSimpleSmsMessage>();
    ASSERT_TRUE(sms);
    EXPECT_EQ(sms->GetMessageReference(), 0x1234);
    EXPECT_EQ(sms->GetPartsCount(), 1);
    EXPECT_EQ(sms->GetPartTimeStamp(0), DateTime(Stamp));

    auto const topBit = Read(Header(2).U16(0x8001).I32(0)).dynamicCast<IncomingSimpleSmsMessage>();
    EXPECT_EQ(topBit->GetMessageReference(), 1);
    EXPECT_EQ(topBit->GetPartsCount(), 0);
}

TEST(MessageKindsTest, IncompleteSmsWithoutTimeStampListHasOnePerPart)
{
    auto const sms =
        Read(Header(4).U16(7).I32(2).Str("A").Str("").U8(0x02)).dynamicCast<IncomingIncompleteSmsMessage>();
    ASSERT_TRUE(sms);
    EXPECT_EQ(sms->GetReadyPartsCount(), 2);
    EXPECT_EQ(sms->GetPartsCount(), 2);
    EXPECT_EQ(sms->GetPartTimeStamp(1), DateTime::MinValue);
    EXPECT_TRUE(sms->IsPartReady(0));
    EXPECT_FALSE(sms->IsPartReady(1));
}

TEST(MessageKindsTest, IncompleteSmsContentMarksMissingParts)
{
    IncomingIncompleteSmsMessage sms;
    sms.SetPartsCount(3);
    sms.SetPart(1, "B");
    EXPECT_EQ(sms.GetContent(), "???B???");
    EXPECT_EQ(sms.GetReadyPartsCount(), 0);
    sms.SetPartsCount(2);
    EXPECT_EQ(sms.GetPart(1), "");
}

TEST(MessageKindsTest, IndexesBeyondThePartsAreReportedAndIgnored)
{
    Zorv::Testing::AssertRecorder recorder;
    IncomingIncompleteSmsMessage incomplete;
    incomplete.SetPartsCount(2);
    incomplete.SetPart(2, "X");
    incomplete.SetPartTimeStamp(200, DateTime(Stamp));
    EXPECT_EQ(incomplete.GetPart(5), "");
    EXPECT_FALSE(incomplete.IsPartReady(2));
    EXPECT_EQ(incomplete.GetContent(), "");
    EXPECT_EQ(incomplete.GetPartsCount(), 2);

    IncomingSimpleSmsMessage simple;
    EXPECT_EQ(simple.GetPartTimeStamp(0), DateTime::MinValue);
    simple.SetPartTimeStamp(0, DateTime(Stamp));
    EXPECT_EQ(simple.GetPartsCount(), 0);
    EXPECT_EQ(recorder.GetReports().size(), 6);
}

TEST(MessageKindsTest, ChatCollectsTheDialogue)
{
    ChatUssdMessage chat;
    chat.AddMessage("a");
    EXPECT_EQ(chat.GetContent(), "a");
    chat.AddMessage("x");
    EXPECT_EQ(chat.GetContent(), "a\n\nx");
}

TEST(MessageKindsTest, CustomMessageKeepsAnyPropertyAndItsTypes)
{
    auto custom = QSharedPointer<IncomingCustomMessage>::create();
    custom->SetPropertyVariant("anything", QStringList{"x", "y"});
    custom->SetProperty("reference", static_cast<unsigned short>(513));
    custom->SetTimeStamp(DateTime(Stamp));
    // The 4.8 stream numbers an unsigned short variant 133 (later versions 36).
    EXPECT_TRUE(Write(custom).contains(QByteArray::fromHex("00000085000201")));
    QSharedPointer<Message> const read = Read(Write(custom));
    ASSERT_TRUE(read.dynamicCast<IncomingCustomMessage>());
    EXPECT_EQ(read->ToVariantMap(), custom->ToVariantMap());
    EXPECT_EQ(read->GetPropertyVariant("reference").userType(), int(QMetaType::UShort));
    EXPECT_EQ(read->GetDirection(), MESSAGE_DIRECTION_Incoming);
}

// Stored custom messages hold their stamps as local wall-clock time; these
// bytes were written in Moscow, whose offset was +4 in May 2014 and +3 from
// 26 October 2014.
TEST(MessageKindsTest, CustomMessageStampsAreLocalTimeInItsMap)
{
    Zorv::Testing::TimeZone moscow("Europe/Moscow");
    DateTime const may(1400579110);    // 2014-05-20 09:45:10 UTC
    DateTime const november(1414908000); // 2014-11-02 06:00:00 UTC
    QByteArray const map = QtStreamBytes()
                               .U32(7)
                               .Str("timeStamp").DateTimeVariant(2456798, 49510000, char(0xFF))
                               .Str("sendingStatus").IntVariant(0)
                               .Str("partTimeStamps").ListVariant(2)
                               .DateTimeVariant(2456798, 49510000, char(0xFF))
                               .DateTimeVariant(2456964, 32400000, char(0xFF))
                               .Str("messageId").StrVariant("id")
                               .Str("kind").IntVariant(10)
                               .Str("isUnread").BoolVariant(true)
                               .Str("direction").IntVariant(1)
                               .Get();
    QByteArray const expected = WireBytes().Bool(true).I32(10).I32(map.size()).Raw(map);

    auto custom = QSharedPointer<IncomingCustomMessage>::create();
    custom->SetMessageId("id");
    custom->SetTimeStamp(may);
    custom->SetProperty("partTimeStamps", QList<DateTime>{may, november});
    ASSERT_EQ(Write(custom).toHex(), expected.toHex());

    QSharedPointer<Message> const read = Read(expected);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetTimeStamp(), may);
    EXPECT_EQ(read->GetProperty<QList<DateTime>>("partTimeStamps"), (QList<DateTime>{may, november}));
    EXPECT_EQ(Write(read), expected);
}

TEST(MessageKindsTest, CustomMapCutShortAddsNothing)
{
    QByteArray const broken = QtStreamBytes().U32(1).Str("kind").Get();
    QSharedPointer<Message> const read = Read(WireBytes().Bool(true).I32(10).I32(broken.size()).Raw(broken));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetKind(), MESSAGE_KIND_IncomingCustom);
    EXPECT_EQ(read->GetMessageId().size(), 36);
    EXPECT_EQ(read->ToVariantMap().size(), 5);
}

TEST(MessageKindsTest, StoredKindInACustomMapCannotChangeTheKind)
{
    for (int storedKind : {static_cast<int>(MESSAGE_KIND_OutgoingSms), 6684630})
    {
        QByteArray const map = QtStreamBytes().U32(1).Str("kind").IntVariant(storedKind).Get();
        QSharedPointer<Message> const read = Read(WireBytes().Bool(true).I32(10).I32(map.size()).Raw(map));
        ASSERT_TRUE(read.dynamicCast<IncomingCustomMessage>());
        EXPECT_EQ(read->GetKind(), MESSAGE_KIND_IncomingCustom);
        EXPECT_TRUE(read->Clone().dynamicCast<IncomingCustomMessage>());
    }
}

TEST(MessageKindsTest, KindIsNotAnOrdinaryProperty)
{
    Zorv::Testing::AssertRecorder asserts;
    auto custom = QSharedPointer<IncomingCustomMessage>::create();
    custom->SetPropertyVariant("kind", static_cast<int>(MESSAGE_KIND_OutgoingSms));
    EXPECT_EQ(custom->GetKind(), MESSAGE_KIND_IncomingCustom);
    EXPECT_EQ(asserts.GetReports().size(), 1);
}

// The map a custom message stores, with one value of every type a message holds.
TEST(MessageKindsTest, CustomMapWithEveryHeldTypeReadsBack)
{
    QVariantMap nested{{"list", QVariantList{1, QString("x"), QVariantList{true}}}, {"bytes", QByteArray("b")}};
    QVariantMap const values{
        {"bool", true},
        {"int", -2},
        {"uint", 3u},
        {"ushort", QVariant::fromValue<unsigned short>(4)},
        {"uchar", QVariant::fromValue<unsigned char>(5)},
        {"longlong", QVariant::fromValue<qlonglong>(-6000000000LL)},
        {"double", 6.5},
        {"string", QString("text")},
        {"nullString", QString()},
        {"stringList", QStringList{"a", "b"}},
        {"bytes", QByteArray("\x00\x01", 2)},
        {"time", QDateTime::fromMSecsSinceEpoch(1000000000000LL, Qt::UTC)},
        {"list", QVariantList{1, 2.5, QString("z")}},
        {"map", nested},
        {"invalid", QVariant()},
    };
    auto custom = QSharedPointer<IncomingCustomMessage>::create();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        custom->SetPropertyVariant(it.key(), it.value());
    QSharedPointer<Message> const read = Read(Write(custom));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->ToVariantMap(), custom->ToVariantMap());
    EXPECT_EQ(Write(read), Write(custom));
}

// Maps Qt's own reader would recurse on without end or reserve unbounded room
// for; each is refused before Qt reads it.
TEST(MessageKindsTest, HostileCustomMapsAreRefused)
{
    auto nestedLists = [](int depth) {
        QtStreamBytes bytes;
        bytes.U32(1).Str("n");
        for (int level = 0; level < depth; ++level)
            bytes.VariantHead(9).U32(1);
        return bytes.VariantHead(2).U32(0).Get();
    };
    auto nestedMaps = [](int depth) {
        QtStreamBytes bytes;
        bytes.U32(1).Str("m");
        for (int level = 0; level < depth; ++level)
            bytes.VariantHead(8).U32(1).Str("m");
        return bytes.VariantHead(1).Raw(QByteArray(1, '\1')).Get();
    };
    struct Case
    {
        char const* name;
        QByteArray map;
        bool refused;
    } const cases[] = {
        {"ListsNested40000Deep", nestedLists(40000), true},
        {"ListsAtTheDepthLimit", nestedLists(PropertyMapLayout::MaxDepth - 1), false},
        {"ListsOneBeyondTheLimit", nestedLists(PropertyMapLayout::MaxDepth), true},
        {"MapsNestedDeep", nestedMaps(100), true},
        {"HugeListCount", QtStreamBytes().U32(1).Str("n").VariantHead(9).U32(0x7fffffff).Get(), true},
        {"HugeStringListCount", QtStreamBytes().U32(1).Str("n").VariantHead(11).U32(0x40000000).Get(), true},
        {"HugeMapCount", QtStreamBytes().U32(0x7fffffff).Str("n").IntVariant(1).Get(), true},
        {"CountBeyondTheBytes", QtStreamBytes().U32(5).Str("kind").Get(), true},
        {"UserType", QtStreamBytes().U32(1).Str("n").VariantHead(127).Str("QRect").Get(), true},
        {"OtherType", QtStreamBytes().U32(1).Str("n").VariantHead(19).U32(1).Get(), true},
        {"OddStringKey", QtStreamBytes().U32(1).U32(3).Raw("abc").IntVariant(1).Get(), true},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProtocolMessage stream;
        stream.AppendBuffer(WireBytes().Bool(true).I32(10).I32(c.map.size()).Raw(c.map));
        QSharedPointer<Message> target = Message::Create(MESSAGE_KIND_ChatUssd);
        if (c.refused)
        {
            EXPECT_THROW(Message::Deserialize(stream, target), Zorv::Communication::SerializationException);
            EXPECT_TRUE(target.isNull());
        }
        else
        {
            Message::Deserialize(stream, target);
            ASSERT_TRUE(target);
            EXPECT_TRUE(target->ToVariantMap().contains("n"));
        }
    }
}
