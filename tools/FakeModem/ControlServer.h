#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QLocalServer;
class QLocalSocket;

namespace Zorv {
namespace Tools {

class ModemEngine;
class PtyPort;

// Runs control lines, from clients of a Unix socket (one answer per line:
// data lines, then "OK" or "ERROR <why>") or from a script file.
class ControlServer : public QObject
{
    Q_OBJECT

public:
    using Done = std::function<void(QStringList const& answer)>;

    explicit ControlServer(ModemEngine* engine);

    // An error text, empty on success.
    QString Listen(QString const& socketPath);
    // Runs the file's lines in order; each waits for the one before.
    QString RunScript(QString const& path);
    void Execute(QString const& line, Done const& done);

    static char const* const Help;

private:
    struct Await
    {
        QString pattern;
        Done done;
    };

    void OnConnection();
    void OnClientLine(QLocalSocket* client);
    void RunNextScriptLine();
    void OnJournaled();
    void Plug(bool plugged, QStringList* answer);

    ModemEngine* engine_;
    QLocalServer* server_;
    QStringList script_;
    QList<Await> awaits_;
};

} // namespace Tools
} // namespace Zorv
