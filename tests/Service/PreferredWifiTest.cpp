/*
 * Tests how listed Wi-Fi networks are parsed, offered to the agent and joined through nmcli.
 * StartOnline puts the service online over a scripted modem and writes the list; OffersAfter then
 * moves the clock, sets what is in range and collects the resulting offers. An accepted offer
 * starts a fake nmcli, which records its calls in a file under the test root, and the tests
 * compare that file and the log. Joins run beside the test, so their results are polled for and
 * not read at once.
 */
#include "tests/Service/ConnectionControlFixture.h"

#include "Basis/System/RuntimePaths.h"
#include "Service/Communication/LoginSessions.h"
#include "Service/PreferredWifiNetworks.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <functional>

namespace ConnectionControlTesting {

namespace {

// Peers are in the named session; only "4" is at the console.
class PreferredWifiSessions : public Communication::LoginSessions
{
public:
    explicit PreferredWifiSessions(QByteArray session) : session_(std::move(session)) {}
    QByteArray GetSessionName(pid_t) const override { return session_; }
    // Session "4" passes and another name such as "5" does not, so the name given to the
    // constructor decides whether peers count as being at the console.
    bool IsActiveOnSeat(QByteArray const& session) const override { return session == "4"; }

private:
    QByteArray session_;
};

// Turns the networks into plain pairs, which the cases can spell as brace lists and compare with
// one EXPECT_EQ.
QList<QPair<QString, QString>> Pairs(QList<PreferredWifiNetworks::Network> const& networks)
{
    QList<QPair<QString, QString>> pairs;
    for (PreferredWifiNetworks::Network const& network : networks)
        pairs << qMakePair(network.name, network.password);
    return pairs;
}

class PreferredWifiTest : public ConnectionControlFixture
{
protected:
    void SetUp() override
    {
        ConnectionControlFixture::SetUp();
        // In place before a test calls StartOnline, so the agent connects as a peer in session
        // "4".
        Communication::LoginSessions::Replace(std::make_shared<PreferredWifiSessions>("4"));
    }

    void TearDown() override
    {
        ConnectionControlFixture::TearDown();
        Communication::LoginSessions::Replace(nullptr);
    }

    // Online over the modem, the Wi-Fi device idle beside it, the list in the content.
    void StartOnline(QByteArray const& list)
    {
        Start();
        wifi_ = ScriptedDevice::Of(*devices_, Network::DEVICE_KIND_Airport);
        AdoptModem(Network::DEVICE_STATE_Connected);
        QString const folder = ServiceSettings::GetInstallLocation() + "Content/PreferredWifiNetworks";
        QDir().mkpath(folder);
        QFile file(folder + "/PreferredWifiNetworks.csv");
        // ASSERT needs a function returning void and leaves just that function, so the calling
        // test goes on after a failure here. The file is closed when the helper returns, before
        // OffersAfter first reports Ready.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(list);
    }

    // The offers made when the Wi-Fi device reports Ready after the given seconds.
    QStringList OffersAfter(qint64 seconds, QStringList const& inRange)
    {
        // The clock adds up over calls: 0, 10, 31 and 31 put it 0, 10, 41 and 72 seconds past its
        // start.
        clockSeconds += seconds;
        wifi_->SetAvailableNetworks(inRange);
        // Report and Drain both run inside the lambda, so that the offers they cause fall within
        // the collected calls.
        QStringList const calls = CallsOf([this] {
            wifi_->Report(Network::DEVICE_STATE_Ready);
            wifi_->Drain();
        });
        return calls.filter("ProcessPreferredWifiNetworkFound");
    }

    static QString NmcliCalls()
    {
        QFile file(System::RuntimePaths::GetRoot() + "/nmcli.calls");
        // No file means that nmcli was never called, and reads as an empty string.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Waits until the joins accepted so far have ended, joined or not.
    bool JoinsEnded(int count)
    {
        return WaitFor([&] {
            QString const log = log_.ReadAll();
            // The count covers the whole captured log and not one join, so a test passes the
            // running total: 1, then 2, then 3.
            return log.count("WifiNetworkJoiner: the Wi-Fi network") + log.count("WARN WifiNetworkJoiner:") >= count;
        });
    }

    // Waits until nmcli has been called the given number of times.
    bool NmcliCallsSoon(int count)
    {
        return WaitFor([count] { return NmcliCalls().split('\n', Qt::SkipEmptyParts).size() >= count; });
    }

    static bool WaitFor(std::function<bool()> const& done)
    {
        for (int i = 0; i < 120000 && !done(); ++i)
            QThread::msleep(1);
        // The condition is evaluated once more after the loop, and that result is the answer,
        // whether the loop ended early or ran out.
        return done();
    }

    static void InstallNmcli()
    {
        QString const folder = System::RuntimePaths::GetRoot() + "/usr/bin";
        QDir().mkpath(folder);
        ASSERT_TRUE(QFile::copy(Zorv::Testing::GetBuildBinaryDirectory() + "/FakeNmcli", folder + "/nmcli"));
    }

    ScriptedDevice* wifi_ = nullptr;
};

} // namespace

TEST(PreferredWifiNetworksTest, LinesNamesAndPasswordsAreReadAsWritten)
{
    struct Case
    {
        char const* name;
        // Kept as bytes because the cases differ in encoding and one holds a NUL.
        QByteArray bytes;
        QList<QPair<QString, QString>> expected;
    };
    // A line ends at CR, LF or both, and empty lines are skipped. "A b ,x,y" keeps the space in
    // its name and drops the third field; "Open" gets an empty password. The byte E9 alone is not
    // valid UTF-8 and is read as Latin-1. The literal is split after \xBF because the C of "Caf"
    // would count as another hex digit. The length 13 is needed, as the constructor would
    // otherwise stop at the NUL by itself.
    Case const cases[] = {
        {"LineEnds", QByteArray("Lobby,secret\r\n\r\nOpen\rA b ,x,y\n"),
         {{"Lobby", "secret"}, {"Open", ""}, {"A b ", "x"}}},
        {"Utf8WithMark", QByteArray("\xEF\xBB\xBF" "Caf\xC3\xA9,pw\n"), {{QString::fromUtf8("Caf\xC3\xA9"), "pw"}}},
        {"Latin1", QByteArray("Caf\xE9,pw\n"), {{QString::fromUtf8("Caf\xC3\xA9"), "pw"}}},
        {"EndsAtNul", QByteArray("One,1\n\0Two,2\n", 13), {{"One", "1"}}},
        {"Empty", QByteArray(), {}},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Pairs(PreferredWifiNetworks::Parse(c.bytes)), c.expected);
    }
}

TEST_F(PreferredWifiTest, ANetworkIsOfferedOnceWhileInRangeAndAgainAfterItLeft)
{
    StartOnline("Lobby,secret1\nCafe,pw2\n");
    QStringList const both{"Cafe", "Lobby"};
    // Both networks are in range but one offer is made, for Lobby, which stands first in the list
    // although Cafe stands first in range.
    EXPECT_EQ(OffersAfter(0, both),
              QStringList{"ProcessPreferredWifiNetworkFound(\"Lobby\", \"secret1\", \"\", \"\")"});
    // Ten seconds are too short for a completed check, so Lobby's absence has no effect until the
    // next step, 31 seconds on.
    EXPECT_EQ(OffersAfter(10, QStringList{"Cafe"}), QStringList());
    // Lobby left at a completed check; Cafe was seen beside the offer and stays seen.
    EXPECT_EQ(OffersAfter(31, QStringList{"Cafe"}), QStringList());
    EXPECT_EQ(OffersAfter(31, both),
              QStringList{"ProcessPreferredWifiNetworkFound(\"Lobby\", \"secret1\", \"\", \"\")"});
    // Not while the main link is down.
    AdoptModem(Network::DEVICE_STATE_SoftwareOff);
    // Neither listed network is in range here and both return in the next step. Leaving and
    // returning is what brought Lobby its second offer above, but now the link is down.
    EXPECT_EQ(OffersAfter(31, QStringList{"Other"}), QStringList());
    EXPECT_EQ(OffersAfter(31, both), QStringList());
}

TEST_F(PreferredWifiTest, AnAcceptedOfferIsJoinedWithTheListsPasswordOnlyFromTheConsole)
{
    InstallNmcli();
    StartOnline("Lobby,secret1\n");
    wifi_->SetAdapterId("wlan0");
    ASSERT_EQ(OffersAfter(0, QStringList{"Lobby"}).size(), 1);

    ASSERT_TRUE(agent_->RunLine("request NotifyPreferredWifiNetworkAccepted s:Other s:x s:y s:z"));
    // The request must have been taken in before an empty call file can count as a refusal.
    SyncAgent();
    EXPECT_EQ(NmcliCalls(), QString());

    // Applies to the agent connected next. The first agent connected under session "4" and keeps
    // that standing, which is why its answer further down is still accepted.
    Communication::LoginSessions::Replace(std::make_shared<PreferredWifiSessions>("5"));
    QString otherText;
    QTextStream otherOutput(&otherText);
    std::unique_ptr<Testing::FakeAgentClient> const elsewhere = ConnectAgent(otherOutput);
    ASSERT_TRUE(elsewhere);
    ASSERT_TRUE(elsewhere->RunLine("request NotifyPreferredWifiNetworkAccepted s:Lobby s:x s:y s:z"));
    ASSERT_TRUE(elsewhere->RunLine("request SetPreferWifi b:false"));
    EXPECT_EQ(NmcliCalls(), QString());
    EXPECT_TRUE(log_.ReadAll().contains("NotifyPreferredWifiNetworkAccepted refused to session id = 5"));

    // The password, profile and interface in this answer are deliberately wrong. The calls below
    // must show secret1 from the list and wlan0 from the adapter instead.
    ASSERT_TRUE(agent_->RunLine("request NotifyPreferredWifiNetworkAccepted s:Lobby s:wrong s:profile s:eth9"));
    ASSERT_TRUE(JoinsEnded(1));
    QStringList const calls = NmcliCalls().split('\n');
    // Four recorded lines end in a newline each, and split adds an empty string after the last
    // one, which makes five.
    ASSERT_EQ(calls.size(), 5) << qPrintable(NmcliCalls());
    EXPECT_EQ(calls[0], "--terse --fields NAME,TYPE connection show");
    EXPECT_EQ(calls[1], "connection add type wifi con-name Lobby ssid Lobby wifi-sec.key-mgmt wpa-psk ifname wlan0");
    EXPECT_TRUE(calls[2].startsWith("--wait 30 connection up id Lobby passwd-file ")) << qPrintable(calls[2]);
    EXPECT_EQ(calls[3], "802-11-wireless-security.psk:secret1");
    // The last word of the third line is the path of the password file, which must be gone once
    // the join has ended.
    EXPECT_FALSE(QFile::exists(calls[2].section(' ', -1)));
}

// nmcli may take minutes: the pipe that carried the answer serves its agent
// meanwhile, a second answer reuses the connection the first one added, and
// the service's stop ends a join still running.
TEST_F(PreferredWifiTest, AJoinRunsBesideThePipeReusesItsConnectionAndEndsWithTheService)
{
    InstallNmcli();
    StartOnline("Lobby,secret1\nOpenCafe,\n");
    // Both are on offer while in range, one shown at a time.
    ASSERT_EQ(OffersAfter(0, QStringList{"Lobby", "OpenCafe"}).size(), 1);
    QString const release = System::RuntimePaths::GetRoot() + "/nmcli.release";
    // Makes the fake nmcli hold its calls until the release file exists, so the test decides when
    // a join can go on.
    ASSERT_TRUE(Testing::WriteTestFile(System::RuntimePaths::GetRoot() + "/nmcli.answers",
                                       "hold * " + QFile::encodeName(release) + "\n"));

    ASSERT_TRUE(agent_->RunLine("request NotifyPreferredWifiNetworkAccepted s:Lobby s:x s:y s:z"));
    // The fake records a call before it holds, so one line proves that nmcli is running.
    ASSERT_TRUE(NmcliCallsSoon(1));
    // Answered while nmcli still runs.
    ASSERT_TRUE(agent_->RunLine("request SetLedTurnedOn b:false"));
    ASSERT_TRUE(agent_->RunLine("request NotifyPreferredWifiNetworkAccepted s:OpenCafe s:x s:y s:z"));
    EXPECT_TRUE(Testing::WriteTestFile(release, ""));
    ASSERT_TRUE(JoinsEnded(2));
    ASSERT_TRUE(agent_->RunLine("request NotifyPreferredWifiNetworkAccepted s:Lobby s:x s:y s:z"));
    ASSERT_TRUE(JoinsEnded(3));
    // Keeps the lines that begin with a dash or a small letter, which are the calls. The recorded
    // password line begins with a digit and falls out, as does the empty string at the end.
    QStringList const calls = NmcliCalls().split('\n').filter(QRegularExpression("^[-a-z]"));
    EXPECT_EQ(calls.filter("connection add").size(), 1) << qPrintable(NmcliCalls());
    EXPECT_EQ(calls.filter("--wait 30 connection up id Lobby passwd-file ").size(), 2) << qPrintable(NmcliCalls());
    // OpenCafe has nothing after its comma in the list, so it is joined without a password file.
    EXPECT_TRUE(calls.contains("--wait 30 device wifi connect OpenCafe")) << qPrintable(NmcliCalls());

    // With the release file gone, the next nmcli call is held again and is still running when the
    // service stops.
    ASSERT_TRUE(QFile::remove(release));
    int const before = NmcliCalls().count('\n');
    ASSERT_TRUE(agent_->RunLine("request NotifyPreferredWifiNetworkAccepted s:Lobby s:x s:y s:z"));
    ASSERT_TRUE(NmcliCallsSoon(before + 1));
    agent_.reset();
    service_->StopOnOwnQueue();
    started_ = false;
    // The log names the call by its first argument: --terse begins the connection listing, the
    // first call of a join.
    EXPECT_TRUE(log_.ReadAll().contains("WifiNetworkJoiner: nmcli --terse stopped with the service"))
        << qPrintable(log_.ReadAll());
}

} // namespace ConnectionControlTesting
