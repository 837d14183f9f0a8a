#pragma once

#include <QByteArray>
#include <QString>

namespace Zorv {
namespace Tools {

// One line of a scenario or of the standard input: what to do and when.
struct ScenarioStep
{
    enum class Trigger
    {
        Now,
        After,   // milliseconds after the first handshake (scenario) or after the line was read (input)
        When     // the first time the service pushes the named call, with the value if one is given
    };

    enum class Action
    {
        Set,     // a property's value: kept for every refresh and sent now
        Send,    // one call with its arguments
        Frame,   // a frame with the given payload bytes, as they are
        Answer,  // from now on, the answer the modem gives to one USSD request
        Quit
    };

    Trigger trigger = Trigger::Now;
    int afterMilliseconds = 0;
    QString whenCall;
    QString whenValue;
    bool whenHasValue = false;

    Action action = Action::Set;
    // The property of Set, the call of Send, the USSD request of Answer.
    QString name;
    // Set and Send: the encoded arguments; Frame: the payload; Answer: the encoded answer text.
    QByteArray bytes;

    // The property that holds the modem's next USSD answer.
    static QString const UssdAnswerProperty;

    // The call a Set step sends.
    QString GetCallName() const;

    // Reads one JSON line; false with the reason when it is not a step.
    static bool Parse(QByteArray const& line, ScenarioStep& step, QString& error);
};

} // namespace Tools
} // namespace Zorv
