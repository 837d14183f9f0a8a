#include "tests/support/DeviceEmulatorProcess.h"

#include "Basis/System/RuntimePaths.h"
#include "tests/support/ProgramsForNobody.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"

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
        WriteTestFile(scenario, scenarioLines.join('\n').toUtf8() + '\n');
        arguments << "--scenario" << scenario;
    }
    listening_ = Start(asNobody != nullptr ? asNobody->GetPath("DeviceEmulator") : GetProgramPath(), arguments,
                       "# listening ", asNobody != nullptr);
}

} // namespace Testing
} // namespace Zorv
