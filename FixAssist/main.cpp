// FixAssist, the troubleshooting assistant: the application object does the
// work; the entry point starts it and runs its event loop.
#include "Agent/TerminationSignals.h"
#include "Basis/System/HelpRequest.h"
#include "FixAssist/TroubleshooterApplication.h"

namespace {

char const Usage[] =
    "usage: FixAssist [QT-OPTION...]\n"
    "The troubleshooting assistant of Velanta Internet: it takes the state of the modem and its connection\n"
    "from the service over its pipe and offers the checks and repairs of its content for it, run as the\n"
    "user or, where they need root, through pkexec. The agent opens it with Ctrl+Shift+8. It needs a\n"
    "display.\n"
    "  --help, -h\n"
    "      prints this and exits\n"
    "Every other argument goes to Qt as it is (-platform NAME, -display DISPLAY, ...).\n";

} // namespace

int main(int argc, char** argv)
{
    // Before the application object: without a display it would end the program.
    if (Zorv::System::AnswerHelpRequest(argc, argv, Usage))
        return 0;
    if (Zorv::TroubleshooterApplication::checkApplicationPresence())
        return 0;
    // Before Qt starts threads of its own; without it the signals keep their default.
    bool const signalsNoted = Zorv::TerminationSignals::Install();
    Zorv::TroubleshooterApplication application(argc, argv);
    if (!application.initialize())
        return 1;
    if (signalsNoted)
        new Zorv::TerminationSignals(&application, "FixAssist");
    application.start();
    return application.exec();
}
