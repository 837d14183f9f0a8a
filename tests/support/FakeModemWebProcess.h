#pragma once

#include "tests/support/ToolProcess.h"

#include <QString>
#include <QStringList>

namespace Zorv {
namespace Testing {

// The real FakeModemWeb program on 127.0.0.1, with a scenario of these lines,
// driven through its standard input and read from its journal lines.
class FakeModemWebProcess : public ToolProcess
{
public:
    explicit FakeModemWebProcess(QStringList const& scenarioLines = {});

    bool IsListening() const { return !origin_.isEmpty(); }
    // "http://127.0.0.1:PORT" followed by the path.
    QString Url(QString const& path = QString()) const { return origin_ + path; }

    static QString GetProgramPath();

private:
    QString origin_;
};

} // namespace Testing
} // namespace Zorv
