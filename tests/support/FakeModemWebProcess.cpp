#include "tests/support/FakeModemWebProcess.h"

#include "Basis/System/RuntimePaths.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"

namespace Zorv {
namespace Testing {

QString FakeModemWebProcess::GetProgramPath()
{
    return GetBuildBinaryDirectory() + "/FakeModemWeb";
}

FakeModemWebProcess::FakeModemWebProcess(QStringList const& scenarioLines)
{
    QString const listening = "# listening ";
    QString const scenario = System::RuntimePaths::GetRoot() + "/modem-web.jsonl";
    WriteTestFile(scenario, scenarioLines.join('\n').toUtf8() + '\n');
    if (Start(GetProgramPath(), {"--scenario", scenario}, listening, false))
        origin_ = GetFirstLine().mid(listening.size());
}

} // namespace Testing
} // namespace Zorv
