// The SIM: its state, PIN and PUK with their tries, the PIN lock and the ICCID file.
#include "tools/FakeModem/ModemEngine.h"

namespace Zorv {
namespace Tools {

namespace {

QString const IncorrectPassword = QStringLiteral("+CME ERROR: 16");

// The ICCID as the SIM stores it: digit pairs swapped, padded with F.
QString SwapNibbles(QString digits)
{
    if (digits.size() % 2 != 0)
        digits += 'F';
    for (int i = 0; i + 1 < digits.size(); i += 2)
    {
        QChar const first = digits.at(i);
        digits[i] = digits.at(i + 1);
        digits[i + 1] = first;
    }
    return digits;
}

} // namespace

bool ModemEngine::IsSimReady() const
{
    return values_.value("sim") == "ready";
}

ModemEngine::Reply ModemEngine::SimError() const
{
    static QMap<QString, int> const codes{{"absent", 10}, {"busy", 14}, {"pin", 11}, {"puk", 12}, {"blocked", 13}};
    return {{QString("+CME ERROR: %1").arg(codes.value(values_.value("sim"), 3))}, {}};
}

ModemEngine::Reply ModemEngine::Set(QString const& arguments)
{
    values_[arguments.section(' ', 0, 0)] = arguments.section(' ', 1).trimmed();
    return {};
}

ModemEngine::Reply ModemEngine::SimState(QString const&)
{
    QString const sim = values_.value("sim");
    if (sim == "ready")
        return {{"+CPIN: READY", "OK"}, {}};
    if (sim == "pin")
        return {{"+CPIN: SIM PIN", "OK"}, {}};
    if (sim == "puk")
        return {{"+CPIN: SIM PUK", "OK"}, {}};
    if (sim == "absent" || sim == "busy" || sim == "blocked")
        return SimError();
    // Any other state is answered by name: "PH-NET PIN", "SIM PIN2"...
    return {{"+CPIN: " + sim.toUpper(), "OK"}, {}};
}

// Checks a PIN ("pin") or PUK ("puk") and spends a try when it is wrong; the
// last wrong PIN asks for the PUK, the last wrong PUK blocks the card.
bool ModemEngine::CheckCode(QString const& kind, QString const& code, Reply* failure)
{
    if (code == values_.value(kind))
    {
        values_[kind + ".tries"] = values_.value(kind + ".tries.max");
        return true;
    }
    int const tries = qMax(0, values_.value(kind + ".tries").toInt() - 1);
    values_[kind + ".tries"] = QString::number(tries);
    if (tries == 0)
        values_["sim"] = kind == "pin" ? "puk" : "blocked";
    *failure = {{IncorrectPassword}, {}};
    return false;
}

ModemEngine::Reply ModemEngine::EnterPin(QString const& text)
{
    QStringList const arguments = SplitArguments(text);
    QString const sim = values_.value("sim");
    Reply failure;
    if (sim == "pin")
    {
        if (!CheckCode("pin", arguments.value(0), &failure))
            return failure;
    }
    else if (sim == "puk")
    {
        if (arguments.size() < 2 || arguments.value(1).isEmpty())
            return {{"+CME ERROR: 3"}, {}};
        if (!CheckCode("puk", arguments.value(0), &failure))
            return failure;
        values_["pin"] = arguments.value(1);
        values_["pin.tries"] = values_.value("pin.tries.max");
    }
    else if (sim == "ready")
        return {{"+CME ERROR: 3"}, {}};
    else
        return SimError();
    values_["sim"] = "ready";
    return {{"OK"}, {}};
}

ModemEngine::Reply ModemEngine::FacilityLock(QString const& text)
{
    QStringList const arguments = SplitArguments(text);
    if (!IsSimReady())
        return SimError();
    if (arguments.value(0).toUpper() != "SC")
        return {{"+CME ERROR: 4"}, {}};
    QString const mode = arguments.value(1);
    if (mode == "2")
        return {{"+CLCK: " + values_.value("sim.lock", "0"), "OK"}, {}};
    if (mode != "0" && mode != "1")
        return {{"+CME ERROR: 3"}, {}};
    Reply failure;
    if (!CheckCode("pin", arguments.value(2), &failure))
        return failure;
    values_["sim.lock"] = mode;
    return {{"OK"}, {}};
}

ModemEngine::Reply ModemEngine::ChangePassword(QString const& text)
{
    QStringList const arguments = SplitArguments(text);
    if (!IsSimReady())
        return SimError();
    if (arguments.value(0).toUpper() != "SC" || arguments.value(2).isEmpty())
        return {{"+CME ERROR: 3"}, {}};
    Reply failure;
    if (!CheckCode("pin", arguments.value(1), &failure))
        return failure;
    values_["pin"] = arguments.value(2);
    return {{"OK"}, {}};
}

// READ BINARY (176) of the ICCID file (12258); the status words come from the state.
ModemEngine::Reply ModemEngine::RestrictedSimAccess(QString const& text)
{
    QStringList const arguments = SplitArguments(text);
    if (values_.value("sim") == "absent")
        return SimError();
    if (arguments.value(0) != "176" || arguments.value(1) != "12258")
        return {{"+CRSM: 106,130", "OK"}, {}};
    QString const sw1 = values_.value("crsm.sw1", "144");
    QString const sw2 = values_.value("crsm.sw2", "0");
    if (sw1 != "144")
        return {{QString("+CRSM: %1,%2").arg(sw1, sw2), "OK"}, {}};
    // "crsm.data" overrides the file's bytes as the SIM would send them.
    QString const data = values_.value("crsm.data", SwapNibbles(values_.value("iccid")));
    return {{QString("+CRSM: %1,%2,\"%3\"").arg(sw1, sw2, data), "OK"}, {}};
}

// One "+CPINR:" line per code of "cpinr.codes" (";" between them): code, tries, most tries.
ModemEngine::Reply ModemEngine::RemainingTries(QString const& text)
{
    static QMap<QString, QString> const counters{
        {"SIM PIN", "pin"}, {"SIM PUK", "puk"}, {"SIM PIN2", "pin2"}, {"SIM PUK2", "puk2"}};
    if (values_.value("sim") == "absent")
        return SimError();
    QString const selected = SplitArguments(text).value(0);
    Reply reply;
    for (QString const& code : values_.value("cpinr.codes").split(';', Qt::SkipEmptyParts))
    {
        QString const counter = counters.value(code);
        if (counter.isEmpty() || (!selected.isEmpty() && selected != code))
            continue;
        reply.lines.append(QString("+CPINR: %1,%2,%3")
                               .arg(code, values_.value(counter + ".tries"), values_.value(counter + ".tries.max")));
    }
    reply.lines.append("OK");
    return reply;
}

// The maker's "^CPIN:": code, tries of the code asked for, PUK, PIN, PUK2 and PIN2 tries.
ModemEngine::Reply ModemEngine::HuaweiSimState(QString const&)
{
    QString const sim = values_.value("sim");
    QString code = "READY";
    QString times;
    if (sim == "pin" || sim == "puk")
    {
        code = "SIM " + sim.toUpper();
        times = values_.value(sim + ".tries");
    }
    else if (sim != "ready")
        return SimError();
    return {{QString("^CPIN: %1,%2,%3,%4,%5,%6")
                 .arg(code, times, values_.value("puk.tries"), values_.value("pin.tries"), values_.value("puk2.tries"),
                      values_.value("pin2.tries")),
             "OK"},
            {}};
}

// "^CARDLOCK:": status (1 locked, 2 not locked, 3 locked for good), unlock tries, operator.
ModemEngine::Reply ModemEngine::CardLockState(QString const&)
{
    if (!IsSimReady())
        return SimError();
    return {{QString("^CARDLOCK: %1,%2,0").arg(values_.value("cardlock.status"), values_.value("cardlock.tries")),
             "OK"},
            {}};
}

// The unlock code; the last wrong one locks the card for good.
ModemEngine::Reply ModemEngine::EnterCardUnlockCode(QString const& text)
{
    if (values_.value("cardlock.status") != "1")
        return {{"+CME ERROR: 3"}, {}};
    if (SplitArguments(text).value(0) == values_.value("cardlock.code"))
    {
        values_["cardlock.status"] = "2";
        return {{"OK"}, {}};
    }
    int const tries = qMax(0, values_.value("cardlock.tries").toInt() - 1);
    values_["cardlock.tries"] = QString::number(tries);
    if (tries == 0)
        values_["cardlock.status"] = "3";
    return {{IncorrectPassword}, {}};
}

} // namespace Tools
} // namespace Zorv
