// Starting the service from the agent, which needs an administrator's consent.
#include "AgentCore/AgentApplicationActions.h"
#include "AgentCore/PrivilegedCommand.h"
#include "Basis/System/RuntimePaths.h"

namespace Zorv {

namespace {

// The user answers the authorisation dialog within this time.
int const StartTimeLimitMilliseconds = 5 * 60 * 1000;

} // namespace

void AgentApplicationActions::StartService()
{
    // The service is the installation's own, never a program named by the caller.
    QString const service = System::RuntimePaths::GetInstallDirectory() + "/VelantaInternetService";
    PrivilegedCommand::Run({service, "/start"}, StartTimeLimitMilliseconds);
}

} // namespace Zorv
