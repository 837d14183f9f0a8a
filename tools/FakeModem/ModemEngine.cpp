/*
 * Plays the modem's side of the ports: cuts incoming bytes into command lines and message bodies,
 * journals the commands, builds replies from the response table and writes them back. A table line
 * is either text with state values filled in or the name of a handler that supplies the lines.
 * Faults act at two points: Respond may replace or suppress the reply, and Send may alter its
 * bytes or timing. Each port has its own input buffer and output queue, so an unfinished line or a
 * pause on one does not hold up another.
 */
#include "tools/FakeModem/ModemEngine.h"

#include "tools/FakeModem/PtyPort.h"

#include <QTimer>

namespace Zorv {
namespace Tools {

namespace {

char const CtrlZ = 0x1a;
char const Escape = 0x1b;
// The length is given because the text starts with a zero byte, at which a plain C string would
// end.
QByteArray const Garbage("\x00\xff\x1b~#\xfe%garbage\x7f", 15);

QByteArray Frame(QString const& line)
{
    return "\r\n" + line.toLatin1() + "\r\n";
}

} // namespace

// Quotes are removed after the cut, so "SC",2,"1234" gives SC, 2 and 1234. Empty text gives one
// empty argument, not an empty list.
QStringList SplitArguments(QString const& text)
{
    QStringList arguments = text.split(',');
    for (QString& argument : arguments)
        argument = argument.trimmed().remove('"');
    return arguments;
}

ModemEngine::ModemEngine(ResponseTable const& table, QString const& journalPath)
    : table_(table), currentPort_(nullptr), values_(table.GetValues()), journalFile_(journalPath)
{
    journalFile_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
    RegisterHandlers();
}

ModemEngine::~ModemEngine() = default;

void ModemEngine::AddPort(PtyPort* port)
{
    ports_.append(port);
    connect(port, &PtyPort::BytesReceived, this, [this, port](QByteArray bytes) { OnBytes(port, bytes); });
}

// Null only when there are no ports; without a port of role "at" the first one added serves.
PtyPort* ModemEngine::GetAtPort() const
{
    for (PtyPort* port : ports_)
    {
        if (port->GetRole() == "at")
            return port;
    }
    return ports_.isEmpty() ? nullptr : ports_.first();
}

// Bytes may arrive cut anywhere, so they gather per port until a whole line or body is there:
// "AT+C" and then "SQ\rAT\r" run AT+CSQ and AT.
void ModemEngine::OnBytes(PtyPort* port, QByteArray const& bytes)
{
    PortInput& input = inputs_[port];
    input.pending += bytes;
    for (;;)
    {
        // Tested on each pass, so a mode change made while a command is handled applies to the
        // bytes already waiting behind it.
        if (input.readingPdu)
        {
            int const end = input.pending.indexOf(CtrlZ);
            int const cancel = input.pending.indexOf(Escape);
            // The nearer of the two ends the body, and -1 means not found: with Ctrl-Z at 40 the
            // stop is 40 without an Escape and 10 with an Escape at 10.
            int const stop = end < 0 ? cancel : (cancel < 0 ? end : qMin(end, cancel));
            if (stop < 0)
                return;
            QByteArray const body = input.pending.left(stop);
            bool const submitted = input.pending.at(stop) == CtrlZ;
            input.pending.remove(0, stop + 1);
            input.readingPdu = false;
            OnPduBody(port, body, submitted);
            continue;
        }
        int end = -1;
        for (int i = 0; i < input.pending.size() && end < 0; ++i)
        {
            if (input.pending.at(i) == '\r' || input.pending.at(i) == '\n')
                end = i;
        }
        if (end < 0)
            return;
        QString const line = QString::fromLatin1(input.pending.left(end)).trimmed();
        input.pending.remove(0, end + 1);
        // Other lines are dropped without a journal entry or answer, among them the empty one
        // between the CR and LF of a CRLF ending.
        if (line.startsWith("AT", Qt::CaseInsensitive))
            OnCommand(port, line);
    }
}

void ModemEngine::Journal(PtyPort* port, QString const& command)
{
    // One line per entry: line ends inside a cancelled body are shown escaped.
    QString const entry =
        port->GetRole() + " " + QString(command).replace('\r', QLatin1String("\\r")).replace('\n', QLatin1String("\\n"));
    journal_.append(entry);
    journalFile_.write((entry + "\n").toUtf8());
    journalFile_.flush();
    // Emitted last, since ControlServer searches the journal for its awaits when the signal
    // arrives.
    emit CommandJournaled(entry);
}

// An exact key wins over a prefix. With "AT+C*" set, "at+csq" is looked up in upper case and
// matches; a lone "*" leaves an empty prefix, which fits every command. The result points into the
// fault table, so it holds only until that changes.
Fault const* ModemEngine::FindFault(QString const& key) const
{
    QString const upper = key.toUpper();
    auto const exact = faults_.find(upper);
    if (exact != faults_.end())
        return &exact.value();
    for (auto it = faults_.begin(); it != faults_.end(); ++it)
    {
        if (it.key().endsWith('*') && upper.startsWith(it.key().chopped(1)))
            return &it.value();
    }
    return nullptr;
}

void ModemEngine::OnCommand(PtyPort* port, QString const& command)
{
    // Comes before the fault lookup, so a command with a silence or close fault is still journaled
    // and, with echo on, echoed.
    Journal(port, command);
    if (values_.value("echo") == "1")
        Emit(port, command.toLatin1() + "\r\n", 0);
    currentPort_ = port;
    Respond(port, command, [this, &command]() { return Answer(command); });
}

// A fault on the command answers in place of the modem, or keeps it from answering.
void ModemEngine::Respond(PtyPort* port, QString const& key, std::function<Reply()> const& answer)
{
    // The answer function runs only when no branch below replaces it, so with an "error" fault the
    // command's handlers are not called. Kinds such as split or delay reach the last branch and
    // take effect in Send.
    Fault const* fault = FindFault(key);
    QString const kind = fault != nullptr ? fault->kind : QString();
    if (kind == "silence")
        return;
    if (kind == "close")
    {
        port->Unplug();
        return;
    }
    if (kind == "error")
        Send(port, key, {{"ERROR"}, {}});
    else if (kind == "ok")
        Send(port, key, {{"OK"}, {}});
    else if (kind == "notsupport")
        Send(port, key, {{"COMMAND NOT SUPPORT"}, {}});
    else if (kind == "cme" || kind == "cms")
        Send(port, key, {{QString("+%1 ERROR: %2").arg(kind.toUpper(), fault->value)}, {}});
    else
        Send(port, key, answer());
}

ModemEngine::Reply ModemEngine::Answer(QString const& command)
{
    QString arguments;
    TableEntry const* entry = table_.Find(command, &arguments);
    if (entry == nullptr)
        return {{values_.value("unknown", "ERROR")}, {}};
    if (entry->needsSim && !IsSimReady())
        return SimError();
    return RunEntry(*entry, arguments);
}

ModemEngine::Reply ModemEngine::RunEntry(TableEntry const& entry, QString const& arguments)
{
    Reply reply;
    for (QString const& template_ : entry.lines)
    {
        QString const line = Substitute(template_, arguments);
        if (!line.startsWith('@'))
        {
            reply.lines.append(line);
            continue;
        }
        QString const name = line.mid(1).section(' ', 0, 0);
        auto const handler = handlers_.find(name);
        // A name with no handler turns the whole reply into ERROR, though handlers of earlier
        // lines have already run.
        if (handler == handlers_.end())
            return {{"ERROR"}, {}};
        Reply const part = handler.value()(line.section(' ', 1));
        reply.lines += part.lines;
        reply.prompt += part.prompt;
    }
    return reply;
}

// Works in one pass, so inserted text is not searched for braces again. With signal at 20, "+CSQ:
// {signal},99" becomes "+CSQ: 20,99". An unknown name gives nothing, and a brace left open is
// copied as it stands.
QString ModemEngine::Substitute(QString const& text, QString const& arguments) const
{
    QString result;
    int position = 0;
    while (position < text.size())
    {
        int const open = text.indexOf('{', position);
        int const close = open < 0 ? -1 : text.indexOf('}', open);
        if (close < 0)
        {
            result += text.mid(position);
            break;
        }
        QString const name = text.mid(open + 1, close - open - 1);
        result += text.mid(position, open - position) + (name == "args" ? arguments : values_.value(name));
        position = close + 1;
    }
    return result;
}

void ModemEngine::Inject(QString const& key, bool beforeFinal, QStringList const& lines)
{
    injections_[key.toUpper()].append({beforeFinal, lines});
}

void ModemEngine::Send(PtyPort* port, QString const& key, Reply reply)
{
    // Injected lines keep the order they were given in.
    int beforeFinal = qMax(0, reply.lines.size() - 1);
    // Taking removes the injections, so each serves one answer. For a reply of data and OK,
    // injecting A before, B before and C after gives data, A, B, OK, C: the insert position starts
    // at 1 and moves on to 2 after A.
    for (Injection const& taken : injections_.take(key.toUpper()))
    {
        int const at = taken.beforeFinal ? beforeFinal : reply.lines.size();
        for (int i = 0; i < taken.lines.size(); ++i)
            reply.lines.insert(at + i, taken.lines.at(i));
        if (taken.beforeFinal)
            beforeFinal += taken.lines.size();
    }
    Fault const* fault = FindFault(key);
    QString const kind = fault != nullptr ? fault->kind : QString();
    bool const lower = kind == "lower" || values_.value("lowercase") == "1";
    QList<QByteArray> pieces;
    if (kind == "garbage")
        pieces.append(Garbage + "\r\n");
    for (QString const& line : reply.lines)
        pieces.append(Frame(lower ? line.toLower() : line));
    if (!reply.prompt.isEmpty())
        pieces.append("\r\n" + reply.prompt);
    int const pause = fault != nullptr ? fault->value.toInt() : 0;
    if (kind == "lines")
    {
        // Whole lines, a pause between each two.
        for (int i = 0; i < pieces.size(); ++i)
            Emit(port, pieces.at(i), i == 0 ? 0 : pause);
        return;
    }
    QByteArray bytes;
    for (QByteArray const& piece : pieces)
        bytes += piece;
    // With a pause of 50, the six bytes of a framed OK go out as four after 50 ms and two after
    // another 50 ms.
    if (kind == "split")
    {
        // Pieces of a few bytes with a pause before each.
        for (int i = 0; i < bytes.size(); i += 4)
            Emit(port, bytes.mid(i, 4), pause);
        return;
    }
    Emit(port, bytes, kind == "delay" ? pause : 0);
}

void ModemEngine::SendUnsolicited(QStringList const& lines)
{
    PtyPort* port = GetAtPort();
    QByteArray bytes;
    for (QString const& line : lines)
        bytes += Frame(line);
    if (port != nullptr)
        Emit(port, bytes, 0);
}

// Writes keep their order on each port; a pause holds back everything after it.
void ModemEngine::Emit(PtyPort* port, QByteArray const& bytes, int pauseMilliseconds)
{
    QList<QPair<QByteArray, int>>& queue = output_[port];
    queue.append({bytes, pauseMilliseconds});
    // More than one entry means the queue is already being worked off or its head is waiting for a
    // timer; a second Pump would write that head too early.
    if (queue.size() > 1)
        return;
    Pump(port);
}

void ModemEngine::Pump(PtyPort* port)
{
    QList<QPair<QByteArray, int>>& pending = output_[port];
    while (!pending.isEmpty())
    {
        int const pause = pending.first().second;
        if (pause > 0)
        {
            // Cleared so that the timer's call writes the piece instead of waiting again. The
            // piece stays at the head meanwhile, which keeps Emit from starting a second Pump.
            pending.first().second = 0;
            QTimer::singleShot(pause, this, [this, port]() { Pump(port); });
            return;
        }
        port->Write(pending.first().first);
        pending.removeFirst();
    }
}

void ModemEngine::RegisterHandlers()
{
    using Member = Reply (ModemEngine::*)(QString const&);
    // The names are what table lines give after "@"; a name missing here makes RunEntry answer
    // ERROR.
    QList<QPair<QString, Member>> const members{
        {"set", &ModemEngine::Set},
        {"cpin?", &ModemEngine::SimState},
        {"cpin=", &ModemEngine::EnterPin},
        {"clck", &ModemEngine::FacilityLock},
        {"cpwd", &ModemEngine::ChangePassword},
        {"crsm", &ModemEngine::RestrictedSimAccess},
        {"cpinr", &ModemEngine::RemainingTries},
        {"hcpin", &ModemEngine::HuaweiSimState},
        {"cardlock?", &ModemEngine::CardLockState},
        {"cardlock=", &ModemEngine::EnterCardUnlockCode},
        {"reg", &ModemEngine::Registration},
        {"cops?", &ModemEngine::Operator},
        {"cops=", &ModemEngine::SelectOperator},
        {"cusd", &ModemEngine::Ussd},
        {"cpms", &ModemEngine::MessageStorage},
        {"cmgr", &ModemEngine::ReadSms},
        {"cmgl", &ModemEngine::ListStoredSms},
        {"cmgd", &ModemEngine::DeleteSms},
        {"cmgs", &ModemEngine::SubmitSms},
        {"qrmnet", &ModemEngine::RmnetSession},
    };
    for (auto const& member : members)
    {
        Member const function = member.second;
        handlers_[member.first] = [this, function](QString const& arguments) { return (this->*function)(arguments); };
    }
}

} // namespace Tools
} // namespace Zorv
