// The fake modem as later tests see it: through the real transport on its pty.
#include "ModemLink/Network/Private/Facilities/AtHelper.h"
#include "ModemLink/Network/Private/Facilities/GsmUtils.h"
#include "tests/support/CaseName.h"
#include "tests/support/FakeModemProcess.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestRoot.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <utility>

using namespace Zorv::Testing;
using Zorv::Network::Private::Facilities::AtHelper;
using Zorv::Network::Private::Facilities::GsmUtils;

namespace {

// Handed to RetrieveAllStrings, DoSimpleCmd and ReadPortData alike, so one change here reaches
// every helper call that takes this limit.
int const Answered = 20;
// The scenarios expect this text back unchanged, under a header that ends in 30; StatusReport goes
// with 25 in the same way. A different text may need a different number in those headers.
QString const Pdu = "07919730071111F1040B919701119905F80000211062320150610CC8329BFD065DDF72363904";
QString const StatusReport = "07919730071111F106050B919701119905F8211062320150612110623201506100";

// One command and the complete answer to it, line by line, with the closing OK or error line
// included. The comparison is exact, so an extra line fails the step just as a missing one does.
struct Step
{
    QString command;
    QStringList reply;
};

// One run against a fake modem of the given family. The control lines put the modem into its
// starting state, then the steps follow one another on the same open port, so a step may rely on
// what earlier steps changed. Reordering steps can therefore change the right answers.
struct ScenarioCase
{
    std::string name;
    QString family;
    QStringList setup; // control lines
    QList<Step> steps;
};

// GoogleTest finds this overload through the argument's type and prints the name in its messages
// instead of a dump of the object's bytes.
void PrintTo(ScenarioCase const& value, std::ostream* out)
{
    *out << value.name;
}

// Every line of the answer, in order: "." matches any line.
QStringList Ask(AtHelper& helper, Step const& step)
{
    return helper.RetrieveAllStrings(step.command, ".", Answered, AtHelper::AT_LOG_LEVEL_None, nullptr, false);
}

class FakeModemScenarioTest : public testing::TestWithParam<ScenarioCase>
{
};

// Uses a modem process of its own for each scenario, so SIM state, tries and stored messages do
// not carry over from one scenario to the next.
TEST_P(FakeModemScenarioTest, AnswersInTurn)
{
    ScenarioCase const& scenario = GetParam();
    FakeModemProcess modem(scenario.family);
    ASSERT_TRUE(modem.IsReady());
    // Only the last line is compared, because a control answer may carry data before its OK, as
    // "get sim" does. A refused setup line ends the test here, before any step runs against the
    // wrong state.
    for (QString const& line : scenario.setup)
        ASSERT_EQ(modem.Control(line).last(), "OK") << line.toStdString();
    // Opened after the setup, so the first command already meets the prepared state.
    AtHelper helper(modem.GetPortPath(), {}, {});
    // A wrong answer does not stop the loop. Since the steps share state, the first failure
    // reported is the one to look at; later ones may only follow from it.
    for (Step const& step : scenario.steps)
        EXPECT_EQ(Ask(helper, step), step.reply) << step.command.toStdString();
}

// Many rows count on state built up by their own steps. With the PIN wanted, three wrong tries
// each give 16, after which the card asks for the PUK; the PUK with "4321" makes it ready, and one
// more PIN gives 3. With sms.first 0 and capacity 3 the locations are 0 to 2: the two messages lie
// at 0 and 1, reading the empty 2 gives a bare OK, and 3 gives error 321. Reading 0 twice shows
// its status go from 0 to 1, and deleting it leaves a count of 1 out of 3.
INSTANTIATE_TEST_SUITE_P(
    Modems, FakeModemScenarioTest,
    testing::Values(
        ScenarioCase{"PinTriesThenPukWithNewPin",
                     "generic",
                     {"set sim pin"},
                     {{"AT+CPIN?", {"+CPIN: SIM PIN", "OK"}},
                      {"AT+CIMI", {"+CME ERROR: 11"}},
                      {"AT+CPIN=\"0000\"", {"+CME ERROR: 16"}},
                      {"AT+CPIN=\"0000\"", {"+CME ERROR: 16"}},
                      {"AT+CPIN=\"0000\"", {"+CME ERROR: 16"}},
                      {"AT+CPIN?", {"+CPIN: SIM PUK", "OK"}},
                      {"AT+CPIN=\"12345678\",\"4321\"", {"OK"}},
                      {"AT+CPIN?", {"+CPIN: READY", "OK"}},
                      {"AT+CPIN=\"4321\"", {"+CME ERROR: 3"}}}},
        ScenarioCase{"LastWrongPukBlocksTheCard",
                     "generic",
                     {"set sim puk", "set puk.tries 1"},
                     {{"AT+CPIN=\"00000000\",\"1111\"", {"+CME ERROR: 16"}}, {"AT+CPIN?", {"+CME ERROR: 13"}}}},
        ScenarioCase{"BusySim", "generic", {"set sim busy"}, {{"AT+CPIN?", {"+CME ERROR: 14"}}, {"AT+CIMI", {"+CME ERROR: 14"}}}},
        ScenarioCase{"MissingSim",
                     "generic",
                     {"set sim absent"},
                     {{"AT+CPIN?", {"+CME ERROR: 10"}}, {"AT+CIMI", {"+CME ERROR: 10"}},
                      {"AT+CRSM=176,12258,0,0,10", {"+CME ERROR: 10"}}}},
        ScenarioCase{"OtherSimStatesByName",
                     "generic",
                     {"set sim PH-NET PIN"},
                     {{"AT+CPIN?", {"+CPIN: PH-NET PIN", "OK"}}}},
        ScenarioCase{"PinLockAndChange",
                     "generic",
                     {},
                     {{"AT+CLCK=\"SC\",2", {"+CLCK: 0", "OK"}},
                      {"AT+CLCK=\"SC\",1,\"1234\"", {"OK"}},
                      {"AT+CLCK=\"SC\",2", {"+CLCK: 1", "OK"}},
                      {"AT+CPWD=\"SC\",\"1234\",\"5678\"", {"OK"}},
                      {"AT+CLCK=\"SC\",0,\"1234\"", {"+CME ERROR: 16"}},
                      {"AT+CLCK=\"SC\",0,\"5678\"", {"OK"}}}},
        ScenarioCase{"IccidFileAndItsStatus",
                     "generic",
                     {},
                     {{"AT+CRSM=176,12258,0,0,10", {"+CRSM: 144,0,\"980791190200002143F5\"", "OK"}}}},
        ScenarioCase{"IccidFileRefused",
                     "generic",
                     {"set crsm.sw1 148", "set crsm.sw2 4"},
                     {{"AT+CRSM=176,12258,0,0,10", {"+CRSM: 148,4", "OK"}}}},
        ScenarioCase{"RegistrationFormsAndOperator",
                     "generic",
                     {},
                     {{"AT+CREG?", {"+CREG: 0,1", "OK"}},
                      {"AT+CREG=2", {"OK"}},
                      {"AT+CREG?", {"+CREG: 2,1,\"00C3\",\"1A2B\"", "OK"}},
                      {"AT+CGREG=2", {"OK"}},
                      {"AT+CGREG?", {"+CGREG: 2,1,\"00C3\",\"1A2B\",2", "OK"}},
                      {"AT+COPS?", {"+COPS: 0,0,\"Velanta\",2", "OK"}},
                      {"AT+COPS=3,2", {"OK"}},
                      {"AT+COPS?", {"+COPS: 0,2,\"25099\",2", "OK"}},
                      {"AT+COPS=1,2,\"99999\"", {"+CME ERROR: 30"}},
                      {"AT+COPS=1,2,\"25001\"", {"OK"}},
                      {"AT+COPS?", {"+COPS: 1,2,\"25001\",2", "OK"}},
                      {"AT+COPS=3,0", {"OK"}},
                      {"AT+COPS?", {"+COPS: 1,0,\"Other Net\",2", "OK"}},
                      {"AT+COPS=0", {"OK"}},
                      {"AT+COPS?", {"+COPS: 0,0,\"Velanta\",2", "OK"}},
                      {"AT+CSQ", {"+CSQ: 21,99", "OK"}}}},
        ScenarioCase{"StorageFromLocationZero",
                     "generic",
                     {"set sms.first 0", "set sms.capacity 3", "sms add 0 " + Pdu, "sms add 3 " + StatusReport},
                     {{"AT+CPMS?", {"+CPMS: \"SM\",2,3,\"SM\",2,3,\"SM\",2,3", "OK"}},
                      {"AT+CMGR=0", {"+CMGR: 0,,30", Pdu, "OK"}},
                      {"AT+CMGR=0", {"+CMGR: 1,,30", Pdu, "OK"}},
                      {"AT+CMGR=2", {"OK"}},
                      {"AT+CMGR=3", {"+CMS ERROR: 321"}},
                      {"AT+CMGD=0", {"OK"}},
                      {"AT+CMGL=4", {"+CMGL: 1,3,,25", StatusReport, "OK"}},
                      {"AT+CPMS=\"SM\",\"SM\",\"SM\"", {"+CPMS: 1,3,1,3,1,3", "OK"}}}},
        // The last location of the largest storage is INT_MAX itself.
        ScenarioCase{"StorageOfIntMaxLocations",
                     "generic",
                     {"set sms.capacity 2147483647", "sms add 0 " + Pdu, "sms add 0 " + Pdu + " 2147483647"},
                     {{"AT+CPMS?", {"+CPMS: \"SM\",2,2147483647,\"SM\",2,2147483647,\"SM\",2,2147483647", "OK"}},
                      {"AT+CMGR=1", {"+CMGR: 0,,30", Pdu, "OK"}},
                      {"AT+CMGR=2147483647", {"+CMGR: 0,,30", Pdu, "OK"}},
                      {"AT+CMGR=2", {"OK"}},
                      {"AT+CMGR=0", {"+CMS ERROR: 321"}},
                      {"AT+CMGD=2147483647", {"OK"}}}},
        ScenarioCase{"PdpContextTaken",
                     "generic",
                     {},
                     {{"AT+CGDCONT=1,\"IP\",\"internet\"", {"OK"}}}},
        ScenarioCase{"StorageAtAGivenLocationAndPlainOk",
                     "generic",
                     {"sms add x " + Pdu + " 2", "fault AT+CSQ ok"},
                     {{"AT+CMGR=2", {"+CMGR: x,,30", Pdu, "OK"}}, {"AT+CSQ", {"OK"}}}},
        ScenarioCase{"HuaweiIdentity",
                     "huawei",
                     {},
                     {{"AT+GMI", {"huawei", "OK"}}, {"AT+GMM", {"E3372", "OK"}}, {"AT+CGSN", {"490154203237518", "OK"}}}},
        ScenarioCase{"VadAnswersUnknownCommandsItsOwnWay",
                     "vad",
                     {},
                     {{"AT+GMI", {"VAD Incorporated", "OK"}}, {"AT^NOSUCH", {"COMMAND NOT SUPPORT"}}}},
        ScenarioCase{"AlcatelIccidCommand",
                     "alcatel-onetouch",
                     {},
                     {{"AT+GMI", {"TCT Mobile International Limited", "OK"}},
                      {"AT+ICCID", {"ICCID: 8970199120000012345", "OK"}}}},
        ScenarioCase{"AlcatelTries",
                     "alcatel-lte-onetouch",
                     {"set sim pin", "set pin.tries 2"},
                     {{"AT+PNNM?", {"+PNNM: 2,10", "OK"}}}},
        ScenarioCase{"EcmSession",
                     "alcatel-lte-onetouch",
                     {},
                     {{"AT+ECM=0,?", {"+ECM: 0", "OK"}},
                      {"AT+ECM=0,1,\"internet\",0,0,\"\",\"\"", {"OK"}},
                      {"AT+ECM=0,?", {"+ECM: 1", "OK"}},
                      {"AT+ECM=0,0", {"OK"}},
                      {"AT+ECM=0,?", {"+ECM: 0", "OK"}}}},
        ScenarioCase{"RemainingTriesPerCode",
                     "pexa-zjtmarlo",
                     {"set sim puk", "set pin.tries 0"},
                     {{"AT+CPINR", {"+CPINR: SIM PIN,0,3", "+CPINR: SIM PUK,10,10", "+CPINR: SIM PIN2,3,3",
                                    "+CPINR: SIM PUK2,10,10", "OK"}},
                      {"AT+CPINR=\"SIM PUK\"", {"+CPINR: SIM PUK,10,10", "OK"}}}},
        ScenarioCase{"HuaweiSimAndDialMode",
                     "huawei",
                     {"set sim pin", "set dialmode 2,1"},
                     {{"AT^CPIN?", {"^CPIN: SIM PIN,3,10,3,10,3", "OK"}},
                      {"AT^DIALMODE?", {"^DIALMODE: 2,1", "OK"}},
                      {"AT^CARDLOCK?", {"+CME ERROR: 11"}}}},
        ScenarioCase{"HuaweiCardLock",
                     "huawei",
                     {"set cardlock.status 1", "set cardlock.tries 2"},
                     {{"AT+CPIN?", {"+CPIN: READY", "OK"}},
                      {"AT^CARDLOCK?", {"^CARDLOCK: 1,2,0", "OK"}},
                      {"AT^CARDLOCK=\"1\"", {"+CME ERROR: 16"}},
                      {"AT^CARDLOCK=\"2\"", {"+CME ERROR: 16"}},
                      {"AT^CARDLOCK?", {"^CARDLOCK: 3,0,0", "OK"}},
                      {"AT^CARDLOCK=\"12345678\"", {"+CME ERROR: 3"}}}}),
    CaseName());

// Checks for each family that its ports appear in the modem's folder under the expected names, and
// that the default port path leads to something that answers.
TEST(FakeModemTest, EveryFamilyHasItsPortsUnderTheTableNames)
{
    // The names are relative to the modem's folder. An empty modem name stands for a family
    // without that port.
    struct Family
    {
        QString name;
        QString at;
        QString modem;
    };
    for (Family const& family : QList<Family>{{"huawei", "HUAWEIMobile-Pcui", "HUAWEIMobile-Modem"},
                                              {"vad", "ZTEUSBATPort_1", "ZTEUSBModem_1"},
                                              {"vadicera", "usbmodem2624", "usbmodem2622"},
                                              {"pexa-zjtmarlo", "PEXA 3G 4G LTE AP Control", "PEXA 3G 4G LTE Modem"},
                                              {"velanta-zjtmarlo", "Velanta Mobile AP Control", "Velanta Mobile Modem"},
                                              {"alcatel-lte-onetouch", "JRDDeviceInterface0000AB121", ""},
                                              {"alcatel-onetouch", "JRDDeviceInterface0000AB123",
                                               "JRDMobileConnector0000AB125"}})
    {
        FakeModemProcess modem(family.name);
        // ASSERT leaves the whole test, so after a modem that does not come up the remaining
        // families are not tried.
        ASSERT_TRUE(modem.IsReady()) << family.name.toStdString();
        EXPECT_EQ(modem.GetPortPath("at"), modem.GetFolder() + "/" + family.at);
        // For alcatel-lte-onetouch the expected path is empty, not the bare folder, which joining
        // an empty name would give.
        EXPECT_EQ(modem.GetPortPath("modem"), family.modem.isEmpty() ? QString() : modem.GetFolder() + "/" + family.modem);
        AtHelper helper(modem.GetPortPath(), {}, {});
        // The path checks compare text only; a plain AT shows that a modem is listening behind the
        // name.
        EXPECT_TRUE(helper.DoSimpleCmd("AT", Answered, AtHelper::AT_LOG_LEVEL_None)) << family.name.toStdString();
    }
}

// As a USSD exchange reads it: OK, then the network's answer, late or at once.
QStringList SendUssd(AtHelper& helper, QString const& request)
{
    // A failed write gives an empty list. It cannot pass for an answer, since the lists expected
    // below all begin with OK.
    if (!helper.WriteData("AT+CUSD=1,\"" + request + "\",15", true))
        return {};
    // The OK only confirms the request and must not end the read, because the +CUSD line follows
    // it, possibly after a delay. A lone ERROR is listed beside +CUSD, as no network answer is to
    // be expected after it.
    return helper.ReadPortData(QRegularExpression("^\\+CUSD:|^ERROR$"), QRegularExpression("^OK$"), Answered, 0);
}

// A family together with the form in which its AT+CUSD carries text, so that one test body can
// serve both forms.
struct UssdFamilyCase
{
    QString family;
    // The Huawei family takes the request and gives the answer as GSM 7-bit packed hex.
    bool isPacked;
};

void PrintTo(UssdFamilyCase const& value, std::ostream* out)
{
    *out << value.family.toStdString();
}

class FakeModemUssdTest : public testing::TestWithParam<UssdFamilyCase>
{
protected:
    // Reads the current test's parameter, so it can be called only while a parameterised test of
    // this fixture runs.
    static QString OnWire(QString const& text)
    {
        // Packing puts 7 bits to a character: the five characters of "*111#" make 35 bits, which
        // fill five octets, or ten hex digits. The plain form sends the five characters
        // themselves.
        return GetParam().isPacked ? GsmUtils::Encode7Bit(text, 0) : text;
    }
};

// One script answers every family: requests kept as typed, answers packed.
TEST_P(FakeModemUssdTest, AnswersComeLateAndDialoguesGoOnInTheFamilysForm)
{
    FakeModemProcess modem(GetParam().family);
    // The script names the request, then the 1 and 15 that come back around the text in +CUSD:
    // 1,"...",15, then the packed answer and its delay. The 300 makes this answer late, while the
    // 0 in the next script line lets that one come at once.
    ASSERT_TRUE(modem.Do("ussd *111# 1 15 " + GsmUtils::Encode7Bit("1 Balance 2 Tariff", 0) + " 300"));
    ASSERT_TRUE(modem.Do("ussd 2 0 15 " + GsmUtils::Encode7Bit("Tariff: Basic", 0) + " 0"));
    AtHelper helper(modem.GetPortPath(), {}, {});
    QStringList unsolicited;
    // Collects the lines that the helper reports as unsolicited instead of handing them to a
    // waiting read.
    helper.UnsolicitedStringRead.Add([&unsolicited](QString line) { unsolicited.append(line); });
    // Asking and expecting both go through OnWire, so for huawei the request and the answer are
    // packed, and for generic both are plain. The 1 in the answer leaves the dialogue open for a
    // reply.
    EXPECT_EQ(SendUssd(helper, OnWire("*111#")),
              (QStringList{"OK", "+CUSD: 1,\"" + OnWire("1 Balance 2 Tariff") + "\",15"}));
    // The "2" answers the menu just received, so this request has to come straight after the one
    // above. Its 0 closes the dialogue.
    EXPECT_EQ(SendUssd(helper, OnWire("2")), (QStringList{"OK", "+CUSD: 0,\"" + OnWire("Tariff: Basic") + "\",15"}));
    // No script line covers this request: the modem still says OK, then reports 4 without any
    // text.
    EXPECT_EQ(SendUssd(helper, OnWire("*999#")), (QStringList{"OK", "+CUSD: 4"}));
    // The other form of the request is not the one this family reads.
    EXPECT_EQ(SendUssd(helper, GetParam().isPacked ? QString("*111#") : GsmUtils::Encode7Bit("*111#", 0)),
              (QStringList{"OK", "+CUSD: 4"}));
    // Stays empty only if each +CUSD line, the late one included, reached the read that was
    // waiting for it.
    EXPECT_TRUE(unsolicited.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Families, FakeModemUssdTest,
                         testing::Values(UssdFamilyCase{"generic", false}, UssdFamilyCase{"huawei", true}),
                         [](testing::TestParamInfo<UssdFamilyCase> const& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names. "generic" and "huawei" fit as they are, but a family with a
                             // hyphen, such as "alcatel-onetouch", would need its name changed
                             // here first.
                             return info.param.family.toStdString();
                         });

TEST(FakeModemTest, PortSurvivesReopeningAndComesBackAfterUnplug)
{
    FakeModemProcess modem;
    {
        // The braces close the port before the next helper opens it, so the second AT tests a true
        // reopening and not two users at once.
        AtHelper first(modem.GetPortPath(), {}, {});
        EXPECT_TRUE(first.DoSimpleCmd("AT", Answered, AtHelper::AT_LOG_LEVEL_None));
    }
    {
        AtHelper again(modem.GetPortPath(), {}, {});
        EXPECT_TRUE(again.DoSimpleCmd("AT", Answered, AtHelper::AT_LOG_LEVEL_None));
    }
    ASSERT_TRUE(modem.Do("unplug"));
    // Unplugging must take the path itself away, as happens to the device file of a real modem
    // that is pulled out.
    EXPECT_FALSE(QFile::exists(modem.GetPortPath()));
    ASSERT_TRUE(modem.Do("plug"));
    // The path is asked for again and opened by a new helper, since both earlier helpers are gone
    // by now.
    AtHelper plugged(modem.GetPortPath(), {}, {});
    EXPECT_TRUE(plugged.DoSimpleCmd("AT", Answered, AtHelper::AT_LOG_LEVEL_None));
    // One AT from each of the three helpers: the journal runs on through reopening and unplugging,
    // and no command was lost or sent twice.
    EXPECT_EQ(modem.GetJournal(), (QStringList{"AT", "AT", "AT"}));
    // Stopping has to end the program normally with code 0, even after its port has been away and
    // back.
    EXPECT_EQ(modem.Stop(), 0);
}

TEST(FakeModemTest, BadControlLinesAreRefusedAndChangeNothing)
{
    FakeModemProcess modem;
    // These include an empty line, an unknown word, and a fault and an sms add that lack their
    // last parts. Each has to be answered with an ERROR line, and the loop goes on after a failure
    // so that every bad line is reported.
    for (char const* line : {"", "fly away", "fault AT+CSQ", "inject AT+CSQ inside RING", "sms add 0",
                             "sms add 1 00 21"})
        EXPECT_TRUE(modem.Control(line).last().startsWith("ERROR ")) << line;
    // Still the starting state, and an answer in the usual form: the refused lines have not upset
    // the control channel.
    EXPECT_EQ(modem.Control("get sim"), (QStringList{"ready", "OK"}));
    AtHelper helper(modem.GetPortPath(), {}, {});
    // AT+CSQ is the command named in the refused fault and inject lines, so a normal answer shows
    // that neither took hold in part.
    EXPECT_TRUE(helper.DoSimpleCmd("AT+CSQ", Answered, AtHelper::AT_LOG_LEVEL_None));
}

// The README's way to reach a running modem: FakeModem itself as the client.
TEST(FakeModemTest, SendModeAnswersLinesInTurnAndStopsAtTheFirstError)
{
    FakeModemProcess modem;
    ASSERT_TRUE(modem.IsReady());
    // Runs one client to its end against the modem already running and returns its exit code with
    // all it printed. Every text becomes a --send of its own, in the order given.
    auto const send = [&modem](QStringList const& lines) {
        // The folder is how the client finds the running modem.
        QStringList arguments{"--folder", modem.GetFolder()};
        for (QString const& line : lines)
            arguments << "--send" << line;
        QProcess client;
        client.start(GetBuildBinaryDirectory() + "/FakeModem", arguments);
        // With -1 the wait has no time limit; the exit code and the output are read after it.
        client.waitForFinished(-1);
        return std::make_pair(client.exitCode(), QString::fromUtf8(client.readAllStandardOutput()));
    };
    // The first line gives "OK"; the second gives "pin" and then "OK", which shows that both
    // reached the same modem in turn.
    EXPECT_EQ(send({"set sim pin", "get sim"}), std::make_pair(0, QString("OK\npin\nOK\n")));
    // The second line is valid by itself, so only the refusal of the first can keep it from taking
    // effect.
    auto const refused = send({"fly away", "set sim ready"});
    EXPECT_EQ(refused.first, 1);
    EXPECT_TRUE(refused.second.startsWith("ERROR ")) << qPrintable(refused.second);
    // Asked over the modem's own control channel: "pin" is left from the first send, so "set sim
    // ready" was not carried out after the error.
    EXPECT_EQ(modem.Control("get sim"), (QStringList{"pin", "OK"}));
}

} // namespace
