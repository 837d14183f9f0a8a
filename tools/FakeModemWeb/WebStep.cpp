/*
 * Turns one JSON line into a WebStep and names a step for the journal. Parse resets the step,
 * reads its trigger, then picks one action and hands a fault on to ParseFault. ParseTrigger and
 * ParseFault return the reason for a refusal as text, an empty string meaning success, and ReadInt
 * range-checks the numbers. The kFaults table serves both directions: name to kind when parsing,
 * kind to name in Describe.
 */
#include "tools/FakeModemWeb/WebStep.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace Zorv {
namespace Tools {

namespace {

// A body the fake sends on request stays below this: a modem's reply is far smaller.
constexpr int kMaximumBodyBytes = 16 * 1024 * 1024;
// An oversize body without a size of its own: above the kit's 40,960-byte reply buffer.
constexpr int kDefaultOversizeBytes = 50000;
// A wait longer than a day is a typing mistake.
constexpr int kMaximumMilliseconds = 24 * 3600 * 1000;

// An absent key counts as success and leaves the value alone, so the caller's default must be in
// place before the call. Whole numbers within both limits pass: for "status" with 100 to 999, 404
// is stored, while 404.5, 99 and "404" in quotes are refused.
bool ReadInt(QJsonObject const& object, char const* key, int minimum, int maximum, int& value)
{
    if (!object.contains(key))
        return true;
    QJsonValue const read = object.value(key);
    double const number = read.toDouble(-1);
    if (!read.isDouble() || std::floor(number) != number || number < minimum || number > maximum)
        return false;
    // The range check has to come first, as converting a double outside the range of int is
    // undefined.
    value = static_cast<int>(number);
    return true;
}

struct FaultName
{
    char const* name;
    WebStep::FaultKind kind;
};

// A new FaultKind needs a row here: without one ParseFault refuses its name and Describe falls
// back to plain "fault".
FaultName const kFaults[] = {
    {"delay", WebStep::FaultKind::Delay},   {"stall", WebStep::FaultKind::Stall},
    {"drop", WebStep::FaultKind::Drop},     {"status", WebStep::FaultKind::Status},
    {"empty", WebStep::FaultKind::Empty},   {"oversize", WebStep::FaultKind::Oversize},
    {"garbage", WebStep::FaultKind::Garbage},
};

QString ParseTrigger(QJsonObject const& object, WebStep& step)
{
    if (object.contains("after") && object.contains("when"))
        return "\"after\" and \"when\" together";
    if (object.contains("after"))
    {
        step.trigger = WebStep::Trigger::After;
        if (!ReadInt(object, "after", 0, kMaximumMilliseconds, step.afterMilliseconds))
            return "\"after\" takes milliseconds";
    }
    if (object.contains("when"))
    {
        step.trigger = WebStep::Trigger::When;
        step.whenPath = object.value("when").toString();
        // A value that is no string reads as an empty one and so is refused here too.
        if (!step.whenPath.startsWith('/'))
            return "\"when\" takes a path starting with \"/\"";
    }
    return QString();
}

QString ParseFault(QJsonObject const& object, WebStep& step)
{
    QString const name = object.value("fault").toString();
    bool known = false;
    for (FaultName const& fault : kFaults)
    {
        if (name == fault.name)
        {
            step.fault = fault.kind;
            known = true;
        }
    }
    if (!known)
        return "unknown fault \"" + name + "\"";
    step.always = object.value("always").toBool(false);
    // Set before "bytes" is read, so that an absent key keeps 50000. The numbers are checked
    // whatever the kind, so a bad "ms" refuses even a "drop".
    step.bytes = kDefaultOversizeBytes;
    if (!ReadInt(object, "ms", 0, kMaximumMilliseconds, step.milliseconds))
        return "\"ms\" takes milliseconds";
    if (!ReadInt(object, "status", 100, 999, step.status))
        return "\"status\" takes a status code";
    if (!ReadInt(object, "bytes", 0, kMaximumBodyBytes, step.bytes))
        return "\"bytes\" takes a byte count";
    return QString();
}

} // namespace

QString WebStep::Describe() const
{
    switch (action)
    {
    case Action::Fault:
        for (FaultName const& name : kFaults)
        {
            if (name.kind == fault)
                return QString("fault ") + name.name;
        }
        return "fault";
    case Action::Clear:
        return "clear";
    case Action::Reply:
        return "reply";
    case Action::Modem:
        return "modem";
    case Action::Quit:
        break;
    }
    return "quit";
}

// The step may be used only after a return of true: a refusal can leave it partly filled, or
// untouched when the line is no JSON object.
bool WebStep::Parse(QByteArray const& line, WebStep& step, QString& error)
{
    QJsonParseError parseError{};
    QJsonDocument const document = QJsonDocument::fromJson(line, &parseError);
    if (!document.isObject())
    {
        error = parseError.error != QJsonParseError::NoError ? parseError.errorString() : "not a JSON object";
        return false;
    }
    QJsonObject const object = document.object();
    // Starts from the defaults, so nothing of an earlier line survives in a reused step.
    step = WebStep();
    error = ParseTrigger(object, step);
    if (!error.isEmpty())
        return false;
    step.path = object.value("path").toString();
    // Modem and quit steps concern no path, so they are settled before the path check. The order
    // also decides between several keys: "modem" wins over "quit", and "fault" over "reply" over
    // "clear".
    if (object.value("modem").isObject())
    {
        step.action = Action::Modem;
        step.modem = object.value("modem").toObject();
        return true;
    }
    if (object.value("quit").toBool(false))
    {
        step.action = Action::Quit;
        return true;
    }
    if (!step.path.startsWith('/'))
    {
        error = "\"path\" must start with \"/\"";
        return false;
    }
    if (object.contains("fault"))
    {
        step.action = Action::Fault;
        error = ParseFault(object, step);
        return error.isEmpty();
    }
    if (object.contains("reply"))
    {
        step.action = Action::Reply;
        step.body = object.value("reply").toString().toUtf8();
        if (!ReadInt(object, "status", 100, 999, step.status))
        {
            error = "\"status\" takes a status code";
            return false;
        }
        return true;
    }
    if (object.value("clear").toBool(false))
    {
        step.action = Action::Clear;
        return true;
    }
    error = "no \"fault\", \"reply\", \"clear\", \"modem\" or \"quit\"";
    return false;
}

} // namespace Tools
} // namespace Zorv
