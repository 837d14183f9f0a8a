/*
 * Launches the built emulator for a test, on its built-in scenario or on lines first written to a
 * file, and remembers whether it came up. DefaultScenarioWith is a separate short run of the same
 * program that only prints; its edited lines can then be handed to a constructor.
 */
#include "tests/support/DeviceEmulatorProcess.h"

#include "Basis/System/RuntimePaths.h"
#include "tests/support/ProgramsForNobody.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"

#include <QProcess>

namespace Zorv {
namespace Testing {

QString DeviceEmulatorProcess::GetProgramPath()
{
    return GetBuildBinaryDirectory() + "/DeviceEmulator";
}

DeviceEmulatorProcess::DeviceEmulatorProcess(QStringList const& scenarioLines, bool useDefaultScenario,
                                             ProgramsForNobody const* asNobody)
{
    QStringList arguments;
    if (!useDefaultScenario)
    {
        QString const scenario = System::RuntimePaths::GetRoot() + "/scenario.jsonl";
        // The added newline ends the last line; an empty list gives a file holding one newline,
        // which still replaces the built-in scenario.
        WriteTestFile(scenario, scenarioLines.join('\n').toUtf8() + '\n');
        arguments << "--scenario" << scenario;
    }
    listening_ = Start(asNobody != nullptr ? asNobody->GetPath("DeviceEmulator") : GetProgramPath(), arguments,
                       "# listening ", asNobody != nullptr);
}

QStringList DeviceEmulatorProcess::DefaultScenarioWith(QMap<QString, QString> const& values)
{
    QProcess emulator;
    emulator.start(GetProgramPath(), {"--print-default-scenario"});
    emulator.waitForFinished(60000);
    QStringList lines = QString::fromUtf8(emulator.readAllStandardOutput()).split('\n');
    for (QString& line : lines)
    {
        for (auto value = values.cbegin(); value != values.cend(); ++value)
        {
            // The quotes keep "rssi" from matching inside "rssiMax". The value goes in as it is,
            // so a JSON string must bring its own quotes.
            if (line.contains('"' + value.key() + '"'))
                line = QString(R"({"set": "%1", "value": %2})").arg(value.key(), value.value());
        }
    }
    return lines;
}

} // namespace Testing
} // namespace Zorv
