#pragma once

#include "Service/Communication/ServicePipeProxy.h"
#include "Service/Communication/ServicePipeRoster.h"


namespace Zorv {
namespace Communication {

// The service's end of one troubleshooter's connection: after its handshake it
// may ask for the facts only the service knows (address, base station, identities).
class TroubleshooterProxy : public ServicePipeProxy, public ServicePipeRoster<TroubleshooterProxy>
{
public:
    static char const* const PIPE_NAME;

    TroubleshooterProxy();
    ~TroubleshooterProxy() override;

    bool IsActive() const { return IsActiveSession(GetLoginSession()); }

    void ProtocolDisposedRoutine();
    void InitCallbacks() override;

private:
    void InitializeConnection(QString buildTag, unsigned int sessionId, QString userSid, bool hasConsole);
    void RequestForContext(QString text);
};

} // namespace Communication
} // namespace Zorv
