// The modem's own data session of the families that keep one.
#include "tools/FakeModem/ModemEngine.h"

#include <QTimer>

namespace Zorv {
namespace Tools {

// "AT*QRMNET=1" or "=0": the answer, then the new state as an unsolicited line.
ModemEngine::Reply ModemEngine::RmnetSession(QString const& arguments)
{
    QString const state = arguments.trimmed();
    if (state != "0" && state != "1")
        return {{"ERROR"}, {}};
    values_["qrmnet"] = state;
    QString const line = QString("*QRMNET: ") + (state == "1" ? "CONNECTED" : "DISCONNECTED");
    QTimer::singleShot(0, this, [this, line]() { SendUnsolicited({line}); });
    return {{"OK"}, {}};
}

} // namespace Tools
} // namespace Zorv
