#pragma once

#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace Zorv {
namespace Testing {

// The FakeModem program of the build, started for one test in a folder under
// the test root, driven through its control socket and stopped at the end.
class FakeModemProcess
{
public:
    explicit FakeModemProcess(QString const& family = "generic", QStringList const& extraArguments = {});
    ~FakeModemProcess();
    FakeModemProcess(FakeModemProcess const&) = delete;
    FakeModemProcess& operator=(FakeModemProcess const&) = delete;

    bool IsReady() const { return control_ >= 0; }
    // The link of the port with the role ("at", "modem").
    QString GetPortPath(QString const& role = "at") const { return ports_.value(role); }
    QString const& GetFolder() const { return folder_; }

    // The answer's lines, the last being "OK" or "ERROR <why>".
    QStringList Control(QString const& line);
    // True when the line was answered OK.
    bool Do(QString const& line);
    // The commands the AT port received, in order.
    QStringList GetJournal();
    bool Await(QString const& commandPattern, int timeoutMilliseconds = 10000);
    // The exit code after "quit".
    int Stop();

private:
    QString folder_;
    QProcess process_;
    QMap<QString, QString> ports_;
    int control_;
};

} // namespace Testing
} // namespace Zorv
