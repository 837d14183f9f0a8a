/*
 * Turns one JSON line into a ScenarioStep whose arguments are already encoded for the wire, so
 * that running it later needs no further checks of its values. Parse checks the keys, then
 * ParseTrigger fills in when the step runs and ParseAction what it does. ParseAction looks the
 * call up in DeviceEmulatorCalls and lets EncodeArguments write the values in the form that call
 * takes. The helpers that return a text report errors with it, and an empty text means success.
 */
#include "tools/DeviceEmulator/ScenarioStep.h"

#include "Basis/Communication/ProtocolMessage.h"
#include "ModemLink/Network/Private/Facilities/DeviceEmulatorCalls.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <cmath>
#include <limits>

namespace Zorv {
namespace Tools {

using Communication::ProtocolMessage;
using Network::Private::Facilities::DeviceEmulatorCall;
using Network::Private::Facilities::DeviceEmulatorCalls;
using Network::Private::Facilities::EmulatorArguments;

namespace {

// JSON numbers arrive as doubles. 20 and 20.0 pass, 20.5 and 2147483648 do not; the range test
// also keeps the later cast to int well defined.
bool IsInt(QJsonValue const& value)
{
    if (!value.isDouble())
        return false;
    double const number = value.toDouble();
    return std::floor(number) == number && number >= std::numeric_limits<int>::min() &&
           number <= std::numeric_limits<int>::max();
}

// Writes one value in the call's wire form; the expected form when it does not fit.
QString AppendValue(EmulatorArguments arguments, QJsonValue const& value, ProtocolMessage& message)
{
    switch (arguments)
    {
    // Called once per value, so a call with two texts passes here twice and the texts follow each
    // other in the message.
    case EmulatorArguments::Text:
    case EmulatorArguments::TwoTexts:
        if (!value.isString())
            return "a text";
        message << value.toString();
        return QString();
    case EmulatorArguments::TextList:
    {
        if (!value.isArray())
            return "a list of texts";
        // Gathered first, so nothing is written before every item has proved to be a text.
        QStringList texts;
        for (QJsonValue const& item : value.toArray())
        {
            if (!item.isString())
                return "a list of texts";
            texts << item.toString();
        }
        message << texts;
        return QString();
    }
    case EmulatorArguments::Bool:
        if (!value.isBool())
            return "true or false";
        message << value.toBool();
        return QString();
    case EmulatorArguments::Double:
        if (!value.isDouble())
            return "a number";
        message << value.toDouble();
        return QString();
    case EmulatorArguments::None:
        return "no value";
    default:
        // Integers, enumerations and the technology bits all travel as int.
        if (!IsInt(value))
            return "a 32-bit integer";
        message << static_cast<int>(value.toDouble());
        return QString();
    }
}

// A text list counts as one value, so sending such a call takes a list within the list: "args":
// [["a", "b"]].
int ValueCount(EmulatorArguments arguments)
{
    if (arguments == EmulatorArguments::None)
        return 0;
    return arguments == EmulatorArguments::TwoTexts ? 2 : 1;
}

QString EncodeArguments(DeviceEmulatorCall const& call, QJsonArray const& values, QByteArray& bytes)
{
    int const expected = ValueCount(call.arguments);
    if (values.size() != expected)
        return call.name + " takes " + QString::number(expected) + " value(s), not " + QString::number(values.size());
    ProtocolMessage message;
    for (QJsonValue const& value : values)
    {
        QString const wanted = AppendValue(call.arguments, value, message);
        // AppendValue names the expected form and this completes the sentence, as in
        // "SignalQuality_ValueChanged takes a 32-bit integer".
        if (!wanted.isEmpty())
            return call.name + " takes " + wanted;
    }
    // Makes a deep copy, needed because the message and its buffer end with this function.
    bytes = QByteArray(message.GetBuffer(), message.GetBufferLen());
    return QString();
}

// With neither key present the step keeps its default trigger, Now.
QString ParseTrigger(QJsonObject const& object, ScenarioStep& step)
{
    if (object.contains("after") && object.contains("when"))
        return "\"after\" and \"when\" together";
    if (object.contains("after"))
    {
        QJsonValue const after = object.value("after");
        if (!IsInt(after) || after.toInt() < 0)
            return "\"after\" takes milliseconds";
        step.trigger = ScenarioStep::Trigger::After;
        step.afterMilliseconds = after.toInt();
    }
    if (object.contains("when"))
    {
        // toArray gives an empty list for anything that is not an array, so "when": "SetMainState"
        // is refused by the isEmpty test, which also guards the access to when[0].
        QJsonArray const when = object.value("when").toArray();
        if (when.isEmpty() || when.size() > 2 || !when[0].isString() || (when.size() == 2 && !when[1].isString()))
            return "\"when\" takes [call] or [call, text]";
        step.trigger = ScenarioStep::Trigger::When;
        step.whenCall = when[0].toString();
        // Tells a step that accepts any text from one that waits for an empty text; whenValue
        // alone is empty in both cases.
        step.whenHasValue = when.size() == 2;
        step.whenValue = step.whenHasValue ? when[1].toString() : QString();
    }
    return QString();
}

QString ParseAction(QJsonObject const& object, ScenarioStep& step)
{
    if (object.contains("set"))
    {
        step.action = ScenarioStep::Action::Set;
        step.name = object.value("set").toString();
        // The action has to be set before this line, since GetCallName adds the suffix only for
        // Set: SignalQuality is looked up as SignalQuality_ValueChanged.
        DeviceEmulatorCall const* const call = DeviceEmulatorCalls::FindIncomingCall(step.GetCallName());
        if (step.name.isEmpty() || call == nullptr || ValueCount(call->arguments) != 1)
            return "no property \"" + step.name + "\"";
        if (!object.contains("value"))
            return "\"set\" without \"value\"";
        return EncodeArguments(*call, QJsonArray{object.value("value")}, step.bytes);
    }
    if (object.contains("send"))
    {
        step.action = ScenarioStep::Action::Send;
        step.name = object.value("send").toString();
        DeviceEmulatorCall const* const call = DeviceEmulatorCalls::FindIncomingCall(step.name);
        if (call == nullptr)
            return "no call \"" + step.name + "\"";
        // Without "args" the value is undefined and toArray gives an empty list, so {"send":
        // "UssdReceived"} is encoded with no values.
        QJsonValue const args = object.value("args");
        if (!args.isUndefined() && !args.isArray())
            return "\"args\" takes a list";
        return EncodeArguments(*call, args.toArray(), step.bytes);
    }
    if (object.contains("frame"))
    {
        step.action = ScenarioStep::Action::Frame;
        QString const hex = object.value("frame").toString();
        // fromHex skips characters that are not hexadecimal, so the result is turned back and
        // compared. "0a 0b" yields the bytes 0a0b, which differ from the input, and is refused;
        // upper-case digits pass.
        step.bytes = QByteArray::fromHex(hex.toLatin1());
        if (!object.value("frame").isString() || step.bytes.toHex() != hex.toLower().toLatin1())
            return "\"frame\" takes hexadecimal bytes";
        return QString();
    }
    if (object.contains("ussd"))
    {
        step.action = ScenarioStep::Action::Answer;
        step.name = object.value("ussd").toString();
        if (step.name.isEmpty())
            return "\"ussd\" takes the request text";
        if (!object.value("answer").isString())
            return "\"ussd\" without an \"answer\" text";
        // Encoded as a value of the answer property, because AnswerUssd later puts these bytes
        // into a Set step for it. The call table has to contain that property's call.
        return EncodeArguments(*DeviceEmulatorCalls::FindIncomingCall(ScenarioStep::UssdAnswerProperty +
                                                                     DeviceEmulatorCalls::ValueChangedSuffix),
                               QJsonArray{object.value("answer")}, step.bytes);
    }
    // Only the literal true counts; "quit": false or 1 ends in the message below.
    if (object.value("quit") == QJsonValue(true))
    {
        step.action = ScenarioStep::Action::Quit;
        return QString();
    }
    return "no \"set\", \"send\", \"frame\", \"ussd\" or \"quit\"";
}

} // namespace

QString const ScenarioStep::UssdAnswerProperty = QStringLiteral("IncomingUssdAnswer");

QString ScenarioStep::GetCallName() const
{
    return action == Action::Set ? name + DeviceEmulatorCalls::ValueChangedSuffix : name;
}

// The step is left untouched while the keys are checked, but a later failure can leave it partly
// filled, so use it only after true.
bool ScenarioStep::Parse(QByteArray const& line, ScenarioStep& step, QString& error)
{
    QJsonParseError parseError;
    QJsonDocument const document = QJsonDocument::fromJson(line, &parseError);
    if (!document.isObject())
    {
        error = parseError.error == QJsonParseError::NoError ? "not a JSON object" : parseError.errorString();
        return false;
    }
    QJsonObject const object = document.object();
    // Unknown keys are errors because a misspelt "after" would otherwise be ignored and the step
    // would run at once.
    static QSet<QString> const known = {"set",  "value", "send", "args",  "frame",
                                        "ussd", "answer", "quit", "after", "when"};
    for (QString const& key : object.keys())
    {
        if (!known.contains(key))
        {
            error = "unknown key \"" + key + "\"";
            return false;
        }
    }
    // ParseAction takes the first action it finds, so a second one has to be caught here. A count
    // of zero passes and is reported there.
    int const actions = int(object.contains("set")) + int(object.contains("send")) + int(object.contains("frame")) +
                        int(object.contains("ussd")) + int(object.contains("quit"));
    if (actions > 1)
    {
        error = "more than one of \"set\", \"send\", \"frame\", \"ussd\" and \"quit\"";
        return false;
    }
    // Clears what an earlier line may have left in a reused step.
    step = ScenarioStep();
    error = ParseTrigger(object, step);
    if (error.isEmpty())
        error = ParseAction(object, step);
    return error.isEmpty();
}

} // namespace Tools
} // namespace Zorv
