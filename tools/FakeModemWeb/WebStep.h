#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace Zorv {
namespace Tools {

// One line of a scenario or of the standard input of the fake modem web server.
struct WebStep
{
    enum class Trigger
    {
        Now,
        After, // milliseconds after the start (scenario) or after the line was read (input)
        When   // once the first request to the path has been answered
    };

    enum class Action
    {
        Fault, // how requests to a path are answered instead of normally
        Clear, // the path's faults end
        Reply, // a fixed answer for a path
        Modem, // the modem's state behind the APIs changes
        Quit
    };

    enum class FaultKind
    {
        Delay,    // answer normally after milliseconds
        Stall,    // read the request, never answer
        Drop,     // send the head and half the body, then close
        Status,   // the normal body with this status
        Empty,    // status 200 without a body
        Oversize, // status 200 with a body of this many bytes
        Garbage   // status 200 with bytes that are neither text, JSON nor XML
    };

    Trigger trigger = Trigger::Now;
    int afterMilliseconds = 0;
    QString whenPath;

    Action action = Action::Fault;
    QString path;
    FaultKind fault = FaultKind::Delay;
    bool always = false; // else the fault hits the next request only
    int milliseconds = 0;
    int status = 200;
    int bytes = 0;
    QByteArray body;
    QJsonObject modem;

    // What the step does, as the journal shows it: "fault stall", "reply", "clear".
    QString Describe() const;

    // Reads one JSON line; false with the reason when it is not a step.
    static bool Parse(QByteArray const& line, WebStep& step, QString& error);
};

} // namespace Tools
} // namespace Zorv
