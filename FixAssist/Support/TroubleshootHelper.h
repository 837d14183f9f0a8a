#pragma once

#include <QMap>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace Zorv {
namespace Support {

// Runs the commands of repair actions: an argument list without a shell, the
// context in the environment, root through pkexec, and a time limit watched by
// the event loop. It owns its runs and ends those still going when it goes.
class TroubleshootHelper : public QObject
{
    Q_OBJECT

public:
    // What is started for one command.
    struct Invocation
    {
        QString program;
        QStringList arguments;
        // The context's variables alone; a run adds them to the program's own environment.
        QProcessEnvironment context;
        QString workingDirectory;
        // What the program reads first: a root run's context as NAME=VALUE records ended by NUL bytes.
        QByteArray standardInput;
    };

    // The program, beside FixAssist, that pkexec runs for a root action: it
    // reads the context from its input, which no other user can see, sets it
    // and runs the command in the working folder.
    static char const* const ROOT_RUNNER;
    // The context names the service gives; no other variable reaches a command.
    static QStringList const& GetContextNames();

    explicit TroubleshootHelper(QObject* parent = nullptr);
    ~TroubleshootHelper() override;

    // False when the command holds no program. Context names are upper-cased;
    // one that is not among the context names is dropped with a WARN line.
    static bool Prepare(QString const& command, bool runAsAdmin, QMap<QString, QString> const& context,
                        QString const& workingDirectory, Invocation* invocation);

    // Starts the command; false, with an ERROR line, when it names no program. A
    // program that cannot start gets its ERROR line from the event loop.
    bool RunCmd(QString const& command, bool runAsAdmin, QMap<QString, QString> const& context,
                QString const& workingDirectory);

    int GetRunningCount() const;

signals:
    // A run is over: its exit code, or -1 when it crashed or overran its limit.
    void RunEnded(QString program, int exitCode);

private:
    void EndAll();
};

} // namespace Support
} // namespace Zorv
