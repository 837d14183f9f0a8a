#include "tests/support/QtPrinters.h"
#include "tests/support/TestRoot.h"

#include <QFile>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

using Zorv::Testing::GetBuildBinaryDirectory;
using Zorv::Testing::TestRoot;

namespace {

QString ReadLaunchedServiceLog(TestRoot const& root)
{
    QFile file(root.GetPath() + "/var/log/velanta/VelantaInternetService.log");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The service finds the fake modem through the ports the launch script offers it.
TEST(LaunchFakeModemTest, TheServiceOpensTheFakeModem)
{
    TestRoot root;
    QProcess launcher;
    launcher.setProcessChannelMode(QProcess::MergedChannels);
    launcher.start(VELANTA_SOURCE_DIR "/scripts/launch", {GetBuildBinaryDirectory(), root.GetPath(), "fakemodem", "service"});
    ASSERT_TRUE(launcher.waitForStarted(60000));
    bool opened = false;
    for (int i = 0; i < 6000 && !opened && launcher.state() == QProcess::Running; ++i)
    {
        opened = ReadLaunchedServiceLog(root).contains("ComPortDevice: Using ModemDialer as Connector");
        QThread::msleep(20);
    }
    EXPECT_TRUE(opened) << qPrintable(ReadLaunchedServiceLog(root).right(4000));
    ::kill(static_cast<pid_t>(launcher.processId()), SIGTERM);
    ASSERT_TRUE(launcher.waitForFinished(120000));
    QString const output = QString::fromUtf8(launcher.readAll());
    EXPECT_EQ(launcher.exitCode(), 0) << qPrintable(output);
    EXPECT_TRUE(output.contains("launch: FakeModem ended by SIGTERM") ||
                output.contains("launch: FakeModem exited with code 0"))
        << qPrintable(output);
}

} // namespace
