// A modem on pseudo-terminals for tests and demonstrations: FakeModem --help
#include "tools/FakeModem/ControlClient.h"
#include "tools/FakeModem/ControlServer.h"
#include "tools/FakeModem/ModemEngine.h"
#include "tools/FakeModem/PtyPort.h"
#include "tools/FakeModem/ResponseTable.h"
#include "tools/ToolSupport/ToolCommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>
#include <sys/socket.h>
#include <unistd.h>

using namespace Zorv::Tools;

namespace {

char const* const Description =
    "Plays a USB modem driven by AT commands (3GPP TS 27.007/27.005 and the makers' commands of a family)\n"
    "on pseudo-terminals. Each port of the family is linked in FOLDER under the name the supported-modem\n"
    "table expects (e.g. FOLDER/HUAWEIMobile-Pcui); the \"at\" port takes AT commands ending in a\n"
    "carriage return, from a terminal program or as below. The modem is controlled through the Unix\n"
    "socket FOLDER/control (one line in, data lines then OK or ERROR out), or by the same lines in a\n"
    "script file; every command received is appended to FOLDER/journal.\n"
    "\n"
    "Example:\n"
    "  FakeModem --family huawei --folder /tmp/modem &\n"
    "  stty -F /tmp/modem/HUAWEIMobile-Pcui raw -echo && cat /tmp/modem/HUAWEIMobile-Pcui &  # its answers\n"
    "  printf 'ATI\\r' >/tmp/modem/HUAWEIMobile-Pcui             # a command\n"
    "  FakeModem --folder /tmp/modem --send 'set sim pin'        # to the running modem of that folder\n";

// The handler writes to the second descriptor and the event loop watches the first. They are
// global because a signal handler receives nothing but the signal number.
int signalPipe[2] = {-1, -1};

// Runs in signal context, where Qt calls are not allowed but write() is. It therefore only sends a
// byte, and the event loop does the quitting.
void OnSignal(int)
{
    char const byte = 1;
    ssize_t const written = ::write(signalPipe[1], &byte, 1);
    (void)written;
}

// Returns the exit code, so that main can report and leave in one statement.
int Fail(QString const& text)
{
    std::fprintf(stderr, "FakeModem: %s\n", qPrintable(text));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(Description) + "\n" + ControlServer::Help);
    parser.addHelpOption();
    QCommandLineOption const family("family", "The modem family: generic (default), or see --list-families.", "NAME",
                                    "generic");
    QCommandLineOption const folder("folder", "Where the port links, the control socket and the journal go.",
                                    "FOLDER");
    QCommandLineOption const script("script", "Control lines to run at start, in order.", "FILE");
    QCommandLineOption const tables("tables", "Read the families' tables from this folder instead of the built-in ones.",
                                    "FOLDER");
    QCommandLineOption const list("list-families", "Print the families and their ports, then end.");
    QCommandLineOption const send("send",
                                  "Send this control line to the fake modem already running in --folder, print its "
                                  "answer and end (0 when answered OK); repeat it to send several in turn.",
                                  "LINE");
    parser.addOptions({family, folder, script, tables, list, send});
    Zorv::Testing::ProcessToolCommandLine(parser, 0);

    // Listing comes before the --folder check because it needs no running modem and no folder.
    if (parser.isSet(list))
    {
        for (QString const& name : ResponseTable::ListFamilies(parser.value(tables)))
        {
            ResponseTable table;
            table.Load(parser.value(tables), name);
            QStringList ports;
            for (PortName const& port : table.GetPorts())
                ports << port.role + "=" + port.name;
            std::printf("%-22s %s\n", qPrintable(name), qPrintable(ports.join("  ")));
        }
        return 0;
    }
    if (!parser.isSet(folder))
        return Fail("--folder is required (see --help)");
    // In this mode the program is only a client of the socket that another instance listens on,
    // and the call's result becomes the exit code.
    if (parser.isSet(send))
        return SendControlLines(QDir(parser.value(folder)).absoluteFilePath("control"), parser.values(send));

    ResponseTable table;
    // The table is loaded before the folder is made, so an unknown family leaves nothing on disk.
    QString const error = table.Load(parser.value(tables), parser.value(family));
    if (!error.isEmpty())
        return Fail(error);
    // With an absolute root, the paths printed below are usable from any working directory.
    QString const root = QDir(parser.value(folder)).absolutePath();
    if (!QDir().mkpath(root))
        return Fail("cannot create " + root);

    // Locals are destroyed in reverse order on every return below: the control server, then the
    // ports, whose destructors unplug them and remove their links, and the engine last.
    ModemEngine engine(table, root + "/journal");
    std::vector<std::unique_ptr<PtyPort>> ports;
    // The vector owns the ports and the engine gets plain pointers. With the root /tmp/modem, the
    // name HUAWEIMobile-Pcui is linked as /tmp/modem/HUAWEIMobile-Pcui.
    for (PortName const& name : table.GetPorts())
    {
        ports.emplace_back(new PtyPort(name.role, root + "/" + name.name));
        engine.AddPort(ports.back().get());
    }
    ControlServer control(&engine);
    QStringList plugged;
    // Plugging goes through the same line a control client would send. The answer is read on the
    // next line, so this relies on the callback having run before Execute returns.
    control.Execute("plug", [&plugged](QStringList const& answer) { plugged = answer; });
    // The last line of the answer is the verdict; those before it are data, printed further down.
    if (plugged.last() != "OK")
        return Fail(plugged.last());
    // The socket opens after the ports are plugged, so a client that gets through finds them in
    // place.
    QString const listenError = control.Listen(root + "/control");
    if (!listenError.isEmpty())
        return Fail(listenError);
    // The script is started before "ready" is printed, and an error from it ends the program
    // without that word.
    if (parser.isSet(script))
    {
        QString const scriptError = control.RunScript(parser.value(script));
        if (!scriptError.isEmpty())
            return Fail(scriptError);
    }

    // Links and socket are removed on SIGINT and SIGTERM too.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return Fail("cannot create the signal pipe");
    // By default, writing to a socket whose peer has gone would end the process; ignored, the
    // signal turns into a failed write.
    std::signal(SIGPIPE, SIG_IGN);
    // The handlers are installed only now because OnSignal needs the descriptors of signalPipe.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // A signal that arrives before exec() is not lost: its byte waits in the socket until the
    // event loop looks.
    QSocketNotifier signalNotifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, &application, &QCoreApplication::quit);

    std::printf("FakeModem: family %s\n", qPrintable(parser.value(family)));
    // Leaves out the final "OK".
    for (QString const& line : plugged.mid(0, plugged.size() - 1))
        std::printf("%s\n", qPrintable(line));
    std::printf("control %s/control\njournal %s/journal\nready\n", qPrintable(root), qPrintable(root));
    // Output to a pipe or file is buffered, so without this a caller waiting for "ready" would not
    // see it while the event loop runs.
    std::fflush(stdout);
    int const code = application.exec();
    // The ports remove their own links when they are destroyed; the socket file is removed here by
    // its path.
    QFile::remove(root + "/control");
    return code;
}
