// Registration, the operator and the USSD service.
#include "tools/FakeModem/ModemEngine.h"

#include "ModemLink/Network/Private/Facilities/GsmUtils.h"

#include <QTimer>

namespace Zorv {
namespace Tools {

using Network::Private::Facilities::GsmUtils;

// "creg" or "cgreg": the report form follows the value set with AT+CREG=n.
ModemEngine::Reply ModemEngine::Registration(QString const& name)
{
    QString const prefix = "+" + name.toUpper() + ": ";
    QString const n = values_.value(name + ".n", "0");
    QString line = prefix + n + "," + values_.value(name + ".stat", "0");
    if (n.toInt() >= 2 && !values_.value(name + ".lac").isEmpty())
    {
        line += QString(",\"%1\",\"%2\"").arg(values_.value(name + ".lac"), values_.value(name + ".ci"));
        if (!values_.value(name + ".act").isEmpty())
            line += "," + values_.value(name + ".act");
    }
    return {{line, "OK"}, {}};
}

ModemEngine::Reply ModemEngine::Operator(QString const&)
{
    QString const mode = values_.value("cops.mode", "0");
    QString const format = values_.value("cops.format", "0");
    static QStringList const names{"cops.long", "cops.short", "cops.numeric"};
    QString const name = values_.value(names.value(format.toInt(), "cops.long"));
    if (name.isEmpty())
        return {{"+COPS: " + mode, "OK"}, {}};
    QString line = QString("+COPS: %1,%2,\"%3\"").arg(mode, format, name);
    if (!values_.value("cops.act").isEmpty())
        line += "," + values_.value("cops.act");
    return {{line, "OK"}, {}};
}

// AT+COPS=mode[,format[,operator[,act]]]: 3 sets the format only; 1 selects a
// network of the list by its code, and its names; 0 returns to the home network.
ModemEngine::Reply ModemEngine::SelectOperator(QString const& text)
{
    static QStringList const names{"cops.long", "cops.short", "cops.numeric"};
    QStringList const arguments = SplitArguments(text);
    QString const mode = arguments.value(0);
    if (arguments.size() > 1 && !arguments.value(1).isEmpty())
        values_["cops.format"] = arguments.value(1);
    if (mode == "3")
        return {{"OK"}, {}};
    if (mode == "1" || mode == "4")
    {
        QStringList chosen;
        for (QString const& tuple : values_.value("cops.list").split("),"))
        {
            QStringList const fields = SplitArguments(QString(tuple).remove('(').remove(')'));
            if (fields.size() >= 4 && fields.at(3) == arguments.value(2))
                chosen = fields.mid(1, 3);
        }
        if (chosen.isEmpty())
            return {{"+CME ERROR: 30"}, {}};
        for (int i = 0; i < names.size(); ++i)
        {
            if (!values_.contains("home." + names.at(i)))
                values_["home." + names.at(i)] = values_.value(names.at(i));
            values_[names.at(i)] = chosen.at(i);
        }
    }
    else if (mode == "0")
    {
        for (QString const& name : names)
        {
            if (values_.contains("home." + name))
                values_[name] = values_.take("home." + name);
        }
    }
    values_["cops.mode"] = mode;
    return {{"OK"}, {}};
}

void ModemEngine::SetUssdAnswer(QString const& request, int status, int dcs, QString const& data,
                                int delayMilliseconds)
{
    ussdAnswers_[request] = {status, dcs, data, delayMilliseconds};
}

// AT+CUSD=n[,"request"[,dcs]]: OK at once, the network's answer as a +CUSD line
// right after it or later; 2 ends the dialogue. A family with "ussd.packed" 1
// takes the request and gives the answer as GSM 7-bit packed hex, whatever the
// dcs; any other family takes and gives plain text. Answers are kept by the
// request as typed and their data packed, so one script serves every family.
ModemEngine::Reply ModemEngine::Ussd(QString const& text)
{
    QStringList const arguments = SplitArguments(text);
    if (arguments.value(0) == "2" || arguments.size() < 2)
        return {{"OK"}, {}};
    bool const packed = values_.value("ussd.packed") == "1";
    QString const request = packed ? GsmUtils::Decode7Bit(arguments.value(1), 0) : arguments.value(1);
    auto const answer = ussdAnswers_.constFind(request);
    QString line = values_.value("ussd.unknown", "+CUSD: 4");
    int delay = 0;
    if (answer != ussdAnswers_.constEnd())
    {
        QString const data = packed ? answer->data : GsmUtils::Decode7Bit(answer->data, 0);
        line = QString("+CUSD: %1,\"%2\",%3").arg(answer->status).arg(data).arg(answer->dcs);
        delay = answer->delay;
    }
    QTimer::singleShot(delay, this, [this, line]() { SendUnsolicited({line}); });
    return {{"OK"}, {}};
}

} // namespace Tools
} // namespace Zorv
