#pragma once

#include "tests/support/ToolProcess.h"

#include <QString>
#include <QStringList>

namespace Zorv {
namespace Testing {

class ChildNetwork;

// The real FakeModemWeb program with a scenario of these lines, driven
// through its standard input and read from its journal lines.
class FakeModemWebProcess : public ToolProcess
{
public:
    // On 127.0.0.1, any free port.
    explicit FakeModemWebProcess(QStringList const& scenarioLines = {});
    // In the child network, at the address (one of its links') on the port HTTP
    // takes when a URL names none: where the modem's own web server is.
    FakeModemWebProcess(QStringList const& scenarioLines, ChildNetwork const& network, QString const& address);

    bool IsListening() const { return !origin_.isEmpty(); }
    // "http://ADDRESS[:PORT]" followed by the path.
    QString Url(QString const& path = QString()) const { return origin_ + path; }

    static QString GetProgramPath();

private:
    void Begin(QStringList const& scenarioLines, QStringList const& arguments);

    QString origin_;
};

} // namespace Testing
} // namespace Zorv
