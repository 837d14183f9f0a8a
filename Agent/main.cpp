// The agent program: the application object does the work; the entry point
// starts it and runs its event loop.
#include "Agent/TerminationSignals.h"
#include "Agent/ThreadsEndBeforeExit.h"
#include "AgentCore/AgentApplication.h"
#include "Widgetry/GuiUnits/Executable.h"

#include <QIcon>

int main(int argc, char** argv)
{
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
