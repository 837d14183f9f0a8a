// The whole system on an X display as a person meets it: the launch script
// starts the device emulator, the service and the agent beside a real tray
// host; the test executor reads the agent's controls, and xdotool types and
// points like a person. Run by velanta_add_display_test.
#include "tests/Agent/ExecutorSteps.h"
#include "tests/support/ScreenshotPath.h"
#include "tests/support/TestRoot.h"
#include "tests/support/ValueInText.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QTemporaryDir>
#include <QtEndian>
#include <csignal>
#include <gtest/gtest.h>

using Zorv::Testing::ExecutorSteps;
using Zorv::Testing::GetBuildBinaryDirectory;
using Zorv::Testing::ScreenshotPath;
using Zorv::Testing::TestRoot;

namespace {

QString const CompactViews = "App.CompactForm.MainViews.";

class OnDisplayAgentEndToEndTest : public testing::Test
{
protected:
    ~OnDisplayAgentEndToEndTest() override
    {
        for (QProcess* process : {&launcher_, &trayer_})
        {
            if (process->state() == QProcess::NotRunning)
                continue;
            ::kill(static_cast<pid_t>(process->processId()), SIGTERM);
            process->waitForFinished(120000);
        }
    }

    // The test's own process runs offscreen; its programs go to the display.
    static QProcessEnvironment OnDisplay()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "xcb");
        return environment;
    }

    // A person's session as the launch meets it: a home of its own, no XDG folders set.
    QProcessEnvironment InEmptyHome() const
    {
        QProcessEnvironment environment = OnDisplay();
        environment.insert("HOME", home_.path());
        for (char const* variable : {"XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME",
                                     "XDG_RUNTIME_DIR"})
            environment.remove(variable);
        return environment;
    }

    QStringList HomeEntries() const
    {
        return QDir(home_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    static QString Run(QString const& program, QStringList const& arguments)
    {
        QProcess process;
        process.setProcessEnvironment(OnDisplay());
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(120000)) << qPrintable(program + " " + arguments.join(' '));
        EXPECT_EQ(process.exitCode(), 0) << qPrintable(program + " " + arguments.join(' ') + ": " +
                                                        process.readAllStandardError());
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // The whole display, for people to look at; nothing checks the pixels.
    static void SaveScreenshot(QString const& name)
    {
        Run(GetBuildBinaryDirectory() + "/DisplayScreenshot", {ScreenshotPath("AgentEndToEnd" + name)});
    }

    // A tray host along the bottom edge, sized to its icons: its centre is the
    // agent's icon. Its window is awaited only while it runs: one that ends
    // (it cannot open the display, say) ends the test with what it said.
    void StartTrayHost()
    {
        trayer_.start("trayer", {"--edge", "bottom", "--align", "right", "--widthtype", "request"});
        ASSERT_TRUE(trayer_.waitForStarted(60000));
        QProcess search;
        search.setProcessEnvironment(OnDisplay());
        search.start("xdotool", {"search", "--sync", "--onlyvisible", "--class", "trayer"});
        for (int i = 0; i < 600 && !search.waitForFinished(100); ++i)
            ASSERT_FALSE(trayer_.waitForFinished(100)) << "trayer ended: " << trayer_.readAllStandardError().constData();
        trayWindow_ = QString::fromUtf8(search.readAllStandardOutput()).section('\n', 0, 0);
        ASSERT_FALSE(trayWindow_.isEmpty()) << "no window of trayer: " << search.readAllStandardError().constData();
    }

    // The window's place as the X server has it.
    static QRect WindowArea(QString const& window)
    {
        QRect area;
        for (QString const& line : Run("xdotool", {"getwindowgeometry", "--shell", window}).split('\n'))
        {
            int const value = line.section('=', 1).toInt();
            QString const key = line.section('=', 0, 0);
            if (key == "X")
                area.moveLeft(value);
            else if (key == "Y")
                area.moveTop(value);
            else if (key == "WIDTH")
                area.setWidth(value);
            else if (key == "HEIGHT")
                area.setHeight(value);
        }
        return area;
    }

    void Launch()
    {
        launcher_.setProcessChannelMode(QProcess::MergedChannels);
        launcher_.setProcessEnvironment(InEmptyHome());
        launcher_.start(VELANTA_SOURCE_DIR "/scripts/launch",
                        {GetBuildBinaryDirectory(), root_.GetPath(), "emulator", "service", "agent"});
        ASSERT_TRUE(launcher_.waitForStarted(60000));
    }

    // Ends the run as a session would, and returns what the launcher reported.
    QString Stop()
    {
        ::kill(static_cast<pid_t>(launcher_.processId()), SIGTERM);
        launcher_.waitForFinished(120000);
        return QString::fromUtf8(launcher_.readAll());
    }

    QString AgentLog() const
    {
        QFile file(root_.GetPath() + "/user/state/velanta/VelantaInternet.log");
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    static QRect RectFromReply(QString const& reply)
    {
        QByteArray const bytes = QByteArray::fromHex(reply.section(' ', 2).toLatin1());
        if (bytes.size() != 16)
            return QRect();
        auto const at = [&bytes](int i) { return qFromLittleEndian<qint32>(bytes.constData() + 4 * i); };
        return QRect(at(0), at(1), at(2), at(3));
    }

    // The text of a "waited GetText" line: a presence byte, a byte count, UTF-16 code units.
    static QString TextFromReply(QString const& reply)
    {
        QByteArray const bytes = QByteArray::fromHex(reply.section(' ', 2).toLatin1());
        if (bytes.size() < 5)
            return QString();
        return QString::fromUtf16(reinterpret_cast<char16_t const*>(bytes.constData() + 5), (bytes.size() - 5) / 2);
    }

    TestRoot root_;
    QTemporaryDir home_;
    QProcess trayer_;
    QString trayWindow_;
    QProcess launcher_;
};

TEST_F(OnDisplayAgentEndToEndTest, ThePinAndConnectReachTheConnectedViewAndTheIconsTooltip)
{
    ASSERT_NO_FATAL_FAILURE(StartTrayHost());
    ExecutorSteps executor;
    ASSERT_NO_FATAL_FAILURE(executor.StartInExecutionMode(root_.GetPath()));
    ASSERT_NO_FATAL_FAILURE(Launch());

    QString const pinView = CompactViews + "PasswordRequiredView";
    ASSERT_TRUE(executor.WaitUntilVisible(pinView).startsWith("waited")) << qPrintable(executor.Output());
    SaveScreenshot("Pin");
    QString const field = pinView + ".PasswordLineEdit";
    QRect const place = RectFromReply(executor.Step("request GetControlRect s:" + field, "reply GetControlRect"));
    ASSERT_FALSE(place.isEmpty()) << qPrintable(executor.Output());
    QPoint const target = place.center();
    Run("xdotool", {"mousemove", QString::number(target.x()), QString::number(target.y()), "click", "1"});
    Run("xdotool", {"type", "7359"});
    ASSERT_TRUE(executor.WaitForText("GetText s:" + field, "7359").startsWith("waited"))
        << qPrintable(executor.Output()) << " clicked at " << target.x() << "," << target.y();
    Run("xdotool", {"key", "Return"});

    QString const readyView = CompactViews + "ReadyToConnectView";
    ASSERT_TRUE(executor.WaitUntilVisible(readyView).startsWith("waited")) << qPrintable(executor.Output());
    SaveScreenshot("Ready");
    ASSERT_EQ(executor.Step("request Click s:" + readyView + ".ConnectButton", "reply Click"), "reply Click 01");

    QString const connectedView = CompactViews + "ConnectedView";
    EXPECT_TRUE(executor.WaitUntilVisible(connectedView + ".DisconnectButton").startsWith("waited"))
        << qPrintable(executor.Output());
    EXPECT_TRUE(executor.WaitForText("GetText s:" + connectedView + ".TitleLabel", "Velanta").startsWith("waited"))
        << qPrintable(executor.Output());

    // Hovered as a person would; Qt's tooltip label belongs to the tray icon's widget.
    QPoint const icon = WindowArea(trayWindow_).center();
    Run("xdotool", {"mousemove", QString::number(icon.x()), QString::number(icon.y())});
    QString const tooltip =
        TextFromReply(executor.WaitForText("GetText s:QSystemTrayIconSys.qtooltip_label", "Velanta"));
    EXPECT_TRUE(tooltip.contains("Connected to Velanta") || tooltip.contains(u8"Подключен к Velanta"))
        << qPrintable(tooltip) << qPrintable(executor.Output());
    // Rich text on purpose, so that no name from the air is taken for markup.
    EXPECT_TRUE(tooltip.startsWith("<qt>")) << qPrintable(tooltip);
    SaveScreenshot("Connected");

    QString const report = Stop();
    EXPECT_TRUE(report.contains("launch: agent exited with code 0")) << qPrintable(report);
    EXPECT_EQ(launcher_.exitCode(), 0) << qPrintable(report);
    EXPECT_TRUE(AgentLog().contains("Application closed"));
    EXPECT_FALSE(Zorv::Testing::HoldsValue(AgentLog(), "7359"));
    // Everything the run made stays in its root: the web view's storage, Qt's runtime folder.
    EXPECT_EQ(HomeEntries(), QStringList());
    QFile agentOutput(root_.GetPath() + "/agent.out");
    ASSERT_TRUE(agentOutput.open(QIODevice::ReadOnly));
    EXPECT_FALSE(agentOutput.readAll().contains("XDG_RUNTIME_DIR")) << qPrintable(root_.GetPath() + "/agent.out");
}

} // namespace
