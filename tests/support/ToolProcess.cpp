/*
 * Runs a child program whose standard output is gathered as lines while a test waits on it. Start
 * and the Wait methods go through WaitUntil, which repeats a condition over lines_ and calls
 * ReadMore for new output between checks. Lines stay in lines_ for good; consumed_ only marks
 * where WaitForLine searches from. Output moves only inside these calls, so a condition sees
 * nothing new unless one of them is running.
 */
#include "tests/support/ToolProcess.h"

#include "tests/support/ForkedChild.h"

#include <QElapsedTimer>
#include <csignal>
#include <sched.h>
#include <unistd.h>

namespace Zorv {
namespace Testing {

namespace {

// Starts at first use and runs on for the whole process, so deadlines are milliseconds on this one
// scale and a deadline of 0 has already passed.
QElapsedTimer const& Clock()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock;
}

} // namespace

void ToolProcess::Process::setupChildProcess()
{
    // Joining a namespace needs privileges that uid 65534 lacks, so this comes before the drop.
    // _exit leaves the forked copy without running the test program's exit handlers.
    if (networkNamespace >= 0 && ::setns(networkNamespace, CLONE_NEWNET) != 0)
        ::_exit(71);
    if (asNobody && !DropToNobody())
        ::_exit(70);
}

ToolProcess::ToolProcess() : consumed_(0) {}

ToolProcess::~ToolProcess()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(30000))
    {
        process_.kill();
        process_.waitForFinished(30000);
    }
}

bool ToolProcess::Start(QString const& program, QStringList const& arguments, QString const& readyPrefix,
                        bool asNobody)
{
    process_.asNobody = asNobody;
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start(program, arguments);
    bool const ready = WaitUntil([&] { return !lines_.isEmpty() && lines_.first().startsWith(readyPrefix); }, 60000);
    if (ready)
        consumed_ = 1;
    return ready;
}

void ToolProcess::Send(QString const& line)
{
    process_.write(line.toUtf8() + '\n');
    process_.waitForBytesWritten(30000);
}

bool ToolProcess::ReadMore(qint64 deadline)
{
    // Output left by an ended program is still taken, because the state is looked at only when
    // nothing is buffered.
    if (process_.bytesAvailable() == 0)
    {
        if (process_.state() == QProcess::NotRunning)
            return false;
        qint64 const left = deadline - Clock().elapsed();
        if (left <= 0 || !process_.waitForReadyRead(static_cast<int>(left)))
            return process_.bytesAvailable() > 0;
    }
    partial_ += process_.readAllStandardOutput();
    // "ab\ncd" yields the line "ab" and keeps "cd" for the next read. Decoding whole lines keeps a
    // UTF-8 character split between two reads intact.
    for (int end = partial_.indexOf('\n'); end >= 0; end = partial_.indexOf('\n'))
    {
        lines_ << QString::fromUtf8(partial_.left(end));
        partial_.remove(0, end + 1);
    }
    return true;
}

bool ToolProcess::WaitUntil(std::function<bool()> const& done, int timeoutMilliseconds)
{
    qint64 const deadline = Clock().elapsed() + timeoutMilliseconds;
    while (!done())
    {
        if (Clock().elapsed() >= deadline || !ReadMore(deadline))
            return done();
    }
    return true;
}

bool ToolProcess::HoldsNow(std::function<bool()> const& done)
{
    ReadMore(0);
    return done();
}

bool ToolProcess::WaitForLine(QString const& line, int timeoutMilliseconds)
{
    int found = -1;
    bool const seen = WaitUntil(
        [&] {
            // With consumed_ at 1 and a match at index 3, consumed_ becomes 4, so an equal line
            // must arrive again to match.
            found = lines_.indexOf(line, consumed_);
            return found >= 0;
        },
        timeoutMilliseconds);
    if (seen)
        consumed_ = found + 1;
    return seen;
}

QStringList ToolProcess::WaitForLines(QString const& prefix, int count, int timeoutMilliseconds)
{
    WaitUntil([&] { return GetLines(prefix).size() >= count; }, timeoutMilliseconds);
    return GetLines(prefix);
}

QStringList ToolProcess::GetLines(QString const& prefix) const
{
    QStringList matching;
    for (QString const& line : lines_)
    {
        if (line.startsWith(prefix))
            matching << line;
    }
    return matching;
}

void ToolProcess::Signal(int number)
{
    ::kill(static_cast<pid_t>(process_.processId()), number);
}

int ToolProcess::WaitForExit(int timeoutMilliseconds)
{
    if (!process_.waitForFinished(timeoutMilliseconds) && process_.state() != QProcess::NotRunning)
        return -1;
    ReadMore(0);
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

QString ToolProcess::GetStandardError()
{
    return QString::fromUtf8(process_.readAllStandardError());
}

} // namespace Testing
} // namespace Zorv
