#include "Basis/Network/Messages/IncomingSmsMessages.h"
#include "ModemLink/Network/Private/Facilities/GsmUtils.h"
#include "tests/support/CaseName.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using Zorv::Network::Private::Facilities::GsmUtils;
using Zorv::System::DateTime;
using Zorv::Testing::AssertRecorder;
using Zorv::Testing::CaseName;
using Zorv::Testing::LogCapture;
using namespace Zorv::Network::Messages;
using namespace Zorv::Network;

namespace {

// 2024-02-12 10:34:02 at UTC+4 in every DELIVER below.
DateTime const SentAt(false, 2024, 2, 12, 6, 34, 2);
QString const Sender = "+491701234567";

struct DeliverCase
{
    char const* name;
    char const* pdu;
    MESSAGE_KIND kind;
    QString address;
    QString content;
    int reference;
    int partsCount;
    int partNumber;
};

class DecodeDeliverTest : public testing::TestWithParam<DeliverCase>
{
};

TEST_P(DecodeDeliverTest, GivesTheMessageOfTheTpdu)
{
    DeliverCase const& expected = GetParam();
    QSharedPointer<Message> const message = GsmUtils::DecodeSms(expected.pdu);
    ASSERT_FALSE(message.isNull());
    ASSERT_EQ(message->GetKind(), expected.kind);
    EXPECT_EQ(message->GetAddress(), expected.address);
    EXPECT_EQ(message->GetContent(), expected.content);
    EXPECT_EQ(message->GetTimeStamp(), SentAt);
    if (expected.kind == MESSAGE_KIND_IncomingPartialSms)
    {
        auto const part = message.staticCast<IncomingPartialSmsMessage>();
        EXPECT_EQ(part->GetMessageReference(), expected.reference);
        EXPECT_EQ(part->GetPartsCount(), expected.partsCount);
        EXPECT_EQ(part->GetPartNumber(), expected.partNumber);
    }
    else
    {
        auto const whole = message.staticCast<IncomingSimpleSmsMessage>();
        EXPECT_EQ(whole->GetMessageReference(), expected.reference);
        EXPECT_EQ(whole->GetPartsCount(), 1);
        EXPECT_EQ(whole->GetPartTimeStamp(0), SentAt);
    }
}

INSTANTIATE_TEST_SUITE_P(
    GoldenPdus, DecodeDeliverTest,
    testing::Values(
        DeliverCase{"Default7Bit",
                    "06919471000000040C919471103254760000422021014320610DC8329BFD6681EE6F399B1C02",
                    MESSAGE_KIND_IncomingSimpleSms, Sender, "Hello, world!", 0, 1, 0},
        // Eight septets fill seven octets: the user-data length keeps the last "@".
        DeliverCase{"TrailingAtByTheLength",
                    "06919471000000040C919471103254760000422021014320610861F1985C369F01",
                    MESSAGE_KIND_IncomingSimpleSms, Sender, "abcdefg@", 0, 1, 0},
        DeliverCase{"ExtensionCharacters",
                    "06919471000000040C91947110325476000042202101432061129BF286B7F16D509BD4A6B7A16C5E1B20",
                    MESSAGE_KIND_IncomingSimpleSms, Sender, QString::fromUtf8("€[]{}~^\\|"), 0, 1, 0},
        DeliverCase{"Default7BitWith8BitReference",
                    "06919471000000440C919471103254760000422021014320610F050003A70302E061391D44BFBF01",
                    MESSAGE_KIND_IncomingPartialSms, Sender, "part two", 167, 3, 2},
        DeliverCase{"Default7BitWith16BitReference",
                    "06919471000000440C919471103254760000422021014320610B0608040102020161F118",
                    MESSAGE_KIND_IncomingPartialSms, Sender, "abc", 258, 2, 1},
        DeliverCase{"EightBitWith8BitReference",
                    "06919471000000440C919471103254760004422021014320610C050003A703020102414243E9",
                    MESSAGE_KIND_IncomingPartialSms, Sender, QString::fromUtf8("\x01\x02" "ABCé"), 167, 3, 2},
        DeliverCase{"Ucs2With16BitReferenceAndNationalSender",
                    "06919471000000440A8130103254760008422021014320611906080401020201041F044004380432043504420020D83DDE00",
                    MESSAGE_KIND_IncomingPartialSms, "0301234567", QString::fromUtf8("Привет 😀"), 258, 2, 1},
        DeliverCase{"AlphanumericSender",
                    "06919471000000040ED049B7F92D0CBBD700004220210143206109C337B90C8AC96634",
                    MESSAGE_KIND_IncomingSimpleSms, "InfoBank", "Code 1234", 0, 1, 0},
        DeliverCase{"NoServiceCentreAndPortHeaderOnly",
                    "00440C91947110325476000442202101432061090605040B8423F04142",
                    MESSAGE_KIND_IncomingSimpleSms, Sender, "AB", 0, 1, 0},
        DeliverCase{"CodingGroupF4IsEightBit",
                    "00040C9194711032547600F442202101432061024142",
                    MESSAGE_KIND_IncomingSimpleSms, Sender, "AB", 0, 1, 0},
        // Hex digits in lower case read as in upper case, in every field.
        DeliverCase{"LowerCaseUcs2",
                    "06919471000000440a8130103254760008422021014320611906080401020201041f044004380432043504420020d83dde00",
                    MESSAGE_KIND_IncomingPartialSms, "0301234567", QString::fromUtf8("Привет 😀"), 258, 2, 1},
        DeliverCase{"LowerCaseAlphanumericSenderAnd7Bit",
                    "06919471000000040ed049b7f92d0cbbd700004220210143206109c337b90c8ac96634",
                    MESSAGE_KIND_IncomingSimpleSms, "InfoBank", "Code 1234", 0, 1, 0}),
    CaseName());

TEST(DecodeSmsTest, StatusReportCarriesReferenceTimesAndStatus)
{
    QSharedPointer<Message> const message =
        GsmUtils::DecodeSms("00062A0C91947110325476422021014320614220210143902900");
    ASSERT_FALSE(message.isNull());
    ASSERT_EQ(message->GetKind(), MESSAGE_KIND_IncomingSmsStatusReport);
    auto const report = message.staticCast<IncomingSmsStatusReportMessage>();
    EXPECT_EQ(report->GetMessageReference(), 0x2A);
    EXPECT_EQ(report->GetAddress(), Sender);
    EXPECT_EQ(report->GetTimeStamp(), SentAt);
    EXPECT_EQ(report->GetDischargeTime(), DateTime(false, 2024, 2, 12, 13, 34, 9));
    EXPECT_EQ(report->GetStatusCode(), 0);
}

TEST(DecodeSmsTest, StoredSubmitGivesNoMessageAndNoWarning)
{
    LogCapture log;
    EXPECT_TRUE(GsmUtils::DecodeSms("0001000B919710325476F8000003E8329B").isNull());
    EXPECT_EQ(GsmUtils::GetMessageType("0791947100000000010203"), 1);
    EXPECT_FALSE(log.ReadAll().contains("WARN"));
}

struct BadPduCase
{
    char const* name;
    char const* pdu;
    char const* reason;
};

class DecodeBadPduTest : public testing::TestWithParam<BadPduCase>
{
};

TEST_P(DecodeBadPduTest, GivesNoMessageAndAWarning)
{
    LogCapture log;
    EXPECT_TRUE(GsmUtils::DecodeSms(GetParam().pdu).isNull());
    QString const text = log.ReadAll();
    EXPECT_TRUE(text.contains("WARN")) << text.toStdString();
    EXPECT_TRUE(text.contains(GetParam().reason)) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Pdus, DecodeBadPduTest,
    testing::Values(BadPduCase{"Empty", "", "truncated"},
                    BadPduCase{"MessageType3", "0003", "reserved message type 3"},
                    BadPduCase{"ServiceCentreBeyondText", "0791947100", "truncated"},
                    BadPduCase{"CutInTimeStamp", "00040C91947110325476000042202101", "truncated"},
                    BadPduCase{"CutInUserData", "00040C919471103254760000422021014320610DC8329BFD66", "truncated"},
                    BadPduCase{"SeptetLengthAbove160", "00040C919471103254760000422021014320FFA1", "user data length"},
                    BadPduCase{"OctetLengthAbove140", "00040C9194711032547600044220210143206190", "user data length"},
                    BadPduCase{"AddressLengthAbove20", "00042A919471103254760000", "address length"},
                    BadPduCase{"HeaderLongerThanUserData", "00440C9194711032547600044220210143206102050003A70302",
                               "longer than the user data"},
                    BadPduCase{"HeaderElementPastHeaderEnd",
                               "00440C9194711032547600044220210143206106030005010203", "header element"},
                    BadPduCase{"StatusReportCut", "00062A0C919471103254764220210143", "truncated"}),
    CaseName());

TEST(DecodeSmsTest, FullSeptetMessageAndFillerSeptet)
{
    QString const text(160, QLatin1Char('x'));
    QSharedPointer<Message> const full =
        GsmUtils::DecodeSms("00040C91947110325476000042202101432061A0" + GsmUtils::Encode7Bit(text, 0));
    ASSERT_FALSE(full.isNull());
    EXPECT_EQ(full->GetContent(), text);
    // Seven characters fill seven octets; the filler septet is cut by TP-UDL.
    QSharedPointer<Message> const seven =
        GsmUtils::DecodeSms("00040C91947110325476000042202101432061" "07" "61F1985C369F01");
    ASSERT_FALSE(seven.isNull());
    EXPECT_EQ(seven->GetContent(), "abcdefg");
}

TEST(DecodeSmsTest, EuroCountsTwoSeptetsOfTheLength)
{
    QSharedPointer<Message> const message = GsmUtils::DecodeSms(
        "00040C91947110325476000042202101432061" "03" + GsmUtils::Encode7Bit(QString::fromUtf8("a€"), 0));
    ASSERT_FALSE(message.isNull());
    EXPECT_EQ(message->GetContent(), QString::fromUtf8("a€"));
}

TEST(DecodeSmsTest, OddHeadersAndEncodingsAreReportedAndStillDecoded)
{
    AssertRecorder asserts;
    QSharedPointer<Message> const empty = GsmUtils::DecodeSms("00040C9194711032547600004220210143206100");
    ASSERT_FALSE(empty.isNull());
    EXPECT_EQ(empty->GetContent(), "");

    // IEI 0 with IEL 4: two octets are still read as count and number.
    QSharedPointer<Message> const odd =
        GsmUtils::DecodeSms("00440C9194711032547600044220210143206109" "06000403020500" "4142");
    ASSERT_FALSE(odd.isNull());
    ASSERT_EQ(odd->GetKind(), MESSAGE_KIND_IncomingPartialSms);
    EXPECT_EQ(odd.staticCast<IncomingPartialSmsMessage>()->GetPartsCount(), 3);
    EXPECT_EQ(odd.staticCast<IncomingPartialSmsMessage>()->GetPartNumber(), 2);
    EXPECT_EQ(odd->GetContent(), "AB");

    QSharedPointer<Message> const reserved = GsmUtils::DecodeSms("00040C9194711032547600" "0C" "42202101432061" "02" "4142");
    ASSERT_FALSE(reserved.isNull());
    EXPECT_EQ(reserved->GetContent(), "");

    QString const reports = asserts.GetReports().join("\n");
    EXPECT_TRUE(reports.contains("textLen > 0")) << reports.toStdString();
    EXPECT_TRUE(reports.contains("Unknown combination: IEID = 0, IELen = 4")) << reports.toStdString();
    EXPECT_TRUE(reports.contains("Unknown encoding: 12")) << reports.toStdString();
}

TEST(PduFieldTest, AddressForms)
{
    struct
    {
        char const* field;
        char const* address;
        int length;
    } const cases[] = {
        {"0B912143658709F1", "+12345678901", 16},     {"0B812143658709F1", "12345678901", 16},
        {"0ED049B7F92D0CBBD7", "InfoBank", 18},       {"04812143", "1234", 8},
        {"0381A1F2", "1A2", 8},                       {"0B9121", "+12", 6},
    };
    for (auto const& item : cases)
    {
        int position = 0;
        EXPECT_EQ(GsmUtils::ParseAddress(item.field, position), item.address) << item.field;
        EXPECT_EQ(position, item.length) << item.field;
    }
}

TEST(PduFieldTest, TimeStampIsReadInItsOwnTimeZone)
{
    struct
    {
        char const* field;
        DateTime utc;
    } const cases[] = {
        {"42202101432021", DateTime(false, 2024, 2, 12, 7, 34, 2)},
        {"42202101432029", DateTime(false, 2024, 2, 12, 13, 34, 2)},
        {"42202101432000", DateTime(false, 2024, 2, 12, 10, 34, 2)},
        {"422021014320F0", DateTime(false, 2024, 2, 12, 10, 34, 2)},
        {"4220210143XX00", DateTime(false, 2024, 2, 12, 10, 34, 0)},
    };
    for (auto const& item : cases)
    {
        int position = 0;
        EXPECT_EQ(GsmUtils::ParseTimestamp(item.field, position), item.utc) << item.field;
        EXPECT_EQ(position, 14);
    }
}

} // namespace
