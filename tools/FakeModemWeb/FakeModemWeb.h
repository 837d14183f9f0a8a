#pragma once

#include "tools/FakeModemWeb/ModemWebServer.h"
#include "tools/FakeModemWeb/WebStep.h"

#include <QList>
#include <QObject>
#include <functional>

namespace Zorv {
namespace Tools {

// Runs the steps of a scenario and of standard input against the server.
class FakeModemWeb : public QObject
{
    Q_OBJECT

public:
    // Applies a "modem" step: the state behind the modem's APIs changes.
    using ModemHandler = std::function<void(QJsonObject const&)>;

    FakeModemWeb(ModemWebServer* server, ModemHandler const& modemHandler, QList<WebStep> const& scenario);

private:
    void Schedule(WebStep const& step);
    void Run(WebStep const& step);
    void RunWaitingFor(QString const& path);

    ModemWebServer* server_;
    ModemHandler modemHandler_;
    QList<WebStep> waiting_;
};

} // namespace Tools
} // namespace Zorv
