// The fake modem web server: the web server of the maker's modem that the
// modem kit talks to. Run it by hand or from tests.
#include "tools/FakeModemWeb/FakeModemWeb.h"
#include "tools/FakeModemWeb/FormApi.h"
#include "tools/FakeModemWeb/HilinkApi.h"
#include "tools/FakeModemWeb/MakerApi.h"
#include "tools/FakeModemWeb/XmlClientApi.h"
#include "tools/ToolSupport/StepLines.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

using Zorv::Tools::FakeModemWeb;
using Zorv::Tools::FormApi;
using Zorv::Tools::HilinkApi;
using Zorv::Tools::MakerApi;
using Zorv::Tools::ModemWebServer;
using Zorv::Tools::WebStep;
using Zorv::Tools::XmlClientApi;

namespace {

// Printed unchanged by --help. Inside the raw string quotes and backslashes stand as they are, but
// a closing parenthesis directly followed by a double quote would end it early. The options,
// defaults and exit codes named here repeat what main does, so a change to the argument loop needs
// the same change here.
char const Usage[] = R"(usage: FakeModemWeb [--scenario FILE] [--address ADDRESS] [--port PORT] [--help]

Serves the modem's web pages over HTTP/1.1 on ADDRESS (default 127.0.0.1; in a
network namespace of its own it can take the modem's usual address) and PORT
(default: any free port), one request per connection, and prints:
    # listening http://ADDRESS:PORT   (":80" left out, as clients name the host)
    request METHOD PATH BODY     one line per request, PINs, PUKs, unlock codes
                                 and passwords as "***", message texts, numbers
                                 and identities by their length
    # fault KIND PATH, # reply PATH, # clear PATH
                                 a step of the scenario or the input has begun
    # refused ...                a request from another web origin or host, or
                                 one larger than a modem would take
    # quit
A path without a page answers 404.

Scenario file (--scenario) and standard input take the same lines, one JSON
object each; blank lines and lines starting with "#" are skipped:
    {"path": "/goform/goform_get_cmd_process", "reply": "{\"x\":\"1\"}", "status": 200}
                                 a fixed answer for the path
    {"path": "/api/client/post", "fault": "stall"}
                                 the next request to the path is not answered
    faults: "delay" (with "ms"), "stall", "drop" (the head and half the body,
    then the connection closes), "status" (with "status"), "empty", "oversize"
    (with "bytes", default 50000), "garbage"; "always": true keeps the fault for
    every request instead of the next one only
    {"path": "/x", "clear": true}   the path's faults and fixed answer end
    {"modem": {...}}                the modem's state changes (keys below)
    {"quit": true}                  ends the server
A step may wait: "after": MILLISECONDS (in the scenario counted from the start,
on standard input from the line) or "when": "/path" (once the first request to
that path after the step has been answered).

The XML client API answers POSTs to /api/client/post (families SIM, SMS, USSD,
Device, Profiles, Networks, CurrentNetwork, News). Keys of "modem":
    "sim": "Accessable"|"PinRequired"|"PukRequired"|"NoSim"|"Unknown",
    "pin", "puk", "pinTries", "pukTries", "protection": true|false
    "state": network state ("Registered": the data session's state shows),
    "bearer", "signal", "roaming": true|false,
    "networks": [{"id", "plmn", "short", "full", "type": "G2"|"G3"|"G4", "state"}]
    "delayMs": how long an operation stays "Processing" (default 200)
    "results": {"PINEnterResult": "Success", ...} sets news results at once
    "messages": [{"store": "SIM"|"Device", "folder": "Inbox"|"Sent"|"Drafts",
                  "id", "unread", "new": listed in the news until read,
                  "content", "phone", "date"}]
    "ussd": {"*100#": "answer"}, "transfer": {"DataTransferBytesUpload": N, ...}
    "root": another reply root, "omitErrorCode": true, "newsFails": true
    (News answers 500 without a body),
    "errors": {"EnterPIN": 12}: that operation answers with the device error

The HiLink pages under /api/ (GET reads, POSTed "request" documents
answered "OK" or "<error><code>N</code>..."): user/state-login, user/login,
user/logout, dialup/dial, pin/operate (PIN "1234", PUK "12345678"),
net/network and net/register (POST sets them), net/plmn-list, sms/send-sms,
sms/send-status, sms/sms-list, sms/set-read, and the reads
device/information, pin/status, net/current-plmn, net/register, net/network,
monitoring/check-notifications, monitoring/status and
monitoring/traffic-statistics. Keys of "modem": "hilink": {"loginRequired":
true|false, "password": the login's password (default "Bolux"), "values":
{"SimState": 255, "Rat": null, ...}: the elements the read pages show (null
leaves one out), "networks": [{"FullName", "ShortName", "Numeric", "Rat",
...}]: the operator list, each member an element, "sms": {"messages":
[{"Index", "Smstat", "Phone", "Content", "Date", "SmsType"}]: the inbox of
sms/sms-list (sms/set-read marks one read), "sendOutcome": "sent"|"failed"|
"never", "undecidedReads": N status reads before sms/send-status decides,
"fullPages": true (every list page claims to be full)}}; a modem that
requires a login answers commands outside a session with error 100003.

The maker's API: GET /status (any query) answers key=value lines, GET
/cmd?action=NAME answers "OK" for start-update, connect, enable-connect,
disable-connect, enable-relaxation and disable-relaxation, else "ERROR ...".
Keys of "modem": "maker": {"status": {"DeviceName": null, "State": "x", ...}:
the status lines (null leaves one out), "replies": {"connect": "ERROR", ...}:
an action's reply}.

The form API: queries POSTed to /goform/goform_get_cmd_process ("cmd=KEYS"
with the keys asked for, answered as a JSON object of the keys the modem
has) and commands to /goform/goform_set_cmd_process ("goformId=NAME",
answered {"result":"success"} or "failure"). What the modem does later
(connect, disconnect, scan, registration, message commands, USSD) follows
after its delay. Keys of "modem": "form": {"values": {"modem_main_state":
"modem_waitpin", "network_type": "LTE", "new_version_state": ..., "x": null
leaves a key out}, "pin", "puk", "nck", "session": what a connect reaches
("ipv4"|"ipv6"|"dual"|"none" stays connecting), "sessionNow": a "ppp_status"
text now, "networks": "state,name,code,rat;..." (the scan list),
"registerResult": "auto" (success for a listed code)|"success"|"fail"|
"none", "scanAnswers": false, "delayMs" (default 200), "messages" and
"reports": [{"id", "store": "SIM"|"Device", "tag": 0 read|1 unread|2 sent|
3 draft, "text" or "content" (UCS-2 hex), "number", "class", "date",
"complete": true|false, "total", "received", "reportReference",
"submitReference"}] (an id already there is replaced; the poll's new-message
or new-report flag is raised), "broadcast": true, "smsCommands": {"6": 2}
(message command 6 ends failed; 1 keeps it running), "ussd": {"*100#":
"answer"}, "ussdFlag": the write flag an answer ends with (16 answered, 15
never ends, 1, 4 or another failure), "ussdDcs", "replyFault": "notJson"|
"noResult"|"missingKeys"|"wrongTypes"|"longStrings"|"none"}.

A bad scenario line is reported with its number and ends the server with exit
code 2; a bad input line is reported and skipped.
)";

} // namespace

// Reads the arguments, then the scenario, then opens the port, and only then builds the APIs and
// enters the event loop. The exit code tells how far it came: 0 after the help, 2 for a bad
// argument or a scenario that can't be read or parsed, 1 when the address and port can't be taken,
// and otherwise whatever the event loop ends with.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // The first entry is the program's own name, so it is dropped and the loop sees options and
    // values alone.
    QStringList const arguments = application.arguments().mid(1);
    QString scenarioPath;
    // Without --address only clients on this machine reach the server. Port 0 below asks the
    // system for any free port.
    QHostAddress address(QHostAddress::LocalHost);
    quint16 port = 0;
    // An option that takes a value moves the index on itself. With "--port 8080 --help", index 0
    // takes 8080 from index 1, and the loop goes on at index 2 with the help.
    for (int i = 0; i < arguments.size(); ++i)
    {
        QString const argument = arguments[i];
        // Each branch that reads the next argument tests this first, so the last argument is never
        // read past.
        bool const hasValue = i + 1 < arguments.size();
        // Arguments are judged from left to right: "--help --port x" prints the help, while
        // "--port x --help" stops at the bad port with code 2.
        if (argument == "--help" || argument == "-h")
        {
            std::fputs(Usage, stdout);
            return 0;
        }
        // For --scenario this stays true, as any text passes for a file name here. The address and
        // port branches overwrite it with the result of their conversion, and the last branch
        // clears it for an unknown option or one without its value.
        bool valid = hasValue;
        if (argument == "--scenario" && hasValue)
            scenarioPath = arguments[++i];
        else if (argument == "--address" && hasValue)
            valid = address.setAddress(arguments[++i]);
        else if (argument == "--port" && hasValue)
            port = static_cast<quint16>(arguments[++i].toUInt(&valid));
        else
            valid = false;
        if (!valid)
        {
            // The option was copied before the index moved, so "--port abc" names --port here and
            // not abc. Errors go to stderr, which keeps them out of the lines that a test reads
            // from stdout.
            std::fprintf(stderr, "FakeModemWeb: unexpected argument %s (--help tells the options)\n",
                         qPrintable(argument));
            return 2;
        }
    }
    // Stays empty without --scenario; the server then starts with no steps and takes its orders
    // from standard input.
    QList<WebStep> scenario;
    if (!scenarioPath.isEmpty())
    {
        QFile file(scenarioPath);
        if (!file.open(QIODevice::ReadOnly))
        {
            std::fprintf(stderr, "FakeModemWeb: cannot read %s\n", qPrintable(scenarioPath));
            return 2;
        }
        // Parsed before the port is opened, so a bad scenario ends the program without a "#
        // listening" line and no client gets to connect to a server about to end.
        if (!Zorv::Tools::ParseScenarioSteps(file.readAll(), "FakeModemWeb", scenario))
            return 2;
    }
    ModemWebServer server;
    if (!server.Listen(address, port))
    {
        // Shows the port that was asked for, so it reads 0 when any free port would have done.
        std::fprintf(stderr, "FakeModemWeb: cannot listen on %s port %u\n", qPrintable(address.toString()), port);
        return 1;
    }
    // The origin comes from the server and not from the arguments, since with port 0 the real
    // number is known only once listening has begun.
    std::printf("# listening %s\n", qPrintable(server.GetOrigin()));
    // Into a pipe stdout is buffered in blocks; without the flush a test waiting for this line to
    // learn the port would wait on.
    std::fflush(stdout);
    // The four APIs share the one server and get no parent object. As locals declared after the
    // server they are destroyed before it, so the pointer they were given stays valid for their
    // whole life.
    XmlClientApi xmlApi(&server);
    HilinkApi hilinkApi(&server);
    MakerApi makerApi(&server);
    FormApi formApi(&server);
    // Declared last because its callback holds references to the four APIs: it is destroyed first
    // and can't call one that is already gone.
    FakeModemWeb fake(
        &server,
        [&xmlApi, &hilinkApi, &makerApi, &formApi](QJsonObject const& modem) {
            // Every API gets the whole object and picks out its own keys. One object holding
            // "signal", "hilink" and "form" thus changes three of them in a single step.
            xmlApi.Apply(modem);
            hilinkApi.Apply(modem);
            makerApi.Apply(modem);
            formApi.Apply(modem);
        },
        scenario);
    // Returns when the event loop is told to end, for example by a quit step.
    return application.exec();
}
