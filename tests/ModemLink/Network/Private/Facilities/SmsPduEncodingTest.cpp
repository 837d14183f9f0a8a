#include "Basis/Network/Messages/IncomingSmsMessages.h"
#include "ModemLink/Network/Private/Facilities/GsmUtils.h"
#include "tests/support/CaseName.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using Zorv::Network::Private::Facilities::GsmUtils;
using Zorv::System::TimeSpan;
using Zorv::Testing::CaseName;
using Zorv::Testing::LogCapture;
using namespace Zorv::Network::Messages;
using namespace Zorv::Network;

namespace {

QString const Cyrillic = QString::fromUtf8("Ж");
QString const Euro = QString::fromUtf8("€");
QString const Emoji = QString::fromUtf8("😀");

QStringList Encode(QString const& text, QString const& address = "+79012345678", bool statusReport = false,
                   unsigned short reference = 0x1A7)
{
    QSharedPointer<OutgoingSmsMessage> message(new OutgoingSmsMessage());
    message->SetAddress(address);
    message->SetContent(text);
    message->SetStatusReportRequired(statusReport);
    message->SetMessageReference(reference);
    return GsmUtils::EncodeSms(message);
}

// The head of every PDU to +79012345678: no service centre, first octet, TP-MR
// 0xA7, the number, TP-PID and TP-DCS.
QString Head(char const* firstOctet, char const* dcs)
{
    return QString("00") + firstOctet + "A70B919710325476F800" + dcs;
}

int UserDataLength(QString const& pdu, QString const& head)
{
    int position = head.size();
    return GsmUtils::ParseOctet(pdu, position);
}

QString Repeat(QString const& text, int times)
{
    return text.repeated(times);
}

TEST(EncodeSmsTest, SinglePdus)
{
    EXPECT_EQ(Encode("hello"), QStringList(Head("01", "00") + "05E8329BFD06"));
    EXPECT_EQ(Encode("hello", "01234567", true),
              QStringList("0021A7088110325476" "0000" "05E8329BFD06"));
    EXPECT_EQ(Encode(""), QStringList(Head("01", "00") + "00"));
    EXPECT_EQ(Encode(Emoji), QStringList(Head("01", "08") + "04D83DDE00"));
    // "*" and "#" take their semi-octet values; a "+" inside the number has none.
    EXPECT_EQ(Encode("a", "*100#+1"), QStringList("0001A70681" "1A001B" "0000" "0161"));

    QStringList const full = Encode(QString(160, QLatin1Char('x')));
    ASSERT_EQ(full.size(), 1);
    EXPECT_EQ(UserDataLength(full[0], Head("01", "00")), 160);
    QStringList const cyrillic = Encode(Repeat(Cyrillic, 70));
    ASSERT_EQ(cyrillic.size(), 1);
    EXPECT_TRUE(cyrillic[0].startsWith(Head("01", "08") + "8C"));
    EXPECT_EQ(Encode(QString(50, QLatin1Char('a')) + Cyrillic)[0].mid(Head("01", "08").size() - 2, 2), "08");
}

// A SUBMIT as the recipient gets it: the same user data in a DELIVER.
QString SubmitToDeliver(QString const& submit)
{
    int position = 6;
    int const digits = GsmUtils::ParseOctet(submit, position);
    int const addressEnd = position + 2 + digits + digits % 2;
    int const firstOctet = submit.mid(2, 2).toInt(nullptr, 16);
    return "00" + GsmUtils::GetOctet((firstOctet & 0x40) | 0x04) + submit.mid(6, addressEnd - 6) + "00" +
           submit.mid(addressEnd + 2, 2) + "42202101432000" + submit.mid(addressEnd + 4);
}

struct SplitCase
{
    char const* name;
    QString text;
    char const* dcs;
    QList<int> partLengths;
    QList<int> userDataLengths;
};

class EncodeSplitTest : public testing::TestWithParam<SplitCase>
{
};

TEST_P(EncodeSplitTest, PartsEndAtTheirCapacity)
{
    SplitCase const& expected = GetParam();
    QStringList const pdus = Encode(expected.text);
    ASSERT_EQ(pdus.size(), expected.partLengths.size());
    QString const head = Head("41", expected.dcs);
    for (int index = 0; index < pdus.size(); ++index)
    {
        ASSERT_TRUE(pdus[index].startsWith(head)) << index;
        EXPECT_EQ(UserDataLength(pdus[index], head), expected.userDataLengths[index]) << index;
        QString const header = QString("050003A7%1%2").arg(pdus.size(), 2, 16, QLatin1Char('0')).arg(index + 1, 2, 16,
                                                                                                  QLatin1Char('0'));
        EXPECT_EQ(pdus[index].mid(head.size() + 2, 12), header.toUpper()) << index;
        QSharedPointer<Message> const part = GsmUtils::DecodeSms(SubmitToDeliver(pdus[index]));
        ASSERT_FALSE(part.isNull()) << index;
        EXPECT_EQ(part->GetContent().size(), expected.partLengths[index]) << index;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EncodeSplitTest,
    testing::Values(SplitCase{"Septets161", QString(161, QLatin1Char('x')), "00", {153, 8}, {160, 15}},
                    SplitCase{"EuroNotSplitFromEscape", QString(152, QLatin1Char('x')) + Euro + QString(10, 'y'), "00",
                              {152, 11}, {159, 19}},
                    SplitCase{"Ucs2Units71", Repeat(Cyrillic, 71), "08", {67, 4}, {140, 14}},
                    SplitCase{"SurrogatePairNotSplit", Repeat(Cyrillic, 66) + Emoji + Repeat(Cyrillic, 10), "08",
                              {66, 12}, {138, 30}},
                    SplitCase{"FiftyOneFullParts", QString(51 * 153, QLatin1Char('x')), "00",
                              QVector<int>(51, 153).toList(), QVector<int>(51, 160).toList()}),
    CaseName());

TEST(EncodeSmsTest, TextBeyondFiftyOnePartsIsNotSent)
{
    LogCapture log;
    EXPECT_TRUE(Encode(QString(51 * 153 + 1, QLatin1Char('x'))).isEmpty());
    EXPECT_TRUE(Encode(Repeat(Cyrillic, 51 * 67 + 1)).isEmpty());
    EXPECT_TRUE(log.ReadAll().contains("needs more than 51 parts"));
}

class RoundTripTest : public testing::TestWithParam<QString>
{
};

TEST_P(RoundTripTest, DecodedPartsJoinToTheText)
{
    QStringList const pdus = Encode(GetParam());
    ASSERT_FALSE(pdus.isEmpty());
    QString joined;
    for (int index = 0; index < pdus.size(); ++index)
    {
        QSharedPointer<Message> const message = GsmUtils::DecodeSms(SubmitToDeliver(pdus[index]));
        ASSERT_FALSE(message.isNull()) << index;
        EXPECT_EQ(message->GetAddress(), "+79012345678");
        if (pdus.size() > 1)
        {
            ASSERT_EQ(message->GetKind(), MESSAGE_KIND_IncomingPartialSms);
            auto const part = message.staticCast<IncomingPartialSmsMessage>();
            EXPECT_EQ(part->GetMessageReference(), 0xA7);
            EXPECT_EQ(part->GetPartsCount(), pdus.size());
            EXPECT_EQ(part->GetPartNumber(), index + 1);
        }
        joined += message->GetContent();
    }
    EXPECT_EQ(joined, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RoundTripTest,
    testing::Values(QString::fromUtf8("Hello, @£$¥èéùìòç Øø Åå ΔΦΓΛΩΠΨΣΘΞ ÆæßÉ ¡ÄÖÑÜ§¿äöñüà\r\n"),
                    QString::fromUtf8("€[]{}~^\\|"), QString::fromUtf8("Prices: 5€ [a|b] {c~d} ^e\\f ").repeated(12),
                    QString(153 * 3, QLatin1Char('z')), QString::fromUtf8("Привет, мир! 😀 ").repeated(9),
                    QString::fromUtf8("😀").repeated(35), QString::fromUtf8("😀").repeated(36)));

TEST(MessageReferenceTest, FollowsTheTimeOfDay)
{
    struct
    {
        int hour, minute, second;
        int reference;
    } const cases[] = {{10, 5, 30, 210}, {12, 34, 56, 59}, {23, 59, 59, 244}, {0, 20, 0, 62}, {0, 10, 0, 1}};
    for (auto const& item : cases)
        EXPECT_EQ(GsmUtils::GetMessageReferenceForTime(TimeSpan(item.hour * 3600 + item.minute * 60 + item.second)),
                  item.reference);
}

} // namespace
