#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

namespace Zorv {
namespace Testing {

// A program of tools/ run by a test: steps on its standard input, its output
// read as lines.
class ToolProcess
{
public:
    ~ToolProcess();
    ToolProcess(ToolProcess const&) = delete;
    ToolProcess& operator=(ToolProcess const&) = delete;

    // One step line on the program's standard input.
    void Send(QString const& line);

    // Waits until a line not yet consumed equals the text; consumes the lines up to it.
    bool WaitForLine(QString const& line, int timeoutMilliseconds = 60000);
    // Waits until count lines start with the prefix; they are returned (fewer on time-out).
    QStringList WaitForLines(QString const& prefix, int count, int timeoutMilliseconds = 60000);
    // Every line read so far that starts with the prefix.
    QStringList GetLines(QString const& prefix) const;
    // Waits until the lines read so far satisfy the condition.
    bool WaitUntil(std::function<bool()> const& done, int timeoutMilliseconds = 60000);

    // Reads what has arrived, never waiting: for tests whose own event loop must keep running.
    bool HoldsNow(std::function<bool()> const& done);

    // The signal sent to the program.
    void Signal(int number);
    // Waits for the end; the exit code, or -1 when it did not end in time.
    int WaitForExit(int timeoutMilliseconds = 60000);
    QString GetStandardError();

protected:
    ToolProcess();
    // Starts the program and waits until its first line starts with the prefix
    // (consumed then); false when it ended or stayed silent.
    bool Start(QString const& program, QStringList const& arguments, QString const& readyPrefix, bool asNobody);
    QString GetFirstLine() const { return lines_.isEmpty() ? QString() : lines_.first(); }
    qint64 GetProcessId() const { return process_.processId(); }
    // The next Start runs the program in the network namespace of the open file (a ChildNetwork's).
    void RunInNetworkNamespace(int namespaceFile) { process_.networkNamespace = namespaceFile; }

private:
    // Reads what is there, waiting at most until the deadline for more; false when nothing more can come.
    bool ReadMore(qint64 deadline);

    // Enters the network namespace and drops to uid 65534 in the child before the program starts.
    class Process : public QProcess
    {
    public:
        bool asNobody = false;
        int networkNamespace = -1;

    protected:
        void setupChildProcess() override;
    };

    Process process_;
    QStringList lines_;
    int consumed_;
    QByteArray partial_;
};

} // namespace Testing
} // namespace Zorv
