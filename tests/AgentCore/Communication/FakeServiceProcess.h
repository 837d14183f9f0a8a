#pragma once

#include "Basis/System/RuntimePaths.h"
#include "tests/support/TestRoot.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace Zorv {
namespace Testing {

// Lets a fake run as uid listen in the pipe folder: the test root (0700) and
// the folders down to it become 0755, the pipe folder the uid's.
inline void HandPipeFolderTo(uid_t uid)
{
    QString const root = System::RuntimePaths::GetRoot();
    QString const pipes = System::RuntimePaths::GetPipeDirectory();
    ASSERT_TRUE(QDir().mkpath(pipes));
    ASSERT_EQ(::chmod(root.toLocal8Bit().constData(), 0755), 0);
    for (QString folder = pipes; folder.startsWith(root + "/"); folder = QFileInfo(folder).path())
        ASSERT_EQ(::chmod(folder.toLocal8Bit().constData(), 0755), 0);
    ASSERT_EQ(::chown(pipes.toLocal8Bit().constData(), uid, uid), 0);
}

// The fake service program (or another fake of the tools folder) on its pipe
// in the test's VELANTA_ROOT; its output names every call it receives.
class FakeServiceProcess
{
public:
    explicit FakeServiceProcess(QString const& program = "FakeService") : program_(program) {}

    ~FakeServiceProcess()
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(60000))
            process_.kill();
    }

    void Start(QStringList const& arguments)
    {
        process_.start(GetBuildBinaryDirectory() + "/" + program_, arguments);
        ASSERT_TRUE(process_.waitForStarted(60000));
        ASSERT_TRUE(WaitForOutput("listening on")) << qPrintable(output_);
    }

    // Written at once: the process may have been started before any event loop.
    void Command(QString const& line)
    {
        process_.write((line + "\n").toUtf8());
        process_.waitForBytesWritten(60000);
    }

    // Reads the fake's output until it holds text (blocking the GUI thread meanwhile).
    bool WaitForOutput(QString const& text)
    {
        while (!output_.contains(text))
        {
            if (!process_.waitForReadyRead(60000))
                return false;
            output_ += QString::fromUtf8(process_.readAllStandardOutput());
        }
        return true;
    }

    // Without blocking: for tests whose agent must keep its GUI thread running.
    bool Holds(QString const& text)
    {
        output_ += QString::fromUtf8(process_.readAllStandardOutput());
        return output_.contains(text);
    }

    QString const& Output() const { return output_; }

    // The exit code once the fake has ended by itself; -1 when it did not.
    int ExitCode()
    {
        if (!process_.waitForFinished(60000) || process_.exitStatus() != QProcess::NormalExit)
            return -1;
        return process_.exitCode();
    }

private:
    QString program_;
    QProcess process_;
    QString output_;
};

} // namespace Testing
} // namespace Zorv
