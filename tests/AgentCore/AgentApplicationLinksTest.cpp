/*
 * Runs the application's actions by name and checks how they open web pages, start the network
 * settings program and show message boxes. Results are observed from outside: a recording program
 * takes the place of xdg-open, a small script writes to a file, and the log names programs that
 * could not be started. The query tests call AgentApplicationActions directly after setting
 * application properties, which stay set between the calls of one test.
 */
#include "AgentCore/AgentApplicationActions.h"
#include "tests/AgentCore/AgentApplicationFixture.h"
#include "tests/AgentCore/MessageBoxTexts.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingProgram.h"

#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

using namespace Zorv;
using namespace Zorv::Testing;
using GuiUnits::Executable;

namespace {

class AgentApplicationLinksTest : public AgentApplicationFixture
{
protected:
    // Members are built before this body runs, so the recording opener is in place before the
    // application is initialized. EXPECT is used because ASSERT cannot stand in a constructor.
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
        // The checksum covers the whole query before tknid and is appended in hexadecimal without
        // leading zeros.
        return query + "&tknid=" + QString::number(AgentApplicationActions::CalculateOverloadBufferChecksum(query), 16);
    }
    // The desktop's opener: its starts are recorded.
    RecordingProgram opener_{"xdg-open"};
};

TEST_F(AgentApplicationLinksTest, BaseStationQueryFollowsTheTechnology)
{
    // The fraction of the power is cut, not rounded: 23.9 gives 23, and -0.5 in the next step
    // gives 0.
    Set({{"TransmitPower", 23.9}, {"NetworkTechnology", 0}, {"PelmoData", QVariantMap{{"BaseStationLoadStatus", "3"}}}});
    EXPECT_EQ(Query(), Signed("bs_status=3&tx_powerx10=23"));

    // This technology adds the MAC address and station id with their colons removed and letter
    // case kept. PelmoData is no map here, so bs_status falls back to 0.
    Set({{"TransmitPower", -0.5}, {"NetworkTechnology", 1}, {"MacAddress", "00:1a:2B:3c:4D:5e"},
         {"BaseStationId", "01:02"}, {"SignalStrength", -71}, {"SignalQuality", 12}, {"PelmoData", 5}});
    EXPECT_EQ(Query(), Signed("bs_status=0&tx_powerx10=0&mac=001a2B3c4D5e&bsid=0102&dl_rssi=-71&dl_cinr=12"));

    // Signal strength, quality and power are still those set before, hence -71, 12 and 0 in the
    // result. Identifiers are percent-encoded here, so the colon becomes %3A and an & inside a
    // value cannot start a new parameter. The quality is multiplied by ten before the cut: -10.57
    // gives -105.
    Set({{"NetworkTechnology", 2}, {"Imei", "35"}, {"Iccid", "89"}, {"Imsi", "25&x=1"}, {"BaseStationId", "a:b"},
         {"ReferenceSignalStrength", -90}, {"ReferenceSignalQuality", -10.57}});
    QString const lte = Signed("bs_status=0&tx_powerx10=0&imei=35&iccid=89&imsi=25%26x%3D1&ecgi=a%3Ab&dl_rssi=-71"
                               "&dl_sinr=12&dl_rsrp=-90&dl_rsrqx10=-105");
    // Each placeholder in the link is replaced by the same signed query, and a link without one
    // comes back unchanged.
    EXPECT_EQ(Query("http://h/s?{bs_status}#{bs_status}"), "http://h/s?" + lte + "#" + lte);
    EXPECT_EQ(Query("http://h/plain"), "http://h/plain");
}

TEST_F(AgentApplicationLinksTest, ChecksumOfNothingIsZero)
{
    EXPECT_EQ(AgentApplicationActions::CalculateOverloadBufferChecksum(""), 0u);
    EXPECT_EQ(AgentApplicationActions::CalculateOverloadBufferChecksum("a"), uint32_t('a'));
    // The first character enters as it is, the second inverted within 15 bits and shifted left by
    // one. For 'a', 0x61, that is 0x61 ^ 0xFF3C = 0xFF5D.
    EXPECT_EQ(AgentApplicationActions::CalculateOverloadBufferChecksum("aa"), uint32_t('a') ^ ((~uint32_t('a') & 0x7FFF) << 1));
}

TEST_F(AgentApplicationLinksTest, PelmoLinksOpenFilledInAndSubscribersMayRewriteAny)
{
    // One at a time: the opener starts detached, so two could record out of order.
    Executable::Execute("App.Actions.OpenPelmoUrl", QString("http://h/plain"));
    ASSERT_TRUE(opener_.WaitForCalls(1));
    Executable::Execute("App.Actions.OpenPelmoUrl", QString("http://h/s?{bs_status}"));
    ASSERT_TRUE(opener_.WaitForCalls(2));
    QStringList const opened = opener_.GetCalls();
    EXPECT_EQ(opened[0], "http://h/plain");
    EXPECT_TRUE(opened[1].startsWith("http://h/s?bs_status=0&tx_powerx10=0&tknid=")) << qPrintable(opened[1]);

    ScriptText("ApplicationTree.App.Events.BeforeUrlOpening.addScriptable('rewrite',"
               " function(request) { request.url = 'https://other/' + request.url.length; })");
    Executable::Execute("App.Actions.OpenUrl", QString("http://h/abc"));
    ASSERT_TRUE(opener_.WaitForCalls(3));
    EXPECT_EQ(opener_.GetCalls().value(2), "https://other/12");
}

TEST_F(AgentApplicationLinksTest, FacadePagesNeedAPort)
{
    // Without the port property both actions return false and start nothing, so a caller can tell
    // that no page was opened.
    EXPECT_EQ(Executable::ExecuteVariant("App.Actions.TryOpenHttpFacadeUrl", {"/sessionStorage"}), QVariant(false));
    EXPECT_EQ(Executable::ExecuteVariant("App.Actions.TryCloseHttpFacadeUrl", {"http://x/"}), QVariant(false));
    AppProperties()->SetProperty("HttpFacadePortNumber", 5000);
    EXPECT_EQ(Executable::ExecuteVariant("App.Actions.TryOpenHttpFacadeUrl", {"/sessionStorage"}), QVariant(true));
    ASSERT_TRUE(opener_.WaitForCalls(1));
    // The first, portless request opened nothing.
    EXPECT_EQ(opener_.GetCalls(), QStringList("http://127.0.0.1:5000/sessionStorage"));
    EXPECT_EQ(Executable::ExecuteVariant("App.Actions.TryCloseHttpFacadeUrl", {"http://x/"}), QVariant(true));
}

// The operator's pages ("Личный кабинет", "Мой Счет") and "Найдены сети" on a
// desktop without the opener or the network settings: the log names each.
TEST_F(AgentApplicationLinksTest, AMissingOpenerOrNetworkSettingsProgramIsLoggedByName)
{
    LogCapture log;
    // While this object lives, the fixture's opener is not found either, as the errors counted
    // below show.
    RecordingProgram nothing;
    System::Settings::SetGlobalString("NetworkSettingsProgram", "nm-connection-editor");
    Executable::Execute("App.Actions.OpenUrl", QString("https://cabinet.example/"));
    Executable::Execute("App.Actions.OpenPelmoUrl", QString("http://h/s?{bs_status}"));
    Executable::Execute("App.Actions.ShowAvailableNetworks");
    QString const text = log.ReadAll();
    // One error for each of the two links: both kinds of link go through the same opener.
    EXPECT_EQ(text.count("ERROR DesktopLaunch: cannot start the program 'xdg-open'"), 2) << qPrintable(text);
    EXPECT_EQ(text.count("ERROR DesktopLaunch: cannot start the program 'nm-connection-editor'"), 1) << qPrintable(text);
}

TEST_F(AgentApplicationLinksTest, NetworkSettingsStartTheConfiguredProgramWithoutAShell)
{
    QString const root = System::RuntimePaths::GetRoot();
    // The space in the name is deliberate: a shell would split the path there and the program
    // would not start.
    QString const program = root + "/network settings";
    // Each start appends its argument count as one line, so two starts without arguments leave 0
    // and a line break twice, four bytes in all.
    ASSERT_TRUE(WriteTestFile(program, ("#!/bin/sh\necho \"$#\" >> '" + root + "/started'\n").toUtf8()));
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    System::Settings::SetGlobalString("NetworkSettingsProgram", program);
    Executable::Execute("App.Actions.ShowNetworkCenter");
    Executable::Execute("App.Actions.ShowAvailableNetworks");
    QFile started(root + "/started");
    // The programs run detached, so the file is polled; size() is 0 until it exists.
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
    // The type word is compared as a whole and without regard to case: Warn is a warning, while
    // warnings and the empty word get the information icon.
    for (Case const& row : {Case{"WARNING", QMessageBox::Warning}, Case{"Warn", QMessageBox::Warning},
                            Case{"error", QMessageBox::Critical}, Case{"Critical", QMessageBox::Critical},
                            Case{"", QMessageBox::Information}, Case{"warnings", QMessageBox::Information}})
    {
        QStringList seen;
        // Armed before the action because the box is modal: the call below returns only after the
        // box is closed, and this callback runs inside the box's own event loop. If no box is up,
        // the list stays empty and the comparison fails.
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
    // The given title replaces the default one, and the unknown type word x does not keep the box
    // from showing.
    Executable::Execute("App.Actions.ShowMessageBoxWithTitle", QString("Title"), QString("text"), QString("x"));
    EXPECT_EQ(title, QStringList("Title"));
}

} // namespace

