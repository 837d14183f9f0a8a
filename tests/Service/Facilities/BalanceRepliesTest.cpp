/*
 * Runs the balance manager through whole request rounds: it is started on command XML, the device
 * is reported ready, a refresh is asked for, and the network's reply is fed in as USSD or SMS. The
 * outcome is read from three records: the calls made to the agent, the texts sent and the log. The
 * table tests reuse one fixture for all their rows, so each round empties or marks these records
 * before its reply and ends by removing the manager and reporting the device absent.
 */
#include "tests/Service/Facilities/BalanceManagerFixture.h"

#include <QFile>

namespace BalanceTesting {

namespace {

// A balance command of network 250 99 with the case's responses, then one that
// announces an SMS from "Velanta" for the cases whose reply comes by SMS.
QByteArray BalanceCommand(QByteArray const& responses)
{
    // The case's responses come first, so the first of them is #0 in the warnings. The fixed last
    // response has an empty second group as its value and "by SMS" in its first, which marks the
    // reply as an announcement: the amount is then awaited from a sender matching Velanta.
    return "<CommandConfigs><CommandConfig NetworkId=\"25099\"><Commands><Command Id=\"balance\" Type=\"ussd\">"
           "<Request>*100#</Request><Responses>" +
           responses +
           "<Response><ResponseRegExp ValueCap=\"2\" SmsReplyCap=\"1\">(by SMS)()</ResponseRegExp>"
           "<SmsFromRegExp>Velanta</SmsFromRegExp><ResultPattern/></Response>"
           "</Responses></Command></Commands></CommandConfig></CommandConfigs>";
}

// The arguments are pasted into the XML unescaped, so an expression must not hold characters such
// as < or &. The amount replaces %1 with two decimals: a captured 7 gives "7.00 rub".
QByteArray Response(char const* caps, char const* expression, char const* result = "%1 rub")
{
    // The leading QByteArray makes each + a concatenation; two plain char pointers could not be
    // added.
    return QByteArray("<Response><ResponseRegExp ") + caps + ">" + expression +
           "</ResponseRegExp><SmsFromRegExp/><ResultPattern>" + result + "</ResultPattern></Response>";
}

// One full round: the configured responses, the reply fed in, and what must come out of it.
struct ReplyCase
{
    char const* name;
    QByteArray responses;
    // When set, the USSD answer is only the announcement and the reply text arrives as an SMS from
    // Velanta.
    bool bySms;
    char const* reply;
    QString balance; // empty: no result, so the request is sent again
    QStringList warnings;
};

class BalanceRepliesTest : public BalanceManagerFixture
{
};

} // namespace

TEST_F(BalanceRepliesTest, RepliesAgainstResponsesAsATable)
{
    // Group 1 is the optional minus and group 2 the amount; the inner group 3 only makes the comma
    // part optional and no cap refers to it.
    QByteArray const signedAmount = Response("MinusCap=\"1\" ValueCap=\"2\"", "Balance (-?)(\\d+(,\\d+)?)");
    // In the grouped row the first response captures "1 234,50", which is no number, so the second
    // is tried and its digits stop at the space: 1.00. In the doubled minus row group 1 takes one
    // minus and leaves "-5" as the value, which is refused. A cap left out reads as -1: without
    // MinusCap the amount still counts, but a wrong ValueCap gives no result. In the last row the
    // outer order is the lines of the reply, so "First 1" wins although the "Second" response is
    // listed earlier.
    ReplyCase const cases[] = {
        {"DecimalComma", signedAmount, false, "Balance 12,5", "12.50 rub", {}},
        {"MinusCapture", signedAmount, false, "Balance -12,5", "-12.50 rub", {}},
        {"GroupedDigitsAreNoNumberAndTheNextResponseIsTried",
         Response("MinusCap=\"1\" ValueCap=\"2\"", "Sum (-?)([\\d ,]+)") +
             Response("MinusCap=\"1\" ValueCap=\"2\"", "Sum (-?)(\\d+)"),
         false, "Sum 1 234,50", "1.00 rub",
         {"WARN the balance amount for operator 25099 in response #0 is not a number"}},
        {"DoubledMinusIsNoNumber", Response("MinusCap=\"1\" ValueCap=\"2\"", "Balance (-?)(-?\\d+)"), false,
         "Balance --5", "", {"WARN the balance amount for operator 25099 in response #0 is not a number"}},
        {"PatternWithoutMarker", Response("MinusCap=\"1\" ValueCap=\"2\"", "Balance ()(\\d+)", "Balance known"), false,
         "Balance 7", "Balance known", {}},
        {"MinusCapLeftOut", Response("ValueCap=\"1\"", "Balance (\\d+)"), false, "Balance 7", "7.00 rub",
         {"WARN balanceMinusCap for operator 25099 is wrong: -1"}},
        {"ValueCapOutOfRange", Response("ValueCap=\"2\"", "Balance (\\d+)"), false, "Balance 7", "",
         {"ERROR balanceValueCap for operator 25099 is wrong: 2"}},
        {"EmptyValueWithoutAnnouncingCapture", Response("ValueCap=\"1\"", "Balance(\\d*)"), false, "Balance", "",
         {"WARN balanceSmsReplyCap for operator 25099 is wrong: -1"}},
        {"AnEarlierLineWinsOverAnEarlierResponse",
         Response("MinusCap=\"1\" ValueCap=\"2\"", "Second ()(\\d+)", "A%1") +
             Response("MinusCap=\"1\" ValueCap=\"2\"", "First ()(\\d+)", "B%1"),
         true, "First 1\nSecond 2", "B1.00", {}},
    };
    for (ReplyCase const& reply : cases)
    {
        SCOPED_TRACE(reply.name);
        // The log keeps growing over the rows, so only the text after this mark belongs to the
        // current one.
        int const logMark = log_.ReadAll().size();
        StartManager(BalanceCommand(reply.responses));
        Report(Network::DEVICE_STATE_Ready);
        // Drops the calls made while starting, so that those counted below come from the reply.
        TakeAgentCalls();
        manager_->RefreshBalance(true, -1);
        if (reply.bySms)
        {
            Answer("*100#", "The balance follows by SMS");
            Receive("Velanta", reply.reply);
        }
        else
        {
            Answer("*100#", reply.reply);
        }
        QStringList const calls = TakeAgentCalls();
        EXPECT_EQ(calls.size(), reply.balance.isEmpty() ? 0 : 1);
        // The closing quote and comma pin the whole balance text, not just its start. value(0)
        // gives an empty string when no call was made, where an index would be out of range.
        EXPECT_TRUE(reply.balance.isEmpty() || calls.value(0).startsWith("SetBalance(\"" + reply.balance + "\", "))
            << calls.join(", ").toStdString();
        // A round that succeeds leaves this list empty although its request went out, so a *100#
        // found here is the repeat.
        EXPECT_EQ(TakeSent(), reply.balance.isEmpty() ? QStringList{"*100#"} : QStringList());
        EXPECT_EQ(Testing::BalanceManagerWarnings(log_.ReadAll().mid(logMark)), reply.warnings);
        manager_->Stop();
        manager_.reset();
        Report(Network::DEVICE_STATE_Absent);
    }
}

// The development network's own commands against the replies the device
// emulator, FakeModem and the kit's fake send, and the shapes real networks
// use in both languages; the result is the amount alone (the skin adds the unit).
TEST_F(BalanceRepliesTest, TheDevelopmentNetworkReadsRussianAndEnglishReplyShapes)
{
    QFile file(VELANTA_SOURCE_DIR "/Content/NetworkConfig/commandConfigs.xml");
    // Stops the test here, as without the file each shape would run on an empty configuration.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray const commands = file.readAll();
    struct Shape
    {
        char const* reply;
        char const* bySms; // the SMS that follows the reply, or null
        QString balance;   // empty: not understood, so asked again
    };
    // Covers the currency before or after the amount, comma and point, and both the hyphen and the
    // Unicode minus sign, which must give the same "-5.20". With a second number in the reply, as
    // in the bonus row, the first one is the balance.
    Shape const shapes[] = {
        {"Balance 12,5 rub", nullptr, "12.50"},
        {"Your balance is 12.50", nullptr, "12.50"},
        {"Balance: 0.00 RUB", nullptr, "0.00"},
        {"Balance: -3 rub.", nullptr, "-3.00"},
        {"Your balance is RUB 250.00. Thank you!", nullptr, "250.00"},
        {"Balance: RUB -7,10", nullptr, "-7.10"},
        {u8"Баланс: 345,67 руб.", nullptr, "345.67"},
        {u8"Ваш баланс -5,20 р.", nullptr, "-5.20"},
        {u8"Ваш баланс −5,20 р.", nullptr, "-5.20"},
        {u8"БАЛАНС 100 руб. Бонусы: 15", nullptr, "100.00"},
        {u8"Баланс: руб. 12,05", nullptr, "12.05"},
        {"Your balance is sent by SMS", u8"Баланс: 99,90 р.", "99.90"},
        {"Unknown request", nullptr, ""},
        {u8"Неизвестный запрос", nullptr, ""},
    };
    for (Shape const& shape : shapes)
    {
        SCOPED_TRACE(shape.reply);
        StartManager(commands);
        Report(Network::DEVICE_STATE_Ready);
        // These commands also ask for the phone number once the device is ready. That request is
        // answered and both records are emptied first, so that only the balance round is checked.
        Answer("*111#", "Your number is +79991234567");
        TakeAgentCalls();
        TakeSent();
        manager_->RefreshBalance(true, -1);
        Answer("*100#", QString::fromUtf8(shape.reply));
        if (shape.bySms != nullptr)
            Receive("Velanta", QString::fromUtf8(shape.bySms));
        QStringList const calls = TakeAgentCalls();
        if (shape.balance.isEmpty())
        {
            EXPECT_EQ(calls, QStringList()) << calls.join(", ").toStdString();
            EXPECT_EQ(TakeSent(), QStringList{"*100#"});
        }
        else
        {
            // Must stop the test on a wrong count, because first() below needs a non-empty list.
            ASSERT_EQ(calls.size(), 1) << calls.join(", ").toStdString();
            EXPECT_TRUE(calls.first().startsWith("SetBalance(\"" + shape.balance + "\", ")) << calls.first().toStdString();
        }
        manager_->Stop();
        manager_.reset();
        Report(Network::DEVICE_STATE_Absent);
    }
}

// The store notes the failure in the chat as a reply line, which no pattern understands.
TEST_F(BalanceRepliesTest, AFailedSendingCountsAsAnUnmatchedReply)
{
    StartManager();
    Report(Network::DEVICE_STATE_Ready);
    Answer("*111#", "Your number 79991234567");
    manager_->RefreshBalance(true, -1);
    // Taking the first request here makes the *100# expected at the end a second sending.
    EXPECT_EQ(TakeSent(), QStringList{"*100#"});
    modem_->OnMessageSendingFailed(chatIds_.value("*100#"), 0);
    Settle();
    // The request is repeated as after a reply that was not understood, and here a "cancel"
    // follows it.
    EXPECT_EQ(TakeSent(), QStringList({"*100#", "cancel"}));
}

TEST_F(BalanceRepliesTest, APhoneNumberFromAnotherDeviceIsNotStored)
{
    StartManager();
    Report(Network::DEVICE_STATE_Ready);
    // Removes the first *111#, so the one expected at the end is a repeat.
    TakeSent();
    // The answer is delivered by the second main device, which is not the current one.
    second_->OnRawUssdReceived("Your number 79991234567", Network::Messages::USSD_STATUS_NoActionRequired,
                               chatIds_.value("*111#"));
    Settle();
    // The text and the chat id are those of a proper answer; only the device differs, and that
    // alone must keep the number out of the settings.
    EXPECT_EQ(ServiceSettings::GetPhoneNumber(Imsi), QString());
    EXPECT_EQ(TakeSent(), QStringList{"*111#"});
}

} // namespace BalanceTesting
