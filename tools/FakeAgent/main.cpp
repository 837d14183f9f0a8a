// An agent or troubleshooter of the service pipes: connects, makes the
// handshake, runs a script (a file or standard input) and prints each call it
// receives. Exit code 0 when every line of the script was met.
#include "tools/FakeAgent/FakeAgentClient.h"

#include "Basis/System/ProductVersion.h"
#include "tools/ToolSupport/ToolCommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

using Zorv::Testing::FakeAgentClient;

// The exit code tells how far the run came: 2 when the script cannot be opened, 1 when connecting
// or a script line fails, 0 otherwise. The script is opened before the client exists, so an
// unreadable file ends the run without touching the pipe.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Plays an agent (or a troubleshooter) of the service: connects to its pipe, sends InitializeConnection,\n"
        "then runs the script lines and prints every call the service sends, with its arguments.\n"
        "Script lines: 'send NAME ARG...', 'request NAME ARG...' (waits for the answer), 'expect NAME'\n"
        "(waits for a call from the service; 'expect SetState(2)' for the call as printed, without blanks);\n"
        "ARG is b:true|false, i:N, u:N, s:TEXT (no blanks) or U:TEXT (a USSD request, as SendNetworkMessage takes it).\n"
        "Exit code 0 when the whole script ran, 1 when a line failed (the reason and the last calls seen are printed).");
    parser.addHelpOption();
    QCommandLineOption troubleshooter("troubleshooter", "Use the troubleshooter pipe instead of the agent pipe.");
    QCommandLineOption pipe("pipe", "The pipe name.", "name", "Velanta_VelantaInternet_Service_Agent_Pipe");
    QCommandLineOption tag("tag", "The build tag of the handshake.", "tag", Zorv::ProductVersion::BUILD_TAG);
    QCommandLineOption session("session", "The session id the handshake claims.", "id", "0");
    QCommandLineOption console("console", "Claim the console in the handshake.");
    QCommandLineOption limit("time-limit", "Milliseconds for each connection attempt and expectation.", "ms", "20000");
    QCommandLineOption stay("stay", "After the script, keep printing until the service closes the connection.");
    parser.addOptions({troubleshooter, pipe, tag, session, console, limit, stay});
    parser.addPositionalArgument("script", "The script file; standard input when absent or \"-\".");
    Zorv::Testing::ProcessToolCommandLine(parser, 1);

    FakeAgentClient::Options options;
    // The troubleshooter switch wins over a pipe name given with it.
    options.pipeName = parser.isSet(troubleshooter) ? "Velanta_VelantaInternet_Service_Troubleshooter_Pipe"
                                                    : parser.value(pipe);
    options.buildTag = parser.value(tag);
    // Text that is not a number converts to 0, both here and for the time limit below.
    options.sessionId = parser.value(session).toUInt();
    options.hasConsole = parser.isSet(console);
    options.timeLimitMilliseconds = parser.value(limit).toInt();

    QFile script;
    // Standard input is opened at once through its stdio handle, while a named file only gets its
    // name here. The isOpen test below then opens the named file and leaves standard input alone.
    if (parser.positionalArguments().isEmpty() || parser.positionalArguments().first() == "-")
        script.open(stdin, QIODevice::ReadOnly);
    else
        script.setFileName(parser.positionalArguments().first());
    if (!script.isOpen() && !script.open(QIODevice::ReadOnly))
    {
        QTextStream(stderr) << "FakeAgent: cannot read " << script.fileName() << '\n';
        return 2;
    }
    QTextStream out(stdout);
    // The client keeps a reference to the stream, so the stream is declared first and destroyed
    // last.
    FakeAgentClient client(options, out);
    if (!client.Connect())
        return 1;
    QTextStream lines(&script);
    while (!lines.atEnd())
    {
        // Each line is finished before the next is run, and the first one that fails ends the run
        // without the lines after it.
        if (!client.RunLine(lines.readLine()))
            return 1;
    }
    // Reached only when the whole script was met; calls that arrive while waiting do not change
    // the exit code.
    if (parser.isSet(stay))
        client.WaitForEnd();
    return 0;
}
