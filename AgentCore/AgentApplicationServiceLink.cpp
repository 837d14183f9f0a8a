// The application's part of the service link: the version check, the first
// attempt, the reconnection timer, the session switches and the disconnection.
#include "AgentCore/AgentApplication.h"

#include "AgentCore/Communication/ServiceProxy.h"
#include "AgentCore/LoginSessionMonitor.h"
#include "Basis/System/RuntimePaths.h"
#include "Basis/System/SynchronizeInvoke.h"
#include "Basis/System/Version.h"

namespace Zorv {

using Communication::ServiceProxy;
using System::Version;

namespace {

QString ServiceProgram(QString const& configured)
{
    if (!configured.isEmpty())
        return configured;
    return System::RuntimePaths::GetInstallDirectory() + "/VelantaInternetService";
}

} // namespace

bool AgentApplication::startServiceLink()
{
    Version const service = Version::RetrieveApplicationVersion(ServiceProgram(serviceProgram_));
    if (service != Version::RetrieveCurrentApplicationVersion())
    {
        ServiceProxy::SetApplicationCorrupted();
        return false;
    }
    ServiceProxy::TryConnect(true);
    serviceTimer_ = guiInvoker_->CreateTimer();
    guiInvoker_->StartTimer(serviceTimer_,
                            System::Delegate<void()>(this, &AgentApplication::ConnectToServiceTimerRoutine),
                            serviceReconnectInterval_, false);
    return true;
}

void AgentApplication::startSessionMonitor()
{
    sessionMonitor_.reset(new LoginSessionMonitor([this](bool active) {
        if (active)
            processSessionActivated();
        else
            processSessionDeactivated();
    }));
    sessionMonitor_->Start();
}

void AgentApplication::stopServiceLink()
{
    sessionMonitor_.reset();
    if (serviceTimer_ != 0 && guiInvoker_ != nullptr)
        guiInvoker_->StopTimer(serviceTimer_);
    ServiceProxy::TryDisconnect();
}

void AgentApplication::ConnectToServiceTimerRoutine()
{
    ServiceProxy::TryConnect(false);
}

void AgentApplication::processSessionActivated()
{
    ServiceProxy::Send("ProcessAgentSessionActivated");
}

void AgentApplication::processSessionDeactivated()
{
    ServiceProxy::Send("ProcessAgentSessionDeactivated");
}

} // namespace Zorv
