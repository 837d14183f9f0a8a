#pragma once

#include "tests/support/ToolProcess.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace Zorv {
namespace Testing {

class ProgramsForNobody;

// The real DeviceEmulator program under the test's VELANTA_ROOT, driven through
// its standard input and read from its output lines.
class DeviceEmulatorProcess : public ToolProcess
{
public:
    // Starts the emulator with a scenario of these lines (the built-in one when
    // useDefaultScenario), then waits until it listens or has ended.
    // With programs for nobody it runs as uid 65534 from there (the test must be root).
    explicit DeviceEmulatorProcess(QStringList const& scenarioLines = {}, bool useDefaultScenario = false,
                                   ProgramsForNobody const* asNobody = nullptr);

    bool IsListening() const { return listening_; }

    static QString GetProgramPath();
    // The built-in scenario with the "set" lines of these names given these JSON values.
    static QStringList DefaultScenarioWith(QMap<QString, QString> const& values);

private:
    bool listening_;
};

} // namespace Testing
} // namespace Zorv
