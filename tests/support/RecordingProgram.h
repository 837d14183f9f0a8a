#pragma once

#include <QString>
#include <QStringList>

namespace Zorv {
namespace Testing {

// A stand-in for a desktop program (xdg-open, the network settings) found
// first on PATH for the lifetime of the object: each start appends one line
// to its record, the arguments joined by blanks. Without a name, PATH holds
// only an empty folder, so that no program is found at all. Each start ends
// with exitCode. PATH is restored afterwards.
class RecordingProgram
{
public:
    explicit RecordingProgram(QString const& name = QString(), int exitCode = 0);
    ~RecordingProgram();
    RecordingProgram(RecordingProgram const&) = delete;
    RecordingProgram& operator=(RecordingProgram const&) = delete;

    QString const& GetFolder() const { return folder_; }
    // The starts recorded so far, one line each.
    QStringList GetCalls() const;
    // Runs the event loop until that many starts are recorded (the programs
    // start detached, so the lines come late); false when they never did.
    bool WaitForCalls(int count) const;

private:
    QString folder_;
    QByteArray previousPath_;
};

} // namespace Testing
} // namespace Zorv
