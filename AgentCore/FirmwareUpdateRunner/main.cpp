// Runs a modem model's firmware updater as root, with the service stopped:
//   VelantaFirmwareUpdateRunner UPDATER [ARGUMENT...]
// Started by the agent through pkexec. Exits with the updater's code.
#include "AgentCore/FirmwareUpdateRunner/UpdaterCheck.h"
#include "Basis/System/HelpRequest.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/Service.h"
#include "Basis/System/SystemctlCommand.h"
#include "Basis/System/TimedCommand.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {

char const* const ServiceId = "com.zorv.VelantaInternet.Service";
// A firmware flash that takes longer has hung.
int const UpdaterTimeLimitMilliseconds = 30 * 60 * 1000;
int const RefusedExitCode = 126;
int const UsageExitCode = 2;

char const Usage[] = "usage: VelantaFirmwareUpdateRunner [--] UPDATER [ARGUMENT...]\n"
                     "Stops the service, runs the updater (a root-owned file in the installation folder;\n"
                     "a relative path starts there) without a shell, starts the service again and exits\n"
                     "with the updater's code.\n";

} // namespace

int main(int argc, char** argv)
{
    if (Zorv::System::AnswerHelpRequest(argc, argv, Usage))
        return 0;
    // The options end at the updater, whose own arguments follow it.
    if (Zorv::System::RefuseUnknownOption(argc, argv, {}, true))
        return UsageExitCode;
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    if (!arguments.isEmpty() && arguments.first() == "--")
        arguments.removeFirst();
    if (arguments.isEmpty())
    {
        std::fputs(Usage, stderr);
        return UsageExitCode;
    }
    QString reason;
    QString const updater = Zorv::ResolveTrustedUpdater(arguments.takeFirst(),
                                                        Zorv::System::RuntimePaths::GetInstallDirectory(), &reason);
    if (updater.isEmpty())
    {
        std::fprintf(stderr, "VelantaFirmwareUpdateRunner: refused: %s\n", qPrintable(reason));
        return RefusedExitCode;
    }
    QString const unit = Zorv::System::Service::GetUnitName(ServiceId);
    Zorv::System::SystemctlCommand::Run({"stop", unit});
    int const code = Zorv::System::TimedCommand(updater, arguments, UpdaterTimeLimitMilliseconds).WaitForExit();
    Zorv::System::SystemctlCommand::Run({"start", unit});
    return code < 0 ? 255 : code;
}
