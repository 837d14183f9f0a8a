#include "Service/Communication/TroubleshooterProxy.h"

#include "Basis/System/Environment.h"
#include "Basis/System/Logger.h"
#include "Service/MainService.h"

#include <QMap>

namespace Zorv {
namespace Communication {

char const* const TroubleshooterProxy::PIPE_NAME = "Velanta_VelantaInternet_Service_Troubleshooter_Pipe";

TroubleshooterProxy::TroubleshooterProxy() : ServicePipeProxy("Troubleshooter") {}

TroubleshooterProxy::~TroubleshooterProxy()
{
    EndConnection();
}

void TroubleshooterProxy::ProtocolDisposedRoutine()
{
    Unlist(this);
}

void TroubleshooterProxy::InitCallbacks()
{
    RegisterCallback<&TroubleshooterProxy::InitializeConnection>("InitializeConnection", this);
    RegisterCallback<&TroubleshooterProxy::RequestForContext>("RequestForContext", this);
}

// The context holds the modem's and the SIM's identities: nothing before the
// handshake (the base refuses it), and their values only to a peer that passes
// the peer rule (the send does it). Over the pipes' limit a stranger's
// connection goes at its handshake, or makes room for one that passes.
void TroubleshooterProxy::InitializeConnection(QString buildTag, unsigned int /*sessionId*/, QString /*userSid*/,
                                               bool /*hasConsole*/)
{
    if (!Admit(buildTag))
        return;
    GetProtocol()->SettlePeerRule(IsPeerInControl());
    if (IsSessionActiveOnSeat())
        SetActiveSession(GetLoginSession());
}

void TroubleshooterProxy::RequestForContext(QString text)
{
    QMap<QString, QString> context;
    GetProtocol()->WritePeerLine("     ", "MainService::FillContext()");
    MainService::GetInstance()->FillContext(context);
    InvokeAsync("ProcessContext", context, text);
}

} // namespace Communication
} // namespace Zorv
