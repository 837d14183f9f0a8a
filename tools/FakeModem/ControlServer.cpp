/*
 * Reads control lines from local socket clients and from a script, and turns them into calls on
 * the modem engine and its ports. Both sources go through Execute, which hands the answer to a
 * callback, since await and sleep may answer only later, from the event loop. A source starts its
 * next line when the callback of the one before has run, so each keeps its own order while the
 * sources may interleave. Pending awaits are finished by the engine's journal signal or by a
 * timer. The last line of an answer is its verdict, OK or ERROR with a reason.
 */
#include "tools/FakeModem/ControlServer.h"

#include "tools/FakeModem/ModemEngine.h"
#include "tools/FakeModem/PtyPort.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <cstdio>

namespace Zorv {
namespace Tools {

namespace {

QStringList const Ok{"OK"};

// Stays a single line that starts with ERROR, because ControlClient stops reading an answer at a
// line with that start.
QStringList Failure(QString const& why)
{
    return {"ERROR " + why};
}

// The bar separates lines only with a blank on each side: "RING | +CREG: 1" gives two lines, "A|B"
// stays one.
QStringList Lines(QString const& text)
{
    QStringList lines = text.split(" | ");
    for (QString& line : lines)
        line = line.trimmed();
    return lines;
}

// An entry is the port role, a blank and the command; the role is cut off before matching, so
// "^AT\+CSQ$" finds the entry "at AT+CSQ". Without anchors a part of the command is enough. An
// invalid expression matches nothing.
bool JournalMatches(QStringList const& journal, QString const& pattern)
{
    QRegularExpression const expression(pattern, QRegularExpression::CaseInsensitiveOption);
    for (QString const& entry : journal)
    {
        if (expression.match(entry.section(' ', 1)).hasMatch())
            return true;
    }
    return false;
}

} // namespace

char const* const ControlServer::Help =
    "Control lines (socket or script; blank lines and lines starting with # are skipped):\n"
    "  set NAME VALUE             change a state value; get NAME, values: read them\n"
    "  send LINE [| LINE]         unsolicited result codes on the AT port, now\n"
    "  inject COMMAND before|after LINE [| LINE]\n"
    "                             lines inside the next answer to COMMAND, before or after its final line\n"
    "  fault COMMAND KIND [N]     KIND: silence, error, ok (OK alone), notsupport, cme N, cms N (N a number\n"
    "                             or a text),\n"
    "                             close (port closed mid-command), split N (4-byte pieces N ms apart),\n"
    "                             lines N (whole lines N ms apart), garbage, lower, delay N;\n"
    "                             COMMAND may end in * (a prefix; * alone: every command);\n"
    "                             PDU stands for an SMS body after the \"> \" prompt\n"
    "  clear-fault COMMAND, clear-faults\n"
    "  ussd REQUEST STATUS DCS DATA [DELAY-MS]\n"
    "                             the network's answer to a USSD request (status 1: a dialogue goes on);\n"
    "                             REQUEST as typed, DATA as GSM 7-bit packed hex, sent so by a family\n"
    "                             with \"ussd.packed\" 1 and as plain text by the others\n"
    "  sms add STATUS PDU [INDEX] store a message, in the first free location or in INDEX (status 0 unread,\n"
    "                             1 read, 2 unsent, 3 sent; any other text goes into the +CMGR header as\n"
    "                             it is; an unread one is announced with +CMTI once AT+CNMI asked for\n"
    "                             that); sms list, sms clear\n"
    "  unplug, plug               take the modem away (hang-up, links removed) and back\n"
    "  journal, journal-clear     commands received, as \"<port role> <command>\"\n"
    "  await REGEX [TIMEOUT-MS]   wait until a received command matches (default 10000 ms)\n"
    "  sleep MS                   pause a script\n"
    "  quit                       end the fake modem\n";

ControlServer::ControlServer(ModemEngine* engine) : engine_(engine), server_(new QLocalServer(this))
{
    connect(server_, &QLocalServer::newConnection, this, &ControlServer::OnConnection);
    connect(engine_, &ModemEngine::CommandJournaled, this, &ControlServer::OnJournaled);
}

QString ControlServer::Listen(QString const& socketPath)
{
    // A socket file left by an earlier run would make listen fail, so it is removed first.
    QLocalServer::removeServer(socketPath);
    if (!server_->listen(socketPath))
        return "cannot listen on " + socketPath + ": " + server_->errorString();
    return QString();
}

void ControlServer::OnConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied here.
    while (QLocalSocket* client = server_->nextPendingConnection())
    {
        connect(client, &QLocalSocket::readyRead, this, [this, client]() { OnClientLine(client); });
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
    }
}

void ControlServer::OnClientLine(QLocalSocket* client)
{
    // One line at a time: the next is read when this one has its answer.
    if (client->property("busy").toBool() || !client->canReadLine())
        return;
    QString const line = QString::fromUtf8(client->readLine()).trimmed();
    client->setProperty("busy", true);
    // The client may disconnect and be deleted while an await or sleep is pending; the guarded
    // pointer is then null and the answer is dropped.
    QPointer<QLocalSocket> guarded(client);
    Execute(line, [this, guarded](QStringList const& answer) {
        if (guarded.isNull())
            return;
        guarded->write((answer.join('\n') + '\n').toUtf8());
        guarded->flush();
        guarded->setProperty("busy", false);
        // Lines that came in while this one was busy may raise no new readyRead, so the buffer is
        // looked at again here.
        OnClientLine(guarded.data());
    });
}

QString ControlServer::RunScript(QString const& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return "cannot read the script " + path;
    script_ = QString::fromUtf8(file.readAll()).split('\n');
    QTimer::singleShot(0, this, &ControlServer::RunNextScriptLine);
    return QString();
}

void ControlServer::RunNextScriptLine()
{
    while (!script_.isEmpty())
    {
        QString const line = script_.takeFirst().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        Execute(line, [this, line](QStringList const& answer) {
            if (answer.last() != "OK")
                std::fprintf(stderr, "FakeModem: script line \"%s\": %s\n", qPrintable(line), qPrintable(answer.last()));
            // Going through the event loop instead of calling directly keeps the stack flat on
            // long scripts and lets port and socket events in between lines. A failed line is
            // reported but does not stop the script.
            QTimer::singleShot(0, this, &ControlServer::RunNextScriptLine);
        });
        return;
    }
}

void ControlServer::OnJournaled()
{
    QStringList const& journal = engine_->GetJournal();
    // Counts down because takeAt moves the later entries forward; the ones still to be tested keep
    // their positions.
    for (int i = awaits_.size() - 1; i >= 0; --i)
    {
        if (JournalMatches(journal, awaits_.at(i).pattern))
            awaits_.takeAt(i).done(Ok);
    }
}

// Fills in the whole answer, final line included. Plugging adds one line per port; when a port
// fails, these are replaced by the error alone and the ports after it are not tried.
void ControlServer::Plug(bool plugged, QStringList* answer)
{
    for (PtyPort* port : engine_->GetPorts())
    {
        if (!plugged)
        {
            port->Unplug();
            continue;
        }
        QString const error = port->Plug();
        if (!error.isEmpty())
        {
            *answer = Failure(error);
            return;
        }
        answer->append(port->GetRole() + " " + port->GetLinkPath() + " -> " + port->GetDevicePath());
    }
    answer->append("OK");
}

// An await may answer and a sleep does answer after this returns; the other words call done before
// it returns. A known word with too few arguments matches no branch and ends as unknown or
// incomplete.
void ControlServer::Execute(QString const& line, Done const& done)
{
    QString const word = line.section(' ', 0, 0);
    // The text after the word is kept beside its split form so that values may hold blanks: "set
    // operator My Net" stores "My Net" under "operator".
    QString const rest = line.section(' ', 1).trimmed();
    QStringList const arguments = rest.split(' ', Qt::SkipEmptyParts);
    QStringList answer;
    if (word == "set" && arguments.size() >= 1)
        engine_->SetValue(arguments.at(0), rest.section(' ', 1).trimmed());
    else if (word == "get" && arguments.size() == 1)
        answer << engine_->GetValue(arguments.at(0));
    else if (word == "values")
    {
        for (auto it = engine_->GetValues().begin(); it != engine_->GetValues().end(); ++it)
            answer << it.key() + "=" + it.value();
    }
    else if (word == "send" && !rest.isEmpty())
        engine_->SendUnsolicited(Lines(rest));
    else if (word == "inject" && arguments.size() >= 3 && (arguments.at(1) == "before" || arguments.at(1) == "after"))
        engine_->Inject(arguments.at(0), arguments.at(1) == "before", Lines(rest.section(' ', 2)));
    else if (word == "fault" && arguments.size() >= 2)
        engine_->SetFault(arguments.at(0), {arguments.at(1), rest.section(' ', 2).trimmed()});
    else if (word == "clear-fault" && arguments.size() == 1)
        engine_->ClearFault(arguments.at(0));
    else if (word == "clear-faults")
        engine_->ClearFaults();
    else if (word == "ussd" && arguments.size() >= 4)
        engine_->SetUssdAnswer(arguments.at(0), arguments.at(1).toInt(), arguments.at(2).toInt(), arguments.at(3),
                               arguments.value(4).toInt());
    else if (word == "sms" && arguments.value(0) == "add" && (arguments.size() == 3 || arguments.size() == 4))
    {
        bool const anywhere = arguments.size() == 3;
        int const index = engine_->StoreSms(arguments.at(1), arguments.at(2), anywhere ? -1 : arguments.at(3).toInt());
        if (index < 0)
            return done(Failure(anywhere ? "the storage is full" : "no free location " + arguments.at(3)));
        answer << QString::number(index);
    }
    else if (word == "sms" && rest == "list")
        answer << engine_->ListSms();
    else if (word == "sms" && rest == "clear")
        engine_->ClearSms();
    else if (word == "unplug" || word == "plug")
    {
        // Plug has already added the final line, so the common end that appends OK is skipped.
        Plug(word == "plug", &answer);
        return done(answer);
    }
    else if (word == "journal")
        answer << engine_->GetJournal();
    else if (word == "journal-clear")
        engine_->ClearJournal();
    else if (word == "await" && arguments.size() >= 1)
    {
        // Commands journaled earlier count too, so waiting for a new one needs a journal-clear
        // before it.
        if (JournalMatches(engine_->GetJournal(), arguments.at(0)))
            return done(Ok);
        awaits_.append({arguments.at(0), done});
        QString const pattern = arguments.at(0);
        QTimer::singleShot(arguments.size() > 1 ? arguments.at(1).toInt() : 10000, this, [this, pattern]() {
            for (int i = 0; i < awaits_.size(); ++i)
            {
                if (awaits_.at(i).pattern == pattern)
                    return awaits_.takeAt(i).done(Failure("no command matched " + pattern));
            }
        });
        return;
    }
    else if (word == "sleep" && arguments.size() == 1)
    {
        // The timer leaves the event loop running, so the modem goes on answering during the
        // pause.
        QTimer::singleShot(arguments.at(0).toInt(), this, [done]() { done(Ok); });
        return;
    }
    else if (word == "quit")
    {
        // The answer is sent first and the quit only queued, so the OK is written before the event
        // loop ends.
        done(Ok);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return;
    }
    else if (word == "help")
        answer << QString::fromLatin1(Help).split('\n', Qt::SkipEmptyParts);
    else
        return done(Failure("unknown or incomplete control line: " + line));
    answer << "OK";
    done(answer);
}

} // namespace Tools
} // namespace Zorv
