// The agent program: the application object does the work; the entry point
// starts it and runs its event loop.
#include "Agent/TerminationSignals.h"
#include "Agent/ThreadsEndBeforeExit.h"
#include "AgentCore/AgentApplication.h"
#include "Basis/System/HelpRequest.h"
#include "Widgetry/GuiUnits/Executable.h"

#include <QIcon>

namespace {

char const Usage[] =
    "usage: \"Velanta Internet\" [/minimized] [QT-OPTION...]\n"
    "The agent of Velanta Internet: the tray icon and windows that show the modem, its network and the\n"
    "connection, and take the user's PIN, connect and disconnect, messages, USSD, the balance and the\n"
    "updates to the service over its pipe. It needs a display.\n"
    "  /minimized\n"
    "      starts with the tray icon alone, without the main window (and does not start when the settings\n"
    "      hide the tray icon)\n"
    "  --help, -h\n"
    "      prints this and exits\n"
    "Every other argument goes to Qt as it is (-platform NAME, -display DISPLAY, ...).\n";

} // namespace

int main(int argc, char** argv)
{
    // Before the application object: without a display it would end the program.
    if (Zorv::System::AnswerHelpRequest(argc, argv, Usage))
        return 0;
    Zorv::ThreadsEndBeforeExit::Install();
    if (Zorv::AgentApplication::checkApplicationPresence())
        return 0;
    // Before Qt starts threads of its own; without it the signals keep their default.
    bool const signalsNoted = Zorv::TerminationSignals::Install();
    Zorv::AgentApplication application(argc, argv, false);
    // Its windows and desktop notices carry the product's icon; the desktop
    // entry of that name holds it in the icon theme once installed.
    application.setWindowIcon(QIcon(QStringLiteral(":/Resources/ApplicationIcon.VLT.ico")));
    application.setDesktopFileName(QStringLiteral("velanta-internet"));
    if (!application.initialize(true, false))
        return 1;
    if (signalsNoted)
        new Zorv::TerminationSignals(&application);
    Zorv::GuiUnits::Executable::ExecuteChildren("App.Events.Initialized");
    application.start(false);
    return application.exec();
}
