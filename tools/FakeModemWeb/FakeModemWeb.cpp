/*
 * Carries out scenario steps against a fake modem's web server, each when its trigger says.
 * Schedule runs a step at once, sets a timer for it or parks it in waiting_ until the server
 * reports an answer for its path; all three ways end in Run. Steps come from the constructor's
 * list and from standard input, and Run prints a "#" line for each.
 */
#include "tools/FakeModemWeb/FakeModemWeb.h"

#include "tools/ToolSupport/StepLines.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

namespace Zorv {
namespace Tools {

FakeModemWeb::FakeModemWeb(ModemWebServer* server, ModemHandler const& modemHandler,
                           QList<WebStep> const& scenario)
    : server_(server), modemHandler_(modemHandler)
{
    connect(server_, &ModemWebServer::Answered, this, &FakeModemWeb::RunWaitingFor);
    new StandardInputLines(
        [this](QByteArray const& line, int number) {
            WebStep step;
            QString error;
            if (WebStep::Parse(line, step, error))
                Schedule(step);
            else
                std::fprintf(stderr, "FakeModemWeb: input line %d: %s\n", number, qPrintable(error));
        },
        this);
    for (WebStep const& step : scenario)
        Schedule(step);
}

void FakeModemWeb::Schedule(WebStep const& step)
{
    switch (step.trigger)
    {
    case WebStep::Trigger::Now:
        Run(step);
        break;
    case WebStep::Trigger::After:
        // The step is captured by value, since the caller's reference may be gone when the timer
        // fires.
        QTimer::singleShot(step.afterMilliseconds, this, [this, step] { Run(step); });
        break;
    case WebStep::Trigger::When:
        waiting_.append(step);
        break;
    }
}

void FakeModemWeb::Run(WebStep const& step)
{
    if (step.action == WebStep::Action::Quit)
    {
        std::printf("# quit\n");
        std::fflush(stdout);
        QCoreApplication::quit();
        return;
    }
    if (step.action == WebStep::Action::Modem)
        modemHandler_(step.modem);
    else
        server_->Apply(step);
    std::printf("# %s\n", qPrintable((step.Describe() + " " + step.path).trimmed()));
    std::fflush(stdout);
}

void FakeModemWeb::RunWaitingFor(QString const& path)
{
    // Due steps leave waiting_ before the first one runs, so each runs for one answer only and
    // cannot disturb this search.
    QList<WebStep> due;
    for (int i = 0; i < waiting_.size();)
    {
        // After takeAt the next step sits at the same index, so only the other branch advances.
        if (waiting_[i].whenPath == path)
            due.append(waiting_.takeAt(i));
        else
            ++i;
    }
    for (WebStep const& step : due)
        Run(step);
}

} // namespace Tools
} // namespace Zorv
