// The service's side of the agent pipe: answers an agent's handshake, prints
// every call the agent sends, and pushes the calls read from standard input.
#include "tools/FakeService/FakeServiceHost.h"

#include "tools/ToolSupport/StartOptions.h"
#include "tools/ToolSupport/ToolCommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

using Zorv::Testing::FakeServiceHost;
using Zorv::Testing::StartOptions;

// The exit code is 2 when the start options cannot be applied, and 0 once the commands from
// standard input have run out.
int main(int argc, char** argv)
{
    // Qt's command-line parser needs the application object to exist before it processes the
    // arguments.
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Plays the background service for an agent: listens on the agent pipe, answers InitializeConnection,\n"
        "prints 'received NAME(ARGS)' for every call the agent sends, and runs commands from standard input:\n"
        "  push NAME ARG...   a one-way call to the agent\n"
        "  close              ends the agent's connection\n"
        "ARG: b:true|false, i:N, u:N, s:TEXT (%20 for a blank), t:SECONDS, L:a,b,c, M:{\"9\":\"Nine\"},\n"
        "C:{\"QJZ_IMEI\":\"1\"} (a troubleshooter's context; --pipe Velanta_VelantaInternet_Service_Troubleshooter_Pipe),\n"
        "device:{...}, stats:{...}, message:{...}|null, messages:[...], profiles:[...] (records from their\n"
        "property maps as JSON, without blanks). Ends when standard input ends.");
    parser.addHelpOption();
    QCommandLineOption pipe("pipe", "The pipe name.", "name", "Velanta_VelantaInternet_Service_Agent_Pipe");
    QCommandLineOption refuse("refuse", "Close the connection when the handshake comes.");
    QCommandLineOption silent("silent", "Answer nothing, push nothing on the handshake.");
    parser.addOptions({pipe, refuse, silent});
    // The start options must join the parser before the command line is processed, because an
    // option unknown by then counts as an error.
    StartOptions const start;
    start.AddTo(parser);
    Zorv::Testing::ProcessToolCommandLine(parser, 0);

    QTextStream out(stdout);
    // Apply fills this list, which the host needs at its construction, so the options are applied
    // first.
    QStringList startScript;
    if (!start.Apply(parser, out, &startScript))
        return 2;
    // Refuse is tested first: --refuse and --silent together give Refuse, and neither of them
    // gives Answer.
    FakeServiceHost::HANDSHAKE const handshake = parser.isSet(refuse)   ? FakeServiceHost::Refuse
                                                 : parser.isSet(silent) ? FakeServiceHost::Silent
                                                                        : FakeServiceHost::Answer;
    // The host is made only after the options were accepted, so a start that returns 2 never
    // listens on the pipe.
    FakeServiceHost host(handshake, startScript, out);
    host.Listen(parser.value(pipe));
    host.RunStandardInput();
    return 0;
}
