#include "Basis/Network/Message.h"
#include "Basis/Network/Messages/IncomingSmsMessages.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/WireBytes.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Zorv::Network;
using Zorv::Communication::ProtocolMessage;
using Zorv::Communication::SerializationException;
using Zorv::System::DateTime;
using Zorv::Testing::WireBytes;

TEST(MessageTest, NewMessagesTakeDirectionAndDefaultsFromTheirKind)
{
    struct Row { MESSAGE_KIND kind; MESSAGE_DIRECTION direction; bool unread; };
    Row const rows[] = {
        {MESSAGE_KIND_OutgoingSms, MESSAGE_DIRECTION_Outgoing, false},
        {MESSAGE_KIND_OutgoingPartialSms, MESSAGE_DIRECTION_Outgoing, false},
        {MESSAGE_KIND_IncomingSimpleSms, MESSAGE_DIRECTION_Incoming, true},
        {MESSAGE_KIND_IncomingPartialSms, MESSAGE_DIRECTION_Incoming, true},
        {MESSAGE_KIND_IncomingIncompleteSms, MESSAGE_DIRECTION_Incoming, true},
        {MESSAGE_KIND_IncomingSmsStatusReport, MESSAGE_DIRECTION_Incoming, true},
        {MESSAGE_KIND_OutgoingUssd, MESSAGE_DIRECTION_Outgoing, true},
        {MESSAGE_KIND_IncomingUssd, MESSAGE_DIRECTION_Incoming, true},
        {MESSAGE_KIND_ChatUssd, MESSAGE_DIRECTION_Chat, false},
        {MESSAGE_KIND_CancelUssd, MESSAGE_DIRECTION_Outgoing, false},
        {MESSAGE_KIND_IncomingCustom, MESSAGE_DIRECTION_Incoming, true},
    };
    QRegularExpression const guidText("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
    for (Row const& row : rows)
    {
        SCOPED_TRACE(row.kind);
        QSharedPointer<Message> const message = Message::Create(row.kind);
        EXPECT_EQ(message->GetKind(), row.kind);
        EXPECT_EQ(message->GetDirection(), row.direction);
        EXPECT_EQ(message->IsUnread(), row.unread);
        EXPECT_EQ(message->GetSendingStatus(), MESSAGE_SENDING_STATUS_New);
        EXPECT_TRUE(guidText.match(message->GetMessageId()).hasMatch()) << message->GetMessageId().toStdString();
    }
    EXPECT_NE(Message::Create(MESSAGE_KIND_OutgoingSms)->GetMessageId(),
              Message::Create(MESSAGE_KIND_OutgoingSms)->GetMessageId());
}

TEST(MessageTest, UnknownKindIsAnUnexpectedSwitchValueWhenBuilt)
{
    Zorv::Testing::AssertRecorder recorder;
    EXPECT_THROW(Message::Create(MESSAGE_KIND(11)), int);
    EXPECT_THROW(Message::FromVariantMap({{"kind", 11}}), int);
    EXPECT_EQ(recorder.GetReports().size(), 2);
}

TEST(MessageTest, PropertiesKeepTheirTypesAndEmptyValues)
{
    QSharedPointer<Message> const message = Message::Create(MESSAGE_KIND_IncomingSimpleSms);
    EXPECT_EQ(message->GetTimeStamp(), DateTime::MinValue);
    EXPECT_EQ(message->GetAddress(), "");
    EXPECT_FALSE(message->GetPropertyVariant("address").isValid());

    message->SetProperty("reference", static_cast<unsigned short>(7));
    message->SetProperty("count", static_cast<unsigned char>(3));
    message->SetTimeStamp(DateTime(1000000));
    EXPECT_EQ(message->GetPropertyVariant("reference").userType(), int(QMetaType::UShort));
    EXPECT_EQ(message->GetPropertyVariant("count").userType(), int(QMetaType::UChar));
    EXPECT_EQ(message->GetPropertyVariant("timeStamp").userType(), int(QMetaType::QDateTime));
    EXPECT_EQ(message->GetPropertyVariant("kind").userType(), int(QMetaType::Int));
    EXPECT_EQ(message->GetTimeStamp(), DateTime(1000000));

    message->SetPropertyVariant("address", 42);
    EXPECT_EQ(message->GetAddress(), "42");
    message->SetPropertyVariant("isUnread", QVariant::fromValue(QStringList{"a", "b"}));
    EXPECT_FALSE(message->IsUnread());
}

TEST(MessageTest, VariantMapAndCloneKeepEveryProperty)
{
    QSharedPointer<Message> const empty = Message::FromVariantMap({});
    EXPECT_EQ(empty->GetKind(), MESSAGE_KIND_OutgoingSms);
    EXPECT_TRUE(empty->ToVariantMap().isEmpty());
    EXPECT_EQ(empty->GetMessageId(), "");
    EXPECT_FALSE(empty->IsUnread());

    QSharedPointer<Message> const source = Message::Create(MESSAGE_KIND_IncomingIncompleteSms);
    source->SetPropertyVariant("custom", "kept");
    QSharedPointer<Message> const clone = source->Clone();
    EXPECT_TRUE(clone.dynamicCast<Messages::IncomingIncompleteSmsMessage>());
    EXPECT_EQ(clone->ToVariantMap(), source->ToVariantMap());
    clone->SetContent("changed");
    source->SetPropertyVariant("custom", "other");
    EXPECT_EQ(source->GetContent(), "");
    EXPECT_EQ(clone->GetPropertyVariant("custom").toString(), "kept");
}

TEST(MessageTest, NullMessageIsOneZeroByte)
{
    ProtocolMessage message;
    Message::Serialize(message, QSharedPointer<Message>());
    EXPECT_EQ(Zorv::Testing::BytesOf(message).toHex(), "00");
    QSharedPointer<Message> read = Message::Create(MESSAGE_KIND_OutgoingSms);
    Message::Deserialize(message, read);
    EXPECT_TRUE(read.isNull());
}

TEST(MessageTest, UnknownKindFromTheWireIsASerializationError)
{
    for (int kind : {11, -1, 0x7fffffff})
    {
        ProtocolMessage message;
        message.AppendBuffer(WireBytes().Bool(true).I32(kind).Zeros(64));
        QSharedPointer<Message> read = Message::Create(MESSAGE_KIND_OutgoingSms);
        EXPECT_THROW(Message::Deserialize(message, read), SerializationException) << kind;
        EXPECT_TRUE(read.isNull());
    }
}

TEST(MessageTest, ListsOfMessagesUseTheSharedForm)
{
    QList<QSharedPointer<Message>> messages{Message::Create(MESSAGE_KIND_ChatUssd), QSharedPointer<Message>()};
    ProtocolMessage message;
    message << messages;
    QList<QSharedPointer<Message>> read;
    message >> read;
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0]->GetMessageId(), messages[0]->GetMessageId());
    EXPECT_TRUE(read[1].isNull());
}
