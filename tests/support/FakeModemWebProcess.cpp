/*
 * Starts the fake web server on a scenario file and takes its origin from the line it announces
 * itself with. Both constructors end in Begin; the origin stays empty if the start fails, which is
 * how IsListening tells.
 */
#include "tests/support/FakeModemWebProcess.h"

#include "Basis/System/RuntimePaths.h"
#include "tests/support/ChildNetwork.h"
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
    Begin(scenarioLines, {});
}

FakeModemWebProcess::FakeModemWebProcess(QStringList const& scenarioLines, ChildNetwork const& network,
                                         QString const& address)
{
    // Has to come before Begin, which starts the program: the namespace is chosen for a process
    // yet to be started.
    RunInNetworkNamespace(network.GetFile());
    Begin(scenarioLines, {"--address", address, "--port", "80"});
}

void FakeModemWebProcess::Begin(QStringList const& scenarioLines, QStringList const& arguments)
{
    QString const listening = "# listening ";
    QString const scenario = System::RuntimePaths::GetRoot() + "/modem-web.jsonl";
    WriteTestFile(scenario, scenarioLines.join('\n').toUtf8() + '\n');
    if (Start(GetProgramPath(), QStringList{"--scenario", scenario} + arguments, listening, false))
        origin_ = GetFirstLine().mid(listening.size());
}

} // namespace Testing
} // namespace Zorv
