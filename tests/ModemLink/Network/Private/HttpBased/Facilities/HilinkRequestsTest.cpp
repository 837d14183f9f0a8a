// The HiLink request layer against the real fake modem web server: reads,
// commands, the login around them and the password setting.
#include "Basis/System/HttpException.h"
#include "Basis/System/HttpUtils.h"
#include "Basis/System/PlainTextProperties.h"
#include "Basis/System/RegistryUtils.h"
#include "Basis/System/RuntimePaths.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/HilinkLoginSettings.h"
#include "ModemLink/Network/Private/HttpBased/Facilities/HilinkRequests.h"
#include "tests/ModemLink/Network/Private/HttpBased/Facilities/HilinkFakeFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"
#include "tests/support/XmlDeclarationForms.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Zorv;
using namespace Zorv::Network::Private::Facilities;
using System::PlainTextProperties;

namespace {

// Every test starts from the default password.
class HilinkRequestsTest : public Testing::HilinkFakeFixture
{
protected:
    // The password is a stored global setting that outlives a test object, so a value written by
    // an earlier test or run would otherwise decide which logins the fake accepts.
    void SetUp() override
    {
        System::RegistryUtils::DeleteGlobalVariable(HilinkLoginSettings::DOMAIN, HilinkLoginSettings::PASSWORD_KEY);
    }
    // Runs the same deletion again, so that the password written by the last test does not stay
    // behind in the settings.
    void TearDown() override { SetUp(); }
};

// The trailing space belongs to the journal's form for a request without a body; without it the
// comparison of whole lines would fail.
QString const StateLoginRead = "request GET /api/user/state-login ";
QString const DialLine = Testing::HilinkCommandLine("dialup/dial", "<Action>1</Action>");
// The journal masks the password, so this line shows that a login was sent but not with which
// password. Whether the password was right shows only in the fake's answer.
QString const HilinkLoginLine =
    Testing::HilinkCommandLine("user/login", "<Username>admin</Username><Password>***</Password>");
QString const HilinkLogoutLine = Testing::HilinkCommandLine("user/logout", "<Logout>1</Logout>");

// Gives -1 when the file cannot be examined, a value no mode can equal, so a missing file fails
// the comparison and does not pass as mode 0. The mask leaves the permission bits alone and drops
// the file type.
int SettingsFileMode(QString const& path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 0777) : -1;
}

} // namespace

TEST(HilinkXmlTest, LeafValuesBecomeProperties)
{
    struct Case
    {
        char const* name;
        QString xml;
        bool parsed;
        QMap<QString, QString> expected;
    };
    // A pair is stored when its end tag is read, so an error later in the document cannot take it
    // back: in <A>1</A><B>2</C> the pair A=1 stays, and B never gets a matching end. The key is
    // the bare element name, which is why nesting does not matter and a later Index replaces an
    // earlier one.
    Case const cases[] = {
        {"nesting ignored", "<response><SimState>257</SimState><a><PinOptState>258</PinOptState></a></response>", true,
         {{"SimState", "257"}, {"PinOptState", "258"}}},
        {"bare response", "<?xml version=\"1.0\"?><response>OK</response>", true, {{"response", "OK"}}},
        {"white space trimmed", "<r><Name>\n  Velanta Mobile \t</Name><Empty>  </Empty></r>", true,
         {{"Name", "Velanta Mobile"}}},
        {"later duplicate wins", "<r><Index>1</Index><Index>2</Index></r>", true, {{"Index", "2"}}},
        {"element without own text", "<r><Outer><Inner>x</Inner></Outer></r>", true, {{"Inner", "x"}}},
        {"error midway keeps earlier pairs", "<r><A>1</A><B>2</C></r>", false, {{"A", "1"}}},
        {"html page", "<html><body><p>Login</p><br></body></html>", false, {{"p", "Login"}}},
        {"empty", "", false, {}},
    };
    for (Case const& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        PlainTextProperties properties;
        EXPECT_EQ(HilinkRequests::Xml2PlainTextProperties(testCase.xml, properties), testCase.parsed);
        for (auto it = testCase.expected.constBegin(); it != testCase.expected.constEnd(); ++it)
            EXPECT_EQ(properties.GetString(it.key(), "<missing>"), it.value()) << it.key().toStdString();
        // These four are checked for every case, so no case may use them as expected keys. An
        // element that holds only white space or only other elements must write no key at all, not
        // an empty value.
        EXPECT_FALSE(properties.Contains("r"));
        EXPECT_FALSE(properties.Contains("Outer"));
        EXPECT_FALSE(properties.Contains("B"));
        EXPECT_FALSE(properties.Contains("Empty"));
    }
}

// An answer that declares anything, or whose tags carry more attributes than
// the bound, is read not at all; a prefix is read past, as before.
TEST(HilinkXmlTest, AnAnswerThatDeclaresAnythingIsNotRead)
{
    // A form without a reason is one the reader must accept. Both checks are needed: a refused
    // document must give false and also must not have called back for a single element, while an
    // accepted one must have done so at least once.
    for (Testing::XmlDeclarationForm const& form : Testing::XmlDeclarationForms())
    {
        int endTags = 0;
        bool const read = HilinkRequests::ForEachEndTag(QString::fromUtf8(form.document),
                                                        [&endTags](QString const&, QString const&, QString const&) {
                                                            ++endTags;
                                                        });
        EXPECT_EQ(read, form.reason == nullptr) << form.name;
        EXPECT_EQ(endTags == 0, form.reason != nullptr) << form.name;
    }
    QString attributes;
    // The names a0 to a64 are all different, because a repeated attribute is an XML error of its
    // own and would make the read fail for the wrong reason.
    for (int i = 0; i != 65; ++i)
        attributes += QString(" a%1=''").arg(i);
    PlainTextProperties properties;
    EXPECT_FALSE(HilinkRequests::Xml2PlainTextProperties("<response><State" + attributes + ">1</State></response>",
                                                        properties));
    EXPECT_FALSE(properties.Contains("State"));
    // No prefix is resolved, so one never declared is no error.
    EXPECT_TRUE(HilinkRequests::Xml2PlainTextProperties(
        "<response xmlns:p='urn:x'><p:State>1</p:State><q:Other>2</q:Other></response>", properties));
    // The part before the colon is dropped from the key: p:State is stored as State and q:Other as
    // Other, though only p is declared.
    EXPECT_EQ(properties.GetString("State", QString()), "1");
    EXPECT_EQ(properties.GetString("Other", QString()), "2");
}

// The device asks every few seconds: a refused answer is logged once for its
// path until that path answers readably, and is neither kept nor traced.
TEST_F(HilinkRequestsTest, ARefusedAnswerIsLoggedOnceUntilAReadableOne)
{
    // The document is well-formed XML that declares an entity and uses it, so the refusal is due
    // to the declaration and not to a syntax error.
    QString const hostile = R"({"path": "/api/user/state-login", "reply": )"
                            R"("<!DOCTYPE response [<!ENTITY e 'x'>]><response><State>&e;</State></response>"})";
    StartFake({hostile});
    QString const url = requests_.Url("user/state-login");
    QString const refusal = "WARN  ProbeController: answer of " + url +
                            " refused: a document type declaration with an internal subset at line 1";
    Testing::LogCapture log;
    // Fetches once and checks what happens to the caller's content: a refused answer must leave
    // "kept" in place, and a readable one must replace it.
    auto const fetch = [&] {
        QString content = "kept";
        PlainTextProperties properties;
        bool const fetched = requests_.TryFetchPropertiesFromUrl(url, timeouts_, true, content, properties);
        EXPECT_EQ(content == "kept", !fetched);
        return fetched;
    };
    EXPECT_FALSE(fetch());
    EXPECT_FALSE(fetch());
    // The login check reads the same path, gets the same refused answer and takes it as no login
    // needed. It must not log the refusal again: three refusals so far, one line.
    EXPECT_FALSE(requests_.IsLoginNeeded(timeouts_));
    EXPECT_EQ(log.ReadAll().count(refusal), 1) << log.ReadAll().toStdString();
    EXPECT_TRUE(polling_.isEmpty());

    // The fake takes its steps while the test goes on, so the test waits for the fake's echo
    // before it asks again.
    fake_->Send(R"({"path": "/api/user/state-login", "clear": true})");
    fake_->WaitForLine("# clear /api/user/state-login");
    // This readable answer ends the silence for the path, so the next refusal is logged anew.
    EXPECT_TRUE(fetch());
    fake_->Send(hostile);
    fake_->WaitForLine("# reply /api/user/state-login");
    EXPECT_FALSE(fetch());
    EXPECT_FALSE(fetch());
    // The capture spans the whole test, so the count is a total: one line for the first three
    // refusals and one for the two after the readable answer.
    EXPECT_EQ(log.ReadAll().count(refusal), 2) << log.ReadAll().toStdString();
}

TEST_F(HilinkRequestsTest, CommandsLogInOnlyWhenTheModemAsksAndAlwaysLogOutAfterwards)
{
    struct Case
    {
        char const* name;
        QStringList steps;
        bool succeeds;
        QStringList requests;
        QString logLine;
    };
    QString const needsLogin = R"({"modem": {"hilink": {"loginRequired": true}}})";
    // The request lists hold the rules. A login is followed by a logout even when the command
    // between them failed. A refused login ends the attempt, with neither command nor logout. A
    // login state that cannot be read counts as no login needed, so the command goes out and the
    // modem itself rejects it with 100003.
    Case const cases[] = {
        {"no login needed", {}, true, {StateLoginRead, DialLine}, "ProbeController: Dial succeeded"},
        {"lower-case ok", {R"({"path": "/api/dialup/dial", "reply": "<response>ok</response>"})"}, true,
         {StateLoginRead, DialLine}, "ProbeController: Dial succeeded"},
        {"error document",
         {R"({"path": "/api/dialup/dial", "reply": "<error><code>100002</code><message></message></error>"})"}, false,
         {StateLoginRead, DialLine}, "response = <error><code>100002</code>"},
        {"login needed", {needsLogin}, true, {StateLoginRead, HilinkLoginLine, DialLine, HilinkLogoutLine},
         "ProbeController: Login succeeded"},
        {"command fails after login",
         {needsLogin, R"({"path": "/api/dialup/dial", "fault": "status", "status": 500})"}, false,
         {StateLoginRead, HilinkLoginLine, DialLine, HilinkLogoutLine}, "ProbeController:  Dial failed. Reason: "},
        {"login refused", {R"({"modem": {"hilink": {"loginRequired": true, "password": "other"}}})"}, false,
         {StateLoginRead, HilinkLoginLine}, "ProbeController: Could not login"},
        {"login state unreadable",
         {needsLogin, R"({"path": "/api/user/state-login", "reply": "<response><State>-1</Sta"})"}, false,
         {StateLoginRead, DialLine}, "response = <?xml version=\"1.0\" encoding=\"UTF-8\"?><error><code>100003</code>"},
    };
    for (Case const& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        StartFake(testCase.steps);
        Testing::LogCapture log;
        // OK is accepted in either case of letters, and an <error> document makes the command fail
        // although the HTTP request itself succeeded.
        EXPECT_EQ(requests_.DoHttpCmd(timeouts_, requests_.Url("dialup/dial"), "<Action>1</Action>", "Dial", true),
                  testCase.succeeds);
        // Compared as one text, so a missing, additional or reordered request fails the case.
        EXPECT_EQ(Requests().join('\n').toStdString(), testCase.requests.join('\n').toStdString());
        EXPECT_TRUE(log.ReadAll().contains(testCase.logLine)) << log.ReadAll().toStdString();
        EXPECT_FALSE(log.ReadAll().contains("Qm9sdXg="));
    }
    // The body of a login has an element named Password, so an entry with that word would mean the
    // login had reached the polling trace.
    for (QString const& entry : polling_)
        EXPECT_FALSE(entry.contains("Password")) << entry.toStdString();
}

TEST_F(HilinkRequestsTest, BodiesGoOutAsUtf8AndFailuresTraceTheirReason)
{
    // The fault carries no "always" and is used up by the first command; the second one gets the
    // ordinary answer.
    StartFake({R"({"path": "/api/dialup/dial", "fault": "status", "status": 503})"});
    QString const body = QString::fromUtf8("<Action>1</Action><Note>Привет, мир</Note>");
    // A failed command gives an empty string. The comparison treats a null QString and an empty
    // one as equal, so it does not tell which of them came back.
    EXPECT_EQ(requests_.DoHttpCmdGetContent(timeouts_, requests_.Url("dialup/dial"), body, "Dial"), QString());
    ASSERT_EQ(polling_.size(), 1);
    EXPECT_TRUE(polling_[0].startsWith(" failed. Reason: ")) << polling_[0].toStdString();
    // An entry is the message, a bar and the content. Nothing follows the bar here, because a
    // failed request has no content.
    EXPECT_TRUE(polling_[0].endsWith("|"));

    QString const answer = requests_.DoHttpCmdGetContent(timeouts_, requests_.Url("dialup/dial"), body, "Dial");
    EXPECT_TRUE(answer.endsWith("<response>OK</response>")) << answer.toStdString();
    QStringList const lines = Requests();
    ASSERT_EQ(lines.size(), 2);
    // The fake read exactly the announced bytes and decoded them as UTF-8.
    EXPECT_EQ(lines[1], Testing::HilinkCommandLine("dialup/dial", body));
}

// Three outcomes are kept apart: an answer that is not XML still replaces the content and is
// traced, a failed request leaves the content as it was, and the report flag decides whether that
// failure shows in the log and in the trace.
TEST_F(HilinkRequestsTest, ReadsTraceEveryAnswerAndReportFailuresOnlyWhenAsked)
{
    StartFake({R"({"path": "/api/user/state-login", "reply": "<html><body><p>Login</p><br></body></html>"})"});
    QString const url = requests_.Url("user/state-login");
    QString content = "before";
    PlainTextProperties properties;
    EXPECT_FALSE(requests_.TryFetchPropertiesFromUrl(url, timeouts_, true, content, properties));
    EXPECT_EQ(content, "<html><body><p>Login</p><br></body></html>");
    EXPECT_EQ(polling_, QStringList{url + " succeeded|" + content});

    // The fault has to stay for both passes of the loop below, hence "always".
    fake_->Send(R"({"path": "/api/user/state-login", "fault": "status", "status": 500, "always": true})");
    fake_->WaitForLine("# fault status /api/user/state-login");
    for (bool report : {false, true})
    {
        SCOPED_TRACE(report);
        // Emptied for each pass, because the size is checked below and the entry of the HTML page
        // is still in the list.
        polling_.clear();
        content = "kept";
        Testing::LogCapture log;
        EXPECT_FALSE(requests_.TryFetchPropertiesFromUrl(url, timeouts_, report, content, properties));
        EXPECT_EQ(content, "kept");
        // With the flag off, the false result is the only sign of the failure: no log line here
        // and no trace entry below.
        EXPECT_EQ(log.ReadAll().contains("ProbeController: Status request failed for url: " + url + "; reason: "),
                  report);
        ASSERT_EQ(polling_.size(), report ? 1 : 0);
        if (report)
        {
            EXPECT_TRUE(polling_[0].startsWith(url + " failed. Reason: ")) << polling_[0].toStdString();
        }
    }
}

TEST_F(HilinkRequestsTest, AnAnswerAboveOneMebibyteEndsTheRequest)
{
    // One mebibyte is 1048576 bytes, so 1100000 bytes go past the limit. Both ways of asking are
    // covered, a read and a command.
    StartFake({R"({"path": "/api/user/state-login", "fault": "oversize", "bytes": 1100000})",
           R"({"path": "/api/dialup/dial", "fault": "oversize", "bytes": 1100000})"});
    QString content;
    PlainTextProperties properties;
    Testing::LogCapture log;
    EXPECT_FALSE(requests_.TryFetchPropertiesFromUrl(requests_.Url("user/state-login"), timeouts_, true, content,
                                                     properties));
    EXPECT_TRUE(content.isEmpty());
    EXPECT_EQ(requests_.DoHttpCmdGetContent(timeouts_, requests_.Url("dialup/dial"), "<Action>1</Action>", "Dial"),
              QString());
    // One cancellation for the read and one for the command.
    EXPECT_EQ(log.ReadAll().count("Request canceled"), 2) << log.ReadAll().toStdString();
}

TEST_F(HilinkRequestsTest, ContentIsLoggedLineByLineUnderItsTitle)
{
    Testing::LogCapture log;
    // The content mixes line ends on purpose: \r\n, a doubled \r and an empty line. Carriage
    // returns must not reach the log, and empty lines must not become log lines of their own. No
    // fake is started, as this call sends nothing.
    requests_.LogContent("Pin Status", "<response>\r\n<SimState>257</SimState>\r\r\n\n</response>");
    QStringList lines;
    for (QString const& line : log.ReadAll().split('\n'))
        if (line.contains("ProbeController: "))
            lines << line.mid(line.indexOf("ProbeController: "));
    EXPECT_EQ(lines, (QStringList{"ProbeController: Pin Status:", "ProbeController: <response>",
                                  "ProbeController: <SimState>257</SimState>", "ProbeController: </response>"}));
}

TEST_F(HilinkRequestsTest, LoginPasswordComesFromItsOwnerOnlySetting)
{
    // Each settings domain has its own file, so the checks on its mode concern the password's file
    // alone.
    QString const file = System::RegistryUtils::GetGlobalFilePath(HilinkLoginSettings::DOMAIN);
    // Starts with no settings file at all, the first of the states in which the default password
    // must be found.
    QFile::remove(file);
    StartFake({R"({"modem": {"hilink": {"loginRequired": true}}})"});
    EXPECT_EQ(HilinkLoginSettings::ReadPassword(), "Bolux");
    EXPECT_TRUE(requests_.TryLogin(timeouts_));

    // An older file that everyone could read gets the owner-only mode with the next
    // read when it is root's, as the service's is, and with the next write anyway.
    ASSERT_TRUE(Testing::WriteTestFile(file, "[General]\n"));
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                QFile::ReadOther));
    EXPECT_EQ(HilinkLoginSettings::ReadPassword(), "Bolux");
    // The read tightens the mode only when the test runs as root; for another user the file stays
    // at 0644. Both results are right, so the expectation depends on who runs the test.
    EXPECT_EQ(SettingsFileMode(file), ::getuid() == 0 ? 0600 : 0644);
    // Opens the file to other readers again, so that the 0600 after the write is the work of the
    // write and not of the read before it.
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                QFile::ReadOther));
    HilinkLoginSettings::WritePassword("s3cret-pass");
    EXPECT_EQ(SettingsFileMode(file), 0600);
    // The stored password has changed but the fake still expects the default, so the failure shows
    // that TryLogin uses the stored value.
    EXPECT_FALSE(requests_.TryLogin(timeouts_));
    fake_->Send(R"({"modem": {"hilink": {"password": "s3cret-pass"}}})");
    // The login below must not be sent before the fake has taken over the new password.
    fake_->WaitForLine("# modem");
    EXPECT_TRUE(requests_.TryLogin(timeouts_));

    HilinkLoginSettings::WritePassword("changed-again");
    // A second write replaces an existing value, and the file must keep its owner-only mode
    // through that as well.
    EXPECT_EQ(SettingsFileMode(file), 0600);
    EXPECT_EQ(HilinkLoginSettings::ReadPassword(), "changed-again");
    // The password must not have been copied to another settings file, such as one that more users
    // can read. Only files directly in the directory are searched.
    for (QString const& name : QDir(System::RuntimePaths::GetGlobalPreferencesDirectory()).entryList(QDir::Files))
    {
        // The password's own file is the one place where the value belongs.
        if (name == QFileInfo(file).fileName())
            continue;
        QFile other(System::RuntimePaths::GetGlobalPreferencesDirectory() + "/" + name);
        // An unreadable file stops the test, since it would look like one without the password.
        ASSERT_TRUE(other.open(QIODevice::ReadOnly));
        EXPECT_FALSE(other.readAll().contains("changed-again")) << name.toStdString();
    }
}
