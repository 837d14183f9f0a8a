// A GUI test executor for the agent: listens on the executor pipe, takes an
// agent's handshake, sends it calls read from a script and from standard input,
// and prints the replies and the clicks the agent reports.
#include "tools/GuiTestExecutor/ExecutorHost.h"

#include "tools/ToolSupport/StartOptions.h"
#include "tools/ToolSupport/ToolCommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

using Zorv::Testing::StartOptions;

int main(int argc, char** argv)
{
    // Created first on the main thread, since ExecutorHost::Wait compares the current thread with
    // the application's to tell standard input from the script.
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Drives an agent started with EmulationEnabled: listens on the test executor pipe, prints\n"
        "'handshake TAG session=N sid=S console=B' when an agent connects, and runs commands from the\n"
        "script and then from standard input:\n"
        "  request NAME ARG...   a request; its answer prints as 'reply NAME HEX' (the result's bytes)\n"
        "  send NAME ARG...      a one-way call\n"
        "  wait SECONDS MATCH NAME ARG...\n"
        "                        repeats the request NAME until its reply matches, then prints\n"
        "                        'waited NAME HEX'; with no match within SECONDS it prints a FAILED line,\n"
        "                        reads no further and exits with 1. MATCH: x:HEX (the reply holds these\n"
        "                        bytes; x: any reply) or t:TEXT (the reply holds this text). Until an agent\n"
        "                        connects the request is retried; standard input only, not the script\n"
        "  close                 ends the agent's connection\n"
        "ARG: i:N (32-bit integer), s:TEXT (%20 for a blank). The agent's calls: SetTestExecutionMode i:MODE,\n"
        "Click s:ID, SelectItem s:ID i:INDEX, GetControlRect, IsControlVisible, IsControlDisabled,\n"
        "IsControlChecked and GetText with s:ID. A click the agent reports prints as 'clicked ID SECONDS'.\n"
        "Ends when standard input ends.");
    parser.addHelpOption();
    QCommandLineOption pipe("pipe", "The pipe name.", "name", "Velanta_VelantaInternet_TestExecutor_Agent_Pipe");
    parser.addOption(pipe);
    StartOptions const start;
    start.AddTo(parser);
    Zorv::Testing::ProcessToolCommandLine(parser, 0);

    // The options and the host print through this one stream; it is declared before the host and
    // so outlives it.
    QTextStream out(stdout);
    // Filled by Apply. The host keeps its own copy and runs the lines after each handshake, so an
    // agent that connects again gets the whole script again.
    QStringList startScript;
    if (!start.Apply(parser, out, &startScript))
        return 2;
    Zorv::Testing::ExecutorHost host(startScript, out);
    // Listening starts before standard input is read, so an agent can connect while commands are
    // typed. A request sent before that fails for want of an agent, whereas a wait keeps trying.
    host.Listen(parser.value(pipe));
    host.RunStandardInput();
    // Standard input has been read to its end, or a wait has run out of time and stopped the
    // reading. Only the latter gives 1; other FAILED lines leave the exit code at 0.
    return host.WaitRanOut() ? 1 : 0;
}
