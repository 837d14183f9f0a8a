#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

namespace Zorv {
namespace Testing {

class ProgramsForNobody;

// The real DeviceEmulator program under the test's VELANTA_ROOT, driven through
// its standard input and read from its output lines.
class DeviceEmulatorProcess
{
public:
    // Starts the emulator with a scenario of these lines (the built-in one when
    // useDefaultScenario), then waits until it listens or has ended.
    // With programs for nobody it runs as uid 65534 from there (the test must be root).
    explicit DeviceEmulatorProcess(QStringList const& scenarioLines = {}, bool useDefaultScenario = false,
                                   ProgramsForNobody const* asNobody = nullptr);
    ~DeviceEmulatorProcess();
    DeviceEmulatorProcess(DeviceEmulatorProcess const&) = delete;
    DeviceEmulatorProcess& operator=(DeviceEmulatorProcess const&) = delete;

    bool IsListening() const { return listening_; }
    // One step line on the emulator's standard input.
    void Send(QString const& line);

    // Waits until a line not yet consumed equals the text; consumes the lines up to it.
    bool WaitForLine(QString const& line, int timeoutMilliseconds = 60000);
    // Waits until count lines start with the prefix; they are returned (fewer on time-out).
    QStringList WaitForLines(QString const& prefix, int count, int timeoutMilliseconds = 60000);
    // Every line read so far that starts with the prefix.
    QStringList GetLines(QString const& prefix) const;
    // Waits until the lines read so far satisfy the condition.
    bool WaitUntil(std::function<bool()> const& done, int timeoutMilliseconds = 60000);

    // Waits for the end; the exit code, or -1 when it did not end in time.
    int WaitForExit(int timeoutMilliseconds = 60000);
    QString GetStandardError();

    static QString GetProgramPath();

private:
    // Reads what is there, waiting at most until the deadline for more; false when nothing more can come.
    bool ReadMore(qint64 deadline);

    // Drops to uid 65534 in the child before the program starts.
    class Process : public QProcess
    {
    public:
        bool asNobody = false;

    protected:
        void setupChildProcess() override;
    };

    Process process_;
    QStringList lines_;
    int consumed_;
    QByteArray partial_;
    bool listening_;
};

} // namespace Testing
} // namespace Zorv
