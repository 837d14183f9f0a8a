#pragma once

#include "ModemLink/Network/Private/HttpBased/Facilities/HilinkRequests.h"
#include "tests/ModemLink/Network/Private/HttpBased/Facilities/ControllerFakeFixture.h"
#include "tests/ModemLink/Network/Private/HttpBased/Facilities/ProbeController.h"

namespace Zorv {
namespace Testing {

// The journal line of a command the fake received.
inline QString HilinkCommandLine(QString const& path, QString const& body)
{
    return "request POST /api/" + path + " <?xml version=\"1.0\" encoding=\"UTF-8\"?><request>" + body +
           "</request>";
}

// HiLink requests of a probe controller aimed at the real fake modem web server.
class HilinkFakeFixture : public ControllerFakeFixture<ProbeController>
{
protected:
    Network::Private::Facilities::HilinkRequests requests_{controller_};
};

} // namespace Testing
} // namespace Zorv
