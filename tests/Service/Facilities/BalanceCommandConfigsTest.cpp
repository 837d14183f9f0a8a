/*
 * Runs command-configuration XML through BalanceManager and compares what it then holds for a
 * network with a one-line summary. The builder functions nest: a response goes into a command, a
 * command into a network entry, and the entries into a whole file. The fixture writes the result
 * under a temporary root, and a new manager loads it from that path, so one load cannot colour the
 * next. The table test also compares the warnings logged during the load, and the last test
 * repeats the loading with file checking switched on.
 */
#include "Basis/Plugin/InterfaceContainer.h"
#include "Basis/Security/SecurityConfiguration.h"
#include "Service/Facilities/BalanceManager.h"
#include "tests/Service/Facilities/BalanceLogLines.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPki.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>

namespace BalanceCommandConfigsTesting {

using namespace Zorv;
using Facilities::BalanceManager;

// Joins the responses with single spaces, in the manager's own order, so a changed order shows as
// a difference. An empty list gives an empty string, which Summary prints as {}. A capture index
// of -1 in the text is what an attribute left out of the XML reads as: ValueCap="1" alone prints
// as [v1 m-1 c-1 s-1 ...].
QString Responses(QList<BalanceManager::ResponseFields> const& responses)
{
    QStringList texts;
    for (BalanceManager::ResponseFields const& response : responses)
        texts << response.responseRegExp.pattern() + "[v" + QString::number(response.valueCap) + " m" +
                     QString::number(response.minusCap) + " c" + QString::number(response.currencyCap) + " s" +
                     QString::number(response.smsReplyCap) + " from=" + response.smsFromRegExp.pattern() + ' ' +
                     response.resultPattern + ']';
    return texts.join(' ');
}

// One network's record in one line.
QString Summary(BalanceManager const& manager, unsigned int networkId)
{
    // The record is fetched once, so both halves of the line describe the same lookup. A network
    // without an entry gives a record with default values, which prints as Empty.
    BalanceManager::OperatorSpecific const record = manager.GetOperatorSpecific(networkId);
    return "balance " + QString::number(record.balanceAuto) + " '" + record.balanceRequest + "' {" +
           Responses(record.balanceResponses) + "}; msisdn " + QString::number(record.msisdnAuto) + " '" +
           record.msisdnRequest + "' {" + Responses(record.msisdnResponses) + "} " +
           QString::number(record.msisdnRefreshInterval.GetTotalSeconds()) + 's';
}

// What Summary gives for a network with nothing loaded. The default refresh interval is 315360000
// seconds, that is 3650 days of 86400 seconds, so a command without its own interval still ends in
// this number.
QString const Empty = "balance 0 '' {}; msisdn 0 '' {} 315360000s";

// The argument is raw attribute text for the ResponseRegExp tag, so a case can leave an index out,
// empty it or fill it with a word. The default takes the value from capture group 1, the one group
// in the expression.
QByteArray Response(char const* caps = "ValueCap=\"1\"")
{
    return QByteArray("<Response><ResponseRegExp ") + caps +
           ">Balance (\\d+)</ResponseRegExp><SmsFromRegExp>Velanta</SmsFromRegExp><ResultPattern>%1 rub"
           "</ResultPattern></Response>";
}

// Kept apart from the XML declaration, because a declaration may stand only at the start of a
// document and one case puts two of these elements under a common root.
QByteArray Configs(QByteArray const& configs)
{
    return "<CommandConfigs>" + configs + "</CommandConfigs>";
}

QByteArray File(QByteArray const& configs)
{
    return "<?xml version=\"1.0\"?>" + Configs(configs);
}

// The id is text rather than a number, so that a case can write one that does not parse, such as
// 250x.
QByteArray Network(char const* id, QByteArray const& commands)
{
    return QByteArray("<CommandConfig NetworkId=\"") + id + "\"><Commands>" + commands + "</Commands></CommandConfig>";
}

QByteArray Command(char const* attributes, QByteArray const& body)
{
    // The first literal is wrapped in QByteArray because two plain character pointers cannot be
    // added; from there on the operator of QByteArray does the joining.
    return QByteArray("<Command ") + attributes + ">" + body + "</Command>";
}

// One row of the table. Both networks are compared in every row, so an entry that landed under the
// wrong id would be noticed. The log lines are the full expected list in order; an empty list
// means that the load must pass without a warning.
struct ConfigCase
{
    char const* name;
    QByteArray content;
    QString expected25099;
    QString expected25001;
    QStringList logLines;
};

// Reads through the secure file as the service does; checking is off unless a test turns it on.
class BalanceCommandConfigsTest : public ::testing::Test
{
protected:
    // The interface registry is process-wide, so each test puts in its own. The members are
    // already constructed when this body runs, which makes the address of security_ valid here.
    // The destructor body runs before the members are destroyed, so the registry is taken out
    // while security_ still exists.
    BalanceCommandConfigsTest()
    {
        auto* registry = new Plugin::InterfaceContainer;
        Plugin::InterfaceProvider::SetInstance(registry);
        registry->AddInterface(&security_);
    }

    ~BalanceCommandConfigsTest() override { Plugin::InterfaceProvider::SetInstance(nullptr); }

    // Each call writes to the same path, so a later file replaces the earlier one. The check is an
    // EXPECT because the ASSERT macros need a function that returns void.
    QString Write(QByteArray const& content)
    {
        QString const path = root_.GetPath() + "/Content/NetworkConfig/commandConfigs.xml";
        EXPECT_TRUE(Testing::WriteTestFile(path, content));
        return path;
    }

    Testing::TestRoot root_;
    Security::SecurityConfiguration security_;
};

TEST_F(BalanceCommandConfigsTest, FilesAsATable)
{
    // A complete body with one request and one response, shared by the rows that test something
    // other than the body itself.
    QByteArray const balance = "<Request>*100#</Request><Responses>" + Response() + "</Responses>";
    // Repeated parts do not all behave alike. A second entry for a network is ignored, while a
    // second balance command in one entry replaces the request and the Auto flag but appends its
    // responses: *100# with Auto true, then *102# without it, gives flag 0, *102# and both
    // responses. Two refresh intervals count as none and leave the default, whereas the single
    // word "soon" reads as 0 seconds. An empty ResultPattern element counts as present; a missing
    // SmsFromRegExp drops that response, and its warning counts from #0.
    ConfigCase const cases[] = {
        {"TheFirstEntryOfANetworkWinsEvenWithoutCommands",
         File("<CommandConfig NetworkId=\"25099\"/>" +
              Network("25099", Command("Id=\"balance\" Type=\"ussd\" Auto=\"true\"", balance))),
         Empty, Empty, {}},
        {"IdAndTypeInOtherCasesAndAnSmsCommandIgnored",
         File(Network("25099", Command("Id=\"Balance\" Type=\"USSD\"", balance) +
                                   Command("Id=\"msisdn\" Type=\"sms\"", "<Request>*111#</Request>"))),
         "balance 0 '*100#' {Balance (\\d+)[v1 m-1 c-1 s-1 from=Velanta %1 rub]}; msisdn 0 '' {} 315360000s", Empty,
         {}},
        {"AutoTrueInCapitalsButNotOne",
         File(Network("25099", Command("Id=\"balance\" Type=\"ussd\" Auto=\"TRUE\"", "<Request>a</Request>")) +
              Network("25001", Command("Id=\"balance\" Type=\"ussd\" Auto=\"1\"", "<Request>b</Request>"))),
         "balance 1 'a' {}; msisdn 0 '' {} 315360000s", "balance 0 'b' {}; msisdn 0 '' {} 315360000s", {}},
        {"EmptyOrWordyCaptureIndexesReadAsTheWholeMatch",
         File(Network("25099", Command("Id=\"balance\" Type=\"ussd\"",
                                       "<Request>*100#</Request><Responses>" +
                                           Response("ValueCap=\"\" MinusCap=\"x\" SmsReplyCap=\"2\"") +
                                           "</Responses>"))),
         "balance 0 '*100#' {Balance (\\d+)[v0 m0 c-1 s2 from=Velanta %1 rub]}; msisdn 0 '' {} 315360000s", Empty,
         {}},
        {"AResponseWithoutSenderIsDroppedTheOthersStay",
         File(Network("25099", Command("Id=\"balance\" Type=\"ussd\"",
                                       "<Request>*100#</Request><Responses><Response><ResponseRegExp>x"
                                       "</ResponseRegExp><ResultPattern/></Response>" +
                                           Response() + "</Responses>"))),
         "balance 0 '*100#' {Balance (\\d+)[v1 m-1 c-1 s-1 from=Velanta %1 rub]}; msisdn 0 '' {} 315360000s", Empty,
         {"WARN 'SmsFromRegExp' parameter is missing in the response",
          "WARN Could not load response #0",
          "WARN Failed to load a balance command for the network = 25099"}},
        {"TwoBalanceCommandsFillTheSameFields",
         File(Network("25099", Command("Id=\"balance\" Type=\"ussd\" Auto=\"true\"", balance) +
                                   Command("Id=\"balance\" Type=\"ussd\"",
                                           "<Request>*102#</Request><Responses>" + Response("ValueCap=\"0\"") +
                                               "</Responses>"))),
         "balance 0 '*102#' {Balance (\\d+)[v1 m-1 c-1 s-1 from=Velanta %1 rub] "
         "Balance (\\d+)[v0 m-1 c-1 s-1 from=Velanta %1 rub]}; msisdn 0 '' {} 315360000s",
         Empty, {}},
        {"ARequestInsideAResponseMakesTwoAndCountsAsMissing",
         File(Network("25099", Command("Id=\"msisdn\" Type=\"ussd\"",
                                       "<Request>*111#</Request><Responses><Response><Request>x</Request>"
                                       "</Response></Responses>"))),
         Empty, Empty,
         {"WARN 'Request' parameter is missing in the command",
          "WARN 'ResponseRegExp' parameter is missing in the response",
          "WARN 'SmsFromRegExp' parameter is missing in the response",
          "WARN 'ResultPattern' parameter is missing in the response",
          "WARN Could not load response #0",
          "WARN Failed to load a MSISDN command for the network = 25099"}},
        {"RefreshIntervalMissingTwiceOrNotANumber",
         File(Network("25099", Command("Id=\"msisdn\" Type=\"ussd\"",
                                       "<Request>*111#</Request><RefreshIntervalSeconds>60</RefreshIntervalSeconds>"
                                       "<RefreshIntervalSeconds>70</RefreshIntervalSeconds>")) +
              Network("25001", Command("Id=\"msisdn\" Type=\"ussd\"",
                                       "<Request>*111#</Request><RefreshIntervalSeconds>soon"
                                       "</RefreshIntervalSeconds>"))),
         "balance 0 '' {}; msisdn 0 '*111#' {} 315360000s", "balance 0 '' {}; msisdn 0 '*111#' {} 0s", {}},
        {"NetworkIdZeroOrNotANumberIsSkipped",
         File(Network("0", Command("Id=\"balance\" Type=\"ussd\"", balance)) +
              Network("250x", Command("Id=\"balance\" Type=\"ussd\"", balance))),
         Empty, Empty, {}},
        {"TwoCommandConfigsElementsLoadNothing",
         "<Root>" + Configs(Network("25099", Command("Id=\"balance\" Type=\"ussd\"", balance))) + Configs("") +
             "</Root>",
         Empty, Empty, {}},
        {"MalformedXmlLoadsNothing", "<CommandConfigs><CommandConfig NetworkId=\"25099\">", Empty, Empty, {}},
    };
    for (ConfigCase const& config : cases)
    {
        SCOPED_TRACE(config.name);
        // A new manager for each row, since entries loaded by an earlier row would otherwise still
        // answer the lookup.
        BalanceManager manager(false);
        // Opened just before the load and closed at the end of the round, so the compared warnings
        // belong to this row alone.
        Testing::LogCapture log;
        manager.LoadCommandConfigs(Write(config.content));
        EXPECT_EQ(Summary(manager, 25099), config.expected25099);
        EXPECT_EQ(Summary(manager, 25001), config.expected25001);
        EXPECT_EQ(Testing::BalanceManagerWarnings(log.ReadAll()), config.logLines);
    }
}

// The unknown network is looked up first and the loaded one second, so a lookup that disturbed the
// loaded entry would show in the second check.
TEST_F(BalanceCommandConfigsTest, ALookupOfAnUnknownNetworkLeavesTheTableAlone)
{
    BalanceManager manager(false);
    manager.LoadCommandConfigs(
        Write(File(Network("25099", Command("Id=\"balance\" Type=\"ussd\"", "<Request>*100#</Request>")))));
    EXPECT_EQ(Summary(manager, 99999), Empty);
    EXPECT_EQ(manager.GetOperatorSpecific(25099).balanceRequest, "*100#");
}

// Only a file of the signed folder is read while security is on.
TEST_F(BalanceCommandConfigsTest, AMissingOrUnsignedFileLeavesTheTableEmpty)
{
    // Builds the chain root, customer, signer. The first two are handed to the configuration
    // below; the signer is used just to sign the folder.
    Testing::TestPki pki(root_.GetPath() + "/pki");
    QSslCertificate const trustedRoot = pki.CreateRoot("root");
    QSslCertificate const customer = pki.CreateIssued("customer", "root", Zorv::Testing::CertificateUse::Authority);
    pki.CreateIssued("signer", "customer", Zorv::Testing::CertificateUse::Signer);
    QString const path =
        Write(File(Network("25099", Command("Id=\"balance\" Type=\"ussd\"", "<Request>*100#</Request>"))));
    QString const folder = QFileInfo(path).absolutePath();
    // Signing comes after the file is written, because the signature has to cover the bytes that
    // the first load reads.
    ASSERT_TRUE(pki.SignDirectory("signer", folder));
    Security::SecureFileSystemConfiguration& files = security_.GetFileSystemConfiguration();
    files.SetCustomerCertificate(customer);
    files.AddTrustedCertificates({trustedRoot, customer});
    files.RegisterVerifiableDirectory(folder);
    security_.SetSecurityEnabled(true);

    // The control for the rest of the test: with the same certificates and folder the unchanged
    // file loads, so the empty table further down comes from the changed bytes and not from a
    // wrong setup.
    BalanceManager signedFile(false);
    signedFile.LoadCommandConfigs(path);
    EXPECT_EQ(signedFile.GetOperatorSpecific(25099).balanceRequest, "*100#");

    // The absent file lies in the registered folder, so its place is not what keeps the table
    // empty.
    BalanceManager missing(false);
    missing.LoadCommandConfigs(folder + "/absent.xml");
    EXPECT_EQ(Summary(missing, 25099), Empty);

    // Changed after signing: no longer the signed bytes.
    ASSERT_TRUE(Testing::WriteTestFile(
        path, File(Network("25099", Command("Id=\"balance\" Type=\"ussd\"", "<Request>*999#</Request>")))));
    // Started after the first two loads, so a message found in it stems from the changed file.
    Testing::LogCapture log;
    // Needs its own manager: signedFile already holds *100# and would not show whether this load
    // was refused.
    BalanceManager unsignedFile(false);
    unsignedFile.LoadCommandConfigs(path);
    EXPECT_EQ(Summary(unsignedFile, 25099), Empty);
    // An empty table alone would look the same as for a missing or malformed file; the logged text
    // tells the refusal apart from those.
    EXPECT_TRUE(log.ReadAll().contains(". File is not trusted")) << log.ReadAll().toStdString();
}

} // namespace BalanceCommandConfigsTesting
