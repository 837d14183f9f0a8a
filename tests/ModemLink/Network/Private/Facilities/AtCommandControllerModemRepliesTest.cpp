// Replies in the forms modems send them, within 3GPP TS 27.007 and 27.005,
// beside the forms the controller read before: what the controller makes of each.
#include "tests/ModemLink/Network/Private/Facilities/AtControllerMessagingFixture.h"

#include "tests/support/CaseName.h"

using namespace Zorv::Network;
using namespace Zorv::Network::Private::Facilities;
using namespace Zorv::Testing;

namespace {

// Control lines for the fake modem, each answered OK.
void Apply(FakeModemProcess& modem, QStringList const& lines)
{
    // A failed ASSERT leaves this helper and not the calling test: the remaining lines are dropped
    // and the test runs on with its failure recorded. The streamed text names the line that was
    // refused.
    for (QString const& line : lines)
        ASSERT_TRUE(modem.Do(line)) << line.toStdString();
}

// The command's next answer: the lines, before or after an OK of its own.
QStringList AnsweredBy(QString const& command, QString const& place, QString const& lines)
{
    // The first control line replaces the modem's own answer with a bare OK, the second adds the
    // given lines around it. For AT+COPS=? and "before" this gives "fault AT+COPS=? ok" and
    // "inject AT+COPS=? before ...". Within the lines, " | " marks a line break.
    return {"fault " + command + " ok", "inject " + command + " " + place + " " + lines};
}

// Case decides what GetParam returns. Aliases over the same Case, such as ScannedOperatorListTest
// and UssdTextTest, are one type; googletest tells their suites apart by the alias name, so TEST_P
// and INSTANTIATE_TEST_SUITE_P must use the same one.
template <typename Case>
class ModemRepliesTest : public AtMessagingTest, public testing::WithParamInterface<Case>
{
protected:
    // The events of the kind, in order, once the last of those expected came.
    void ExpectEvents(QString const& kind, QStringList const& expected)
    {
        // The list must not be empty, as last() needs an element. Waiting for the last entry and
        // then comparing the whole filtered list also catches a missing, doubled or misplaced
        // event before it; one raised later goes unseen.
        ASSERT_TRUE(events_.Await(expected.last()));
        EXPECT_EQ(events_.Get().filter(kind), expected);
    }
};

struct SimStateCase
{
    std::string name;
    // Applied before Open, because the state under test is the one that opening arrives at.
    QStringList control;
    AT_DEVICE_OPERATION_STATE state;
};

using QuotedSimStateTest = ModemRepliesTest<SimStateCase>;

TEST_P(QuotedSimStateTest, OpensInTheStateTheModemNames)
{
    Apply(modem_, GetParam().control);
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Unknown));
    EXPECT_EQ(controller_->GetOperationState(), GetParam().state);
    // The right state alone could come from a fallback; without this warning the answer was
    // recognised as it stood.
    EXPECT_FALSE(log_.ReadAll().contains("Strange response for +CPIN"));
}

// The quoted forms must lead to the same states as the plain ones in the last two cases. The
// quoted READY comes as an injected answer to AT+CPIN?, while the other quoted cases set the SIM
// state of the modem itself.
INSTANTIATE_TEST_SUITE_P(
    Replies, QuotedSimStateTest,
    testing::Values(SimStateCase{"QuotedPin", {"set sim \"SIM PIN\""}, AT_DEVICE_OPERATION_STATE_PinRequired},
                    SimStateCase{"QuotedPuk", {"set sim \"SIM PUK\""}, AT_DEVICE_OPERATION_STATE_PukRequired},
                    SimStateCase{"QuotedNetworkLock", {"set sim \"PH-NET PIN\""}, AT_DEVICE_OPERATION_STATE_CardLocked},
                    SimStateCase{"QuotedReady", {"fault AT+CPIN? ok", "inject AT+CPIN? before +CPIN: \"READY\""},
                                 AT_DEVICE_OPERATION_STATE_Ready},
                    SimStateCase{"PinAsBefore", {"set sim pin"}, AT_DEVICE_OPERATION_STATE_PinRequired},
                    SimStateCase{"ReadyAsBefore", {}, AT_DEVICE_OPERATION_STATE_Ready}),
    CaseName());

// Serves both the network scan and USSD, as both are judged by their recorded events. The entries
// are compared as whole strings, arguments included.
struct ReplyEventsCase
{
    std::string name;
    QStringList control;
    // The events of the kind, in the order raised.
    QStringList events;
};

using ScannedOperatorListTest = ModemRepliesTest<ReplyEventsCase>;

TEST_P(ScannedOperatorListTest, NetworksOfTheScan)
{
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Unknown));
    // Applied after Open, so that the prepared answer is there for the scan requested next.
    Apply(modem_, GetParam().control);
    controller_->RetrieveNetworkList();
    ExpectEvents("NetworkList", GetParam().events);
}

// Each custom list replaces the fake modem's own for one scan.
QString const Scan = "AT+COPS=?";

// The event lists code=name pairs joined by semicolons. In WrappedList the bracket in "Net (One)"
// and the line break between entries must not end the list, which gives 26201=Net (One);26202=Net
// Two. The groups after the double comma, such as (0-4), are value ranges and not networks. An
// entry without names shows its code as the name: 3104100=3104100.
INSTANTIATE_TEST_SUITE_P(
    Replies, ScannedOperatorListTest,
    testing::Values(
        ReplyEventsCase{"CommaInAQuotedName",
                        AnsweredBy(Scan, "before", "+COPS: (2,\"T-Mobile USA, In\",\"TMO\",\"310260\",7),,(0-4),(0-2)"),
                        {"NetworkListRetrievalCompleted(true,310260=T-Mobile USA, In)"}},
        ReplyEventsCase{"EmptyShortName", AnsweredBy(Scan, "before", "+COPS: (2,\"T - Mobile\",,\"31026\"),,(0,1,3),(0,2)"),
                        {"NetworkListRetrievalCompleted(true,31026=T - Mobile)"}},
        ReplyEventsCase{"WrappedList",
                        AnsweredBy(Scan, "before", "+COPS: (2,\"Net (One)\",\"N1\",\"26201\",7), | (1,\"Net Two\",\"N2\",\"26202\",2),,"
                               "(0-4),(0-2)"),
                        {"NetworkListRetrievalCompleted(true,26201=Net (One);26202=Net Two)"}},
        ReplyEventsCase{"OneLinePerNetwork",
                        AnsweredBy(Scan, "before", "+COPS: (2,\"Net One\",\"N1\",\"26201\",7) | +COPS: (3,\"Net Two\",\"N2\",\"26202\",2)"),
                        {"NetworkListRetrievalCompleted(true,26201=Net One;26202=Net Two)"}},
        ReplyEventsCase{"NoNetworkInTheList", AnsweredBy(Scan, "before", "+COPS: ,,(0,1,2,3,4),(0,1,2)"),
                        {"NetworkListRetrievalCompleted(true,)"}},
        ReplyEventsCase{"SevenDigitCodeWithoutNames",
                        AnsweredBy(Scan, "before", "+COPS: (2,\"\",\"\",\"3104100\",7),,(0,1,2,3,4),(0,1,2)"),
                        {"NetworkListRetrievalCompleted(true,3104100=3104100)"}},
        ReplyEventsCase{"ListAsBefore", {"set cops.list (1,\"Net Two\",\"N2\",\"26202\",2)"},
                        {"NetworkListRetrievalCompleted(true,26202=Net Two)"}}),
    CaseName());

using UssdTextTest = ModemRepliesTest<ReplyEventsCase>;

// A request is sent when the case names one: its answer is made of the lines
// injected after OK.
TEST_P(UssdTextTest, EveryMessageWholeAndInOrder)
{
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Unknown));
    Apply(modem_, GetParam().control);
    // Cases without such a control line are messages the network sends by itself. That shows in
    // the last field of the event: the chat "a" after a request, nothing without one.
    if (!GetParam().control.filter("AT+CUSD=").isEmpty())
        controller_->SendUssd("*101#", "a");
    ExpectEvents("Ussd", GetParam().events);
}

// Has to equal, character for character, what SendUssd("*101#", "a") makes the controller write;
// otherwise the prepared answer would not be tied to the command.
QString const Request = "AT+CUSD=1,\"*101#\",15";

// A text runs on to its closing quote, so "Menu | 1 Balance | 2 Bundles" arrives as one event with
// two line breaks. A line without an open quote is complete: "+CUSD: 2" gives an event of its own
// with no text and 0 as the third field, and the message after it gives another. The comma in
// "10,50" is part of the text.
INSTANTIATE_TEST_SUITE_P(
    Replies, UssdTextTest,
    testing::Values(
        ReplyEventsCase{"NetworkMessageOverLines",
                        {"send +CUSD: 0,\"Balance: 5.00 | Valid until 31.12.\",15"},
                        {"UssdReceived(Balance: 5.00\nValid until 31.12.,0,15,)"}},
        ReplyEventsCase{"MenuAnswerOverLines", AnsweredBy(Request, "after", "+CUSD: 1,\"Menu | 1 Balance | 2 Bundles\",15"),
                        {"UssdReceived(Menu\n1 Balance\n2 Bundles,1,15,a)"}},
        ReplyEventsCase{"ReleaseThenNewMessageAfterOk", AnsweredBy(Request, "after", "+CUSD: 2 | +CUSD: 1,\"Menu\",15"),
                        {"UssdReceived(,2,0,a)", "UssdReceived(Menu,1,15,a)"}},
        ReplyEventsCase{"TwoNetworkMessagesInOneRead", {"send +CUSD: 2 | +CUSD: 0,\"Bye | now\",15"},
                        {"UssdReceived(,2,0,)", "UssdReceived(Bye\nnow,0,15,)"}},
        ReplyEventsCase{"InsideAnotherCommandsReply", {"inject AT+CSQ before +CUSD: 0,\"Hi\",15"},
                        {"UssdReceived(Hi,0,15,)"}},
        ReplyEventsCase{"OneLineAsBefore", AnsweredBy(Request, "after", "+CUSD: 0,\"Balance: 10,50 EUR\",15"),
                        {"UssdReceived(Balance: 10,50 EUR,0,15,a)"}}),
    CaseName());

// A reading after a good poll and a change on the modem.
struct ReadingCase
{
    std::string name;
    QStringList setup;
    QStringList change;
    // A plain function pointer that turns the reading into text, so that signal, registration and
    // storage cases fit one struct.
    QString (*read)(AtCommandController&);
    QString value;
    QString logged;
};

QString Rssi(AtCommandController& controller)
{
    return QString::number(controller.GetRssi());
}

// Joins the status and the location code, as in "1 00C3", so that a case fails if either of them
// is lost.
QString Registration(AtCommandController& controller)
{
    return QString::number(controller.GetRegistrationStatus()) + " " + controller.GetLac();
}

// For the storage cases, which have no getter to compare and are judged by the log and by the
// events.
QString Nothing(AtCommandController&)
{
    return QString();
}

using UnreadableNumberTest = ModemRepliesTest<ReadingCase>;

TEST_P(UnreadableNumberTest, WarnsAndKeepsTheLastGoodValue)
{
    Apply(modem_, GetParam().setup);
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Unknown));
    // Lets a good value be stored first; without it there would be nothing to keep when the
    // unreadable one arrives.
    AwaitPoll();
    Apply(modem_, GetParam().change);
    // A whole poll must run on the changed modem before reading, or the old value would pass
    // simply because nothing new had been read.
    AwaitPoll();
    EXPECT_EQ(GetParam().read(*controller_), GetParam().value);
    QString const log = log_.ReadAll();
    EXPECT_TRUE(log.contains(GetParam().logged)) << log.toStdString();
    // Holds for the storage cases too, although their modem has one or two messages stored.
    EXPECT_TRUE(events_.Get().filter("SmsReceived").isEmpty());
}

// Home is 1; NotRegistered 0. The circuit-switched query answers 0 here, so a
// packet reply read as no state would fall through to it.
QString const Home = QString::number(DEVICE_REGISTRATION_STATUS_HomeNetwork) + " 00C3";

// A signal value n means -113 + 2n dBm: 10 gives -93, and the kept -71 belongs to 21. Had "5A"
// been read up to its letter, the result would be -103. In "2O" the last character is a letter, so
// the count does not parse. -2147483648 does parse, being the smallest int, and is refused for its
// range; 2 used of 1 is refused because the two numbers contradict each other.
INSTANTIATE_TEST_SUITE_P(
    Replies, UnreadableNumberTest,
    testing::Values(
        ReadingCase{"SignalWithALetter", {}, {"set rssi 5A"}, Rssi, "-71", "WARN  AtCommandController: Signal strength is no number: +CSQ: 5A,99"},
        ReadingCase{"SignalAsBefore", {}, {"set rssi 10"}, Rssi, "-93", ""},
        ReadingCase{"RegistrationWithALetter", {"set creg.stat 0"}, {"set cgreg.stat 1x"}, Registration, Home,
                    "WARN  AtCommandController: Registration state is no number: 2,1x,\"00C3\",\"1A2B\",2"},
        ReadingCase{"StorageCountWithALetter", {"sms add 1 " + StoredPdus::Deliver(30)},
                    {"fault AT+CPMS? ok", "inject AT+CPMS? before +CPMS: \"SM\",1,2O,\"SM\",1,2O,\"SM\",1,2O"},
                    Nothing, "", "WARN  AtCommandController: Message storage counts are no numbers: \"SM\",1,2O,"},
        // Counts a USB device may send against the SIM check: refused, never walked.
        ReadingCase{"StorageTotalNegative", {"sms add 1 " + StoredPdus::Deliver(30)},
                    {"set sms.capacity -2147483648"}, Nothing, "",
                    "WARN  AtCommandController: Message storage counts refused: 1 used of -2147483648"},
        ReadingCase{"StorageMoreUsedThanThere",
                    {"sms add 1 " + StoredPdus::Deliver(30), "sms add 1 " + StoredPdus::Deliver(31)},
                    {"set sms.capacity 1"}, Nothing, "",
                    "WARN  AtCommandController: Message storage counts refused: 2 used of 1"}),
    CaseName());

struct FinalResultCase
{
    std::string name;
    // A control line of four words: fault, command pattern, kind of error and code. The test cuts
    // the code out by its position, so the pattern must not contain a space.
    QString fault;
    // Starts the request whose failure is awaited. The functions below fix the arguments, and the
    // chat "a" of RequestUssd comes back in UssdSendingFailed(a,0).
    void (*request)(AtCommandController&);
    QString event;
};

void RequestUssd(AtCommandController& controller)
{
    controller.SendUssd("*100#", "a");
}

void RequestList(AtCommandController& controller)
{
    controller.RetrieveNetworkList();
}

void RequestSelection(AtCommandController& controller)
{
    controller.SelectNetwork(25001);
}

using FinalResultTest = ModemRepliesTest<FinalResultCase>;

// A second lasts ten minutes here: a command that waited out its time limit
// would never complete within the wait.
TEST_P(FinalResultTest, ErrorEndsTheCommandAtOnce)
{
    // Replaces the value from SetUp and must come before Open. Await gives up after 30 real
    // seconds, so a command that waited for even one second of this time base, 600 real ones,
    // would fail the test.
    AtTimeBase::Default = AtTimeBase(50, 600000);
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Unknown));
    ASSERT_TRUE(modem_.Do(GetParam().fault));
    GetParam().request(*controller_);
    ASSERT_TRUE(events_.Await(GetParam().event));
    // Fields count from 0: "fault AT+CUSD=* cms 500" splits into fault, AT+CUSD=*, cms and 500, so
    // the code is "500" and the log must hold " ERROR: 500".
    QString const code = GetParam().fault.section(' ', 3);
    EXPECT_TRUE(log_.ReadAll().contains(" ERROR: " + code)) << code.toStdString();
}

// +CMS ERROR belongs to the message commands, yet here it answers USSD, a scan and a selection. It
// must end them just as +CME ERROR does, with the same failure event.
INSTANTIATE_TEST_SUITE_P(
    Replies, FinalResultTest,
    testing::Values(FinalResultCase{"CmsAnswersUssd", "fault AT+CUSD=* cms 500", RequestUssd, "UssdSendingFailed(a,0)"},
                    FinalResultCase{"CmsAnswersTheScan", "fault AT+COPS=? cms 30", RequestList,
                                    "NetworkListRetrievalCompleted(false,)"},
                    FinalResultCase{"CmsAnswersSelection", "fault AT+COPS=1* cms 30", RequestSelection,
                                    "NetworkSelectionCompleted(false)"},
                    FinalResultCase{"CmeAsBefore", "fault AT+COPS=1* cme 30", RequestSelection,
                                    "NetworkSelectionCompleted(false)"},
                    FinalResultCase{"CmeAnswersUssd", "fault AT+CUSD=* cme 100", RequestUssd, "UssdSendingFailed(a,0)"}),
    CaseName());

using RegistrationValueTest = ModemRepliesTest<ReadingCase>;

TEST_P(RegistrationValueTest, ReadAsHomeRoamingOrNotRegistered)
{
    // The state is set before Open, unlike in the test for unreadable numbers: no earlier good
    // value is wanted here.
    Apply(modem_, GetParam().change);
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Unknown));
    AwaitPoll();
    EXPECT_EQ(GetParam().read(*controller_), GetParam().value);
    EXPECT_TRUE(log_.ReadAll().contains(GetParam().logged));
}

QString Status(AtCommandController& controller)
{
    return QString::number(controller.GetRegistrationStatus());
}

// Sets the packet and the circuit-switched state alike, so the result does not depend on which of
// the two queries decides it. StatusCase("HomeSmsOnly", 6, ...) gives "set cgreg.stat 6" and "set
// creg.stat 6" and expects the number of the home status.
ReadingCase StatusCase(std::string const& name, int stat, DEVICE_REGISTRATION_STATUS status, QString const& logged = "")
{
    return ReadingCase{name,
                       {},
                       {QString("set cgreg.stat %1").arg(stat), QString("set creg.stat %1").arg(stat)},
                       Status,
                       QString::number(status),
                       logged};
}

// 6 and 9 count as home like 1, and 7 and 10 as roaming like 5. 8 and 11 become not registered;
// since the status no longer shows which state it was, the log must name the number.
INSTANTIATE_TEST_SUITE_P(
    Replies, RegistrationValueTest,
    testing::Values(StatusCase("HomeSmsOnly", 6, DEVICE_REGISTRATION_STATUS_HomeNetwork),
                    StatusCase("RoamingSmsOnly", 7, DEVICE_REGISTRATION_STATUS_Roaming),
                    StatusCase("EmergencyOnly", 8, DEVICE_REGISTRATION_STATUS_NotRegistered,
                               "AtCommandController: Registration state 8 read as not registered"),
                    StatusCase("HomeCsfbNotPreferred", 9, DEVICE_REGISTRATION_STATUS_HomeNetwork),
                    StatusCase("RoamingCsfbNotPreferred", 10, DEVICE_REGISTRATION_STATUS_Roaming),
                    StatusCase("AccessToRlos", 11, DEVICE_REGISTRATION_STATUS_NotRegistered,
                               "AtCommandController: Registration state 11 read as not registered"),
                    StatusCase("HomeAsBefore", 1, DEVICE_REGISTRATION_STATUS_HomeNetwork),
                    StatusCase("RoamingAsBefore", 5, DEVICE_REGISTRATION_STATUS_Roaming)),
    CaseName());

struct ReportCase
{
    std::string name;
    // A report starts with the state, while the reply to the query has the mode in front of it. So
    // "+CGREG: 5" or "+CGREG: 5,\"00C4\",..." is a report, and "+CGREG: 2,1,\"00C3\",..." is a
    // reply with state 1.
    QString report;
};

using RegistrationReportTest = ModemRepliesTest<ReportCase>;

// The first query's answer holds a roaming report before the reply, which says
// home. Read as the reply, the report would not say home, and the
// circuit-switched query would follow instead of the operator's.
TEST_P(RegistrationReportTest, SkippedWhileTheQueryWaits)
{
    // Puts the report and the real reply into one answer, in that order, so the first +CGREG line
    // the controller meets is the wrong one.
    Apply(modem_, {"fault AT+CGREG? ok",
                   "inject AT+CGREG? before " + GetParam().report + " | +CGREG: 2,1,\"00C3\",\"1A2B\",2"});
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Unknown));
    ASSERT_TRUE(modem_.Await("^AT\\+COPS=3,2$"));
    QStringList const journal = modem_.GetJournal();
    int const query = journal.indexOf("AT+CGREG?");
    ASSERT_GE(query, 0);
    // Looks at the command straight after the query: a circuit-switched query in between would
    // mean that the report was taken for the reply. value() gives an empty string past the end, so
    // a short journal fails the comparison instead of reading out of range.
    EXPECT_EQ(journal.value(query + 1), "AT+COPS=3,2");
    EXPECT_FALSE(log_.ReadAll().contains("Registration state is no number"));
}

INSTANTIATE_TEST_SUITE_P(Replies, RegistrationReportTest,
                         testing::Values(ReportCase{"StatOnly", "+CGREG: 5"},
                                         ReportCase{"StatAndLocation", "+CGREG: 5,\"00C4\",\"1A2C\""},
                                         ReportCase{"StatLocationAndTechnology", "+CGREG: 5,\"00C4\",\"1A2C\",7"}),
                         CaseName());

// The expected values are the converted ones and not the raw fields of the line.
struct LteCase
{
    std::string name;
    QString line;
    int rsrp;
    int sinr;
    double rsrq;
};

using HcsqTest = ModemRepliesTest<LteCase>;

TEST_P(HcsqTest, LteValuesOfTheReport)
{
    ASSERT_TRUE(Open(AT_DEVICE_MODEL_Unknown));
    ASSERT_TRUE(modem_.Do("send " + GetParam().line));
    // Gives the controller time to take in the report, and shows that the values outlast a poll
    // that comes after it.
    AwaitPoll();
    EXPECT_EQ(controller_->GetRsrp(), GetParam().rsrp);
    EXPECT_EQ(controller_->GetSinr(), GetParam().sinr);
    EXPECT_DOUBLE_EQ(controller_->GetRsrq(), GetParam().rsrq);
}

// In the LTE lines the fields 50, 101 and 20 become RSRP -91, SINR 0 and RSRQ -10.0, with or
// without quotes around the technology. The WCDMA line also carries four numbers, but they mean
// something else there, so the three readings stay at 127.
INSTANTIATE_TEST_SUITE_P(Replies, HcsqTest,
                         testing::Values(LteCase{"Unquoted", "^HCSQ: LTE,40,50,101,20", -91, 0, -10.0},
                                         LteCase{"QuotedAsBefore", "^HCSQ: \"LTE\",40,50,101,20", -91, 0, -10.0},
                                         LteCase{"OtherTechnology", "^HCSQ: WCDMA,30,30,58,1", 127, 127, 127.0}),
                         CaseName());

} // namespace
