#pragma once

#include "tests/support/TestRoot.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <gtest/gtest.h>

namespace Zorv {
namespace Testing {

// The test executor program, driven one step at a time.
class ExecutorSteps
{
public:
    ~ExecutorSteps()
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(60000))
            process_.kill();
    }

    // Started with a script that puts the agent into test execution mode as it connects.
    void StartInExecutionMode(QString const& folder)
    {
        QString const script = folder + "/executor-script";
        {
            QFile file(script);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("request SetTestExecutionMode i:1\n");
        }
        Start(script);
    }

    void Start(QString const& scriptPath)
    {
        process_.start(GetBuildBinaryDirectory() + "/GuiTestExecutor", {"--script", scriptPath});
        ASSERT_TRUE(process_.waitForStarted(60000));
        ASSERT_TRUE(LineStartingWith("listening on").startsWith("listening on"));
    }

    // Sends the command and returns its answer: the first line after it that
    // starts with prefix, or a FAILED line, or an empty text when the program ended.
    QString Step(QString const& command, QString const& prefix)
    {
        process_.write((command + "\n").toUtf8());
        process_.waitForBytesWritten(60000);
        return LineStartingWith(prefix);
    }

    // Repeats the request until its reply holds the text.
    QString WaitForText(QString const& request, QString const& text)
    {
        return Step("wait " + Patience() + " t:" + QString(text).replace(' ', "%20") + " " + request,
                    "waited " + request.section(' ', 0, 0));
    }

    QString WaitUntilVisible(QString const& id)
    {
        return Step("wait " + Patience() + " x:01 IsControlVisible s:" + id, "waited IsControlVisible");
    }

    QString const& Output() const { return output_; }

private:
    // Generous: the sanitized programs start slowly on a busy machine.
    static QString Patience() { return "300"; }

    QString LineStartingWith(QString const& prefix)
    {
        for (;;)
        {
            int const end = pending_.indexOf('\n');
            if (end < 0)
            {
                if (!process_.waitForReadyRead(-1))
                    return QString();
                QString const more = QString::fromUtf8(process_.readAllStandardOutput());
                output_ += more;
                pending_ += more;
                continue;
            }
            QString const line = pending_.left(end);
            pending_.remove(0, end + 1);
            if (line.startsWith(prefix) || line.startsWith("FAILED"))
                return line;
        }
    }

    QProcess process_;
    QString output_;
    QString pending_;
};

} // namespace Testing
} // namespace Zorv
