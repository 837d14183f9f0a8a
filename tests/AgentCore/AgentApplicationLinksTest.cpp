#include "AgentCore/AgentApplicationActions.h"
#include "tests/AgentCore/AgentApplicationFixture.h"
#include "tests/AgentCore/MessageBoxTexts.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

using namespace Zorv;
using namespace Zorv::Testing;
using GuiUnits::Executable;

namespace {

// Catches the links the agent hands to the desktop.
class LinkCatcher : public QObject
{
    Q_OBJECT
public:
    LinkCatcher()
    {
        QDesktopServices::setUrlHandler("http", this, "open");
        QDesktopServices::setUrlHandler("https", this, "open");
    }
    ~LinkCatcher() override
    {
        QDesktopServices::unsetUrlHandler("http");
        QDesktopServices::unsetUrlHandler("https");
    }
    QStringList opened_;
public slots:
    void open(QUrl const& url) { opened_ << url.toString(QUrl::FullyEncoded); }
};

class AgentApplicationLinksTest : public AgentApplicationFixture
{
protected:
    AgentApplicationLinksTest()
    {
        MakeApplication();
        EXPECT_TRUE(application_->initialize(false, true));
    }
    static void Set(QVariantMap const& values)
    {
        for (auto it = values.begin(); it != values.end(); ++it)
            AppProperties()->SetPropertyVariant(it.key(), it.value());
    }
    static QString Query(QString const& link = "{bs_status}")
    {
        return AgentApplicationActions::ProcessBsStatusUrl(link);
    }
    static QString Signed(QString const& query)
    {
        return query + "&tknid=" + QString::number(AgentApplicationActions::CalculateOverloadBufferChecksum(query), 16);
    }
    LinkCatcher links_;
};

TEST_F(AgentApplicationLinksTest, BaseStationQueryFollowsTheTechnology)
{
    Set({{"TransmitPower", 23.9}, {"NetworkTechnology", 0}, {"PelmoData", QVariantMap{{"BaseStationLoadStatus", "3"}}}});
    EXPECT_EQ(Query(), Signed("bs_status=3&tx_powerx10=23"));

    Set({{"TransmitPower", -0.5}, {"NetworkTechnology", 1}, {"MacAddress", "00:1a:2B:3c:4D:5e"},
         {"BaseStationId", "01:02"}, {"SignalStrength", -71}, {"SignalQuality", 12}, {"PelmoData", 5}});
    EXPECT_EQ(Query(), Signed("bs_status=0&tx_powerx10=0&mac=001a2B3c4D5e&bsid=0102&dl_rssi=-71&dl_cinr=12"));

    Set({{"NetworkTechnology", 2}, {"Imei", "35"}, {"Iccid", "89"}, {"Imsi", "25&x=1"}, {"BaseStationId", "a:b"},
         {"ReferenceSignalStrength", -90}, {"ReferenceSignalQuality", -10.57}});
    QString const lte = Signed("bs_status=0&tx_powerx10=0&imei=35&iccid=89&imsi=25%26x%3D1&ecgi=a%3Ab&dl_rssi=-71"
                               "&dl_sinr=12&dl_rsrp=-90&dl_rsrqx10=-105");
    EXPECT_EQ(Query("http://h/s?{bs_status}#{bs_status}"), "http://h/s?" + lte + "#" + lte);
    EXPECT_EQ(Query("http://h/plain"), "http://h/plain");
}

TEST_F(AgentApplicationLinksTest, ChecksumOfNothingIsZero)
{
    EXPECT_EQ(AgentApplicationActions::CalculateOverloadBufferChecksum(""), 0u);
    EXPECT_EQ(AgentApplicationActions::CalculateOverloadBufferChecksum("a"), uint32_t('a'));
    EXPECT_EQ(AgentApplicationActions::CalculateOverloadBufferChecksum("aa"), uint32_t('a') ^ ((~uint32_t('a') & 0x7FFF) << 1));
}

TEST_F(AgentApplicationLinksTest, PelmoLinksOpenFilledInAndSubscribersMayRewriteAny)
{
    Executable::Execute("App.Actions.OpenPelmoUrl", QString("http://h/plain"));
    Executable::Execute("App.Actions.OpenPelmoUrl", QString("http://h/s?{bs_status}"));
    ASSERT_EQ(links_.opened_.size(), 2);
    EXPECT_EQ(links_.opened_[0], "http://h/plain");
    EXPECT_TRUE(links_.opened_[1].startsWith("http://h/s?bs_status=0&tx_powerx10=0&tknid=")) << qPrintable(links_.opened_[1]);

    ScriptText("ApplicationTree.App.Events.BeforeUrlOpening.addScriptable('rewrite',"
               " function(request) { request.url = 'https://other/' + request.url.length; })");
    Executable::Execute("App.Actions.OpenUrl", QString("http://h/abc"));
    EXPECT_EQ(links_.opened_.value(2), "https://other/12");
}

TEST_F(AgentApplicationLinksTest, FacadePagesNeedAPort)
{
    EXPECT_EQ(Executable::ExecuteVariant("App.Actions.TryOpenHttpFacadeUrl", {"/sessionStorage"}), QVariant(false));
    EXPECT_EQ(Executable::ExecuteVariant("App.Actions.TryCloseHttpFacadeUrl", {"http://x/"}), QVariant(false));
    EXPECT_TRUE(links_.opened_.isEmpty());
    AppProperties()->SetProperty("HttpFacadePortNumber", 5000);
    EXPECT_EQ(Executable::ExecuteVariant("App.Actions.TryOpenHttpFacadeUrl", {"/sessionStorage"}), QVariant(true));
    EXPECT_EQ(links_.opened_, QStringList("http://127.0.0.1:5000/sessionStorage"));
    EXPECT_EQ(Executable::ExecuteVariant("App.Actions.TryCloseHttpFacadeUrl", {"http://x/"}), QVariant(true));
}

TEST_F(AgentApplicationLinksTest, NetworkSettingsStartTheConfiguredProgramWithoutAShell)
{
    QString const root = System::RuntimePaths::GetRoot();
    QString const program = root + "/network settings";
    ASSERT_TRUE(WriteTestFile(program, ("#!/bin/sh\necho \"$#\" >> '" + root + "/started'\n").toUtf8()));
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    System::Settings::SetGlobalString("NetworkSettingsProgram", program);
    Executable::Execute("App.Actions.ShowNetworkCenter");
    Executable::Execute("App.Actions.ShowAvailableNetworks");
    QFile started(root + "/started");
    ASSERT_TRUE(RunUntil([&started] { return started.size() == 4; }));
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    EXPECT_EQ(started.readAll(), QByteArray("0\n0\n"));
}

TEST_F(AgentApplicationLinksTest, MessageBoxIconFollowsTheTypeWord)
{
    MessageBoxTexts texts;
    struct Case
    {
        QString type;
        QMessageBox::Icon icon;
    };
    for (Case const& row : {Case{"WARNING", QMessageBox::Warning}, Case{"Warn", QMessageBox::Warning},
                            Case{"error", QMessageBox::Critical}, Case{"Critical", QMessageBox::Critical},
                            Case{"", QMessageBox::Information}, Case{"warnings", QMessageBox::Information}})
    {
        QStringList seen;
        QTimer::singleShot(0, [&seen] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            seen << box->windowTitle() << QString::number(box->icon()) << box->buttons().value(0)->text();
            box->buttons().value(0)->click();
        });
        Executable::Execute("App.Actions.ShowMessageBox", QString("text"), row.type);
        EXPECT_EQ(seen, QStringList({"Velanta Internet", QString::number(row.icon), "OK"})) << qPrintable(row.type);
    }
    QStringList title;
    QTimer::singleShot(0, [&title] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        title << box->windowTitle();
        box->buttons().value(0)->click();
    });
    Executable::Execute("App.Actions.ShowMessageBoxWithTitle", QString("Title"), QString("text"), QString("x"));
    EXPECT_EQ(title, QStringList("Title"));
}

} // namespace

#include "AgentApplicationLinksTest.moc"
