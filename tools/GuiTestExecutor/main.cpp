// A GUI test executor for the agent: listens on the executor pipe, takes an
// agent's handshake, sends it calls read from a script and from standard input,
// and prints the replies and the clicks the agent reports.
#include "tools/GuiTestExecutor/ExecutorHost.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <grp.h>
#include <unistd.h>

namespace {

bool BecomeUser(uid_t uid)
{
    return ::setgroups(0, nullptr) == 0 && ::setgid(uid) == 0 && ::setuid(uid) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Drives an agent started with EmulationEnabled: listens on the test executor pipe, prints\n"
        "'handshake TAG session=N sid=S console=B' when an agent connects, and runs commands from the\n"
        "script and then from standard input:\n"
        "  request NAME ARG...   a request; its answer prints as 'reply NAME HEX' (the result's bytes)\n"
        "  send NAME ARG...      a one-way call\n"
        "  close                 ends the agent's connection\n"
        "ARG: i:N (32-bit integer), s:TEXT (%20 for a blank). The agent's calls: SetTestExecutionMode i:MODE,\n"
        "Click s:ID, SelectItem s:ID i:INDEX, GetControlRect, IsControlVisible, IsControlDisabled,\n"
        "IsControlChecked and GetText with s:ID. A click the agent reports prints as 'clicked ID SECONDS'.\n"
        "Ends when standard input ends.");
    parser.addHelpOption();
    QCommandLineOption pipe("pipe", "The pipe name.", "name", "Velanta_VelantaInternet_TestExecutor_Agent_Pipe");
    QCommandLineOption uid("uid", "Listen as this user (the program must start as root).", "uid");
    QCommandLineOption script("script", "Commands run after each handshake.", "file");
    parser.addOptions({pipe, uid, script});
    parser.process(application);

    QTextStream out(stdout);
    if (parser.isSet(uid) && !BecomeUser(parser.value(uid).toUInt()))
    {
        out << "FAILED: cannot become uid " << parser.value(uid) << '\n';
        return 2;
    }
    QStringList startScript;
    if (parser.isSet(script))
    {
        QFile file(parser.value(script));
        if (!file.open(QIODevice::ReadOnly))
        {
            out << "FAILED: cannot read " << file.fileName() << '\n';
            return 2;
        }
        startScript = QString::fromUtf8(file.readAll()).split('\n');
    }
    Zorv::Testing::ExecutorHost host(startScript, out);
    host.Listen(parser.value(pipe));
    QTextStream in(stdin);
    QString line;
    while (in.readLineInto(&line))
        host.RunCommand(line);
    return 0;
}
