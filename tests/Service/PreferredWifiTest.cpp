#include "tests/Service/ConnectionControlFixture.h"

#include "Basis/System/RuntimePaths.h"
#include "Service/Communication/LoginSessions.h"
#include "Service/PreferredWifiNetworks.h"
#include "tests/support/TestRoot.h"

#include <QDir>
#include <QFile>

namespace ConnectionControlTesting {

namespace {

// Peers are in the named session; only "4" is at the console.
class PreferredWifiSessions : public Communication::LoginSessions
{
public:
    explicit PreferredWifiSessions(QByteArray session) : session_(std::move(session)) {}
    QByteArray GetSessionName(pid_t) const override { return session_; }
    bool IsActiveOnSeat(QByteArray const& session) const override { return session == "4"; }

private:
    QByteArray session_;
};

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
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(list);
    }

    // The offers made when the Wi-Fi device reports Ready after the given seconds.
    QStringList OffersAfter(qint64 seconds, QStringList const& inRange)
    {
        clockSeconds += seconds;
        wifi_->SetAvailableNetworks(inRange);
        QStringList const calls = CallsOf([this] {
            wifi_->Report(Network::DEVICE_STATE_Ready);
            wifi_->Drain();
        });
        return calls.filter("ProcessPreferredWifiNetworkFound");
    }

    static QString NmcliCalls()
    {
        QFile file(System::RuntimePaths::GetRoot() + "/nmcli.calls");
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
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
        QByteArray bytes;
        QList<QPair<QString, QString>> expected;
    };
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
    EXPECT_EQ(OffersAfter(0, both),
              QStringList{"ProcessPreferredWifiNetworkFound(\"Lobby\", \"secret1\", \"\", \"\")"});
    EXPECT_EQ(OffersAfter(10, QStringList{"Cafe"}), QStringList());
    // Lobby left at a completed check; Cafe was seen beside the offer and stays seen.
    EXPECT_EQ(OffersAfter(31, QStringList{"Cafe"}), QStringList());
    EXPECT_EQ(OffersAfter(31, both),
              QStringList{"ProcessPreferredWifiNetworkFound(\"Lobby\", \"secret1\", \"\", \"\")"});
    // Not while the main link is down.
    AdoptModem(Network::DEVICE_STATE_SoftwareOff);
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
    SyncAgent();
    EXPECT_EQ(NmcliCalls(), QString());

    Communication::LoginSessions::Replace(std::make_shared<PreferredWifiSessions>("5"));
    QString otherText;
    QTextStream otherOutput(&otherText);
    std::unique_ptr<Testing::FakeAgentClient> const elsewhere = ConnectAgent(otherOutput);
    ASSERT_TRUE(elsewhere);
    ASSERT_TRUE(elsewhere->RunLine("request NotifyPreferredWifiNetworkAccepted s:Lobby s:x s:y s:z"));
    ASSERT_TRUE(elsewhere->RunLine("request SetPreferWifi b:false"));
    EXPECT_EQ(NmcliCalls(), QString());
    EXPECT_TRUE(log_.ReadAll().contains("NotifyPreferredWifiNetworkAccepted refused to session id = 5"));

    ASSERT_TRUE(agent_->RunLine("request NotifyPreferredWifiNetworkAccepted s:Lobby s:wrong s:profile s:eth9"));
    SyncAgent();
    QStringList const calls = NmcliCalls().split('\n');
    ASSERT_EQ(calls.size(), 4) << qPrintable(NmcliCalls());
    EXPECT_EQ(calls[0], "connection add type wifi con-name Lobby ssid Lobby wifi-sec.key-mgmt wpa-psk ifname wlan0");
    EXPECT_TRUE(calls[1].startsWith("--wait 30 connection up id Lobby passwd-file ")) << qPrintable(calls[1]);
    EXPECT_EQ(calls[2], "802-11-wireless-security.psk:secret1");
    EXPECT_FALSE(QFile::exists(calls[1].section(' ', -1)));
}

} // namespace ConnectionControlTesting
