// FixAssist, the troubleshooting assistant: the application object does the
// work; the entry point starts it and runs its event loop.
#include "Agent/TerminationSignals.h"
#include "FixAssist/TroubleshooterApplication.h"

int main(int argc, char** argv)
{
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
