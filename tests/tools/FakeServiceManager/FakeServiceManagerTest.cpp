// The stand-in service manager ends the processes of its unit as the end of a
// control group does: every one, also one whose parent has ended and that
// runs in a session of its own.
#include "Basis/System/RuntimePaths.h"
#include "tests/support/RunUntil.h"
#include "tests/support/TestFiles.h"

#include <QProcess>
#include <QRegularExpression>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>

using namespace Zorv;
using namespace Zorv::Testing;

namespace {

// The manager's lines until one matches, or none more come.
QString AwaitManagerLine(QProcess& manager, QStringList& lines, QString const& pattern)
{
    QRegularExpression const wanted(pattern);
    for (;;)
    {
        while (manager.canReadLine())
            lines << QString::fromUtf8(manager.readLine()).trimmed();
        QStringList const found = lines.filter(wanted);
        if (!found.isEmpty() || !manager.waitForReadyRead(120000))
            return found.value(0);
    }
}

// The parent of a process as /proc gives it, 0 when it is gone.
qint64 ParentOf(pid_t pid)
{
    QString const stat = QString::fromUtf8(ReadTestFile(QString("/proc/%1/stat").arg(pid)));
    return stat.mid(stat.lastIndexOf(')') + 1).section(' ', 2, 2).toLongLong();
}

int AskStandIn(QStringList const& arguments)
{
    QProcess systemctl;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("FAKE_SYSTEMCTL_MANAGER", System::RuntimePaths::GetRoot());
    systemctl.setProcessEnvironment(environment);
    systemctl.start(GetBuildBinaryDirectory() + "/FakeSystemctl", arguments);
    return systemctl.waitForFinished(120000) ? systemctl.exitCode() : -1000;
}

TEST(FakeServiceManagerTest, AStopEndsAnOrphanInASessionOfItsOwnAndAStartRunsANewMainProcess)
{
    QString const root = System::RuntimePaths::GetRoot();
    QString const orphanFile = root + "/orphan";
    // The main process leaves a process behind whose parent ends at once.
    QString const orphanScript = "echo $$ > \"$0.part\"; mv \"$0.part\" \"$0\"; exec sleep 1000 >/dev/null 2>&1";
    QString const main = "(setsid sh -c '" + orphanScript + "' '" + orphanFile + "' &); exec sleep 1000";
    QProcess manager;
    manager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    manager.start(GetBuildBinaryDirectory() + "/FakeServiceManager", {root, "test.service", "--", "sh", "-c", main});
    QStringList lines;
    QString const first = AwaitManagerLine(manager, lines, "^main \\d+ started$");
    ASSERT_FALSE(first.isEmpty()) << qPrintable(lines.join('\n'));
    ASSERT_TRUE(RunUntil([&orphanFile] { return QFile::exists(orphanFile); }));
    pid_t const orphan = ReadTestFile(orphanFile).trimmed().toInt();
    ASSERT_GT(orphan, 0);
    // Its parent has ended: it is the manager's now, as a process stays in its control group.
    EXPECT_TRUE(RunUntil([orphan, &manager] { return ParentOf(orphan) == manager.processId(); }));

    EXPECT_EQ(AskStandIn({"stop", "test.service"}), 0);
    EXPECT_FALSE(AwaitManagerLine(manager, lines, "^job stop test.service -> 0$").isEmpty())
        << qPrintable(lines.join('\n'));
    bool const ended = ::kill(orphan, 0) == -1 && errno == ESRCH;
    // One the stop missed ends with the test all the same.
    if (!ended)
        ::kill(orphan, SIGKILL);
    EXPECT_TRUE(ended);
    EXPECT_EQ(lines.filter(QRegularExpression(QString("^stop ended .*\\b%1\\b").arg(orphan))).size(), 1)
        << qPrintable(lines.join('\n'));

    lines.clear();
    QFile::remove(orphanFile);
    EXPECT_EQ(AskStandIn({"start", "test.service"}), 0);
    QString const second = AwaitManagerLine(manager, lines, "^main \\d+ started$");
    EXPECT_FALSE(second.isEmpty()) << qPrintable(lines.join('\n'));
    EXPECT_NE(second, first);
    // The stop below signals what the unit holds as it begins.
    EXPECT_TRUE(RunUntil([&orphanFile] { return QFile::exists(orphanFile); }));

    ::kill(static_cast<pid_t>(manager.processId()), SIGTERM);
    ASSERT_TRUE(manager.waitForFinished(120000));
    EXPECT_EQ(manager.exitCode(), 0);
    EXPECT_FALSE(AwaitManagerLine(manager, lines, "^stop ended ").isEmpty()) << qPrintable(lines.join('\n'));
}

} // namespace
