#pragma once

#include <QObject>

class QCoreApplication;
class QSocketNotifier;

namespace Zorv {

// SIGTERM (the end of the user's session) and SIGINT end the agent through
// its event loop, so that its clean-up runs. The handler only notes the signal
// in a pipe; the GUI thread reads it and quits.
class TerminationSignals : public QObject
{
public:
    // First thing in main. Nothing is blocked: the programs the agent starts
    // inherit no signal mask and get the default handling at exec.
    static bool Install();

    // program names the program in the log line of a signal.
    explicit TerminationSignals(QCoreApplication* application, char const* program = "Agent");

private:
    void ReadSignal();

    QCoreApplication* application_;
    char const* program_;
    QSocketNotifier* notifier_;
};

} // namespace Zorv
