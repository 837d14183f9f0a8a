// The device emulator: the outside program that drives the service's emulated
// modem and Wi-Fi device over the device-emulator pipe. Run it by hand or from tests.
#include "Agent/TerminationSignals.h"
#include "Basis/System/RuntimePaths.h"
#include "ModemLink/Network/Private/Facilities/DeviceEmulatorCalls.h"
#include "tools/DeviceEmulator/Emulator.h"
#include "tools/ToolSupport/StepLines.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

using Zorv::Network::Private::Facilities::DeviceEmulatorCalls;
using Zorv::Tools::Emulator;
using Zorv::Tools::ScenarioStep;

namespace {

// Has to be kept in step with the keys ScenarioStep::Parse accepts and with the "#" notices the
// emulator prints.
char const Usage[] = R"(usage: DeviceEmulator [--scenario FILE] [--pipe NAME] [--print-default-scenario] [--help]

Listens on the device-emulator pipe of the current VELANTA_ROOT (default name
Velanta_VelantaInternet_DeviceEmulator_Pipe) for the service's emulated devices.
It answers "InitializeConnection", sends every property value of its scenario in
the scenario's order on each "RefreshConfiguration", and prints every call it
receives as one line: the call's name and its value as JSON text, for example
    SetWifiState "Ready"
    RefreshConfiguration true
The PIN of "SetPin" is printed as "***". Its own notices start with "#":
"# listening PATH", "# connected uid U pid P", "# disconnected", "# quit", and
"# refused uid U pid P" for a connection of neither root nor its own user,
which is closed at once (the current one stays).

Scenario file (--scenario; without it the built-in one, see
--print-default-scenario) and standard input take the same lines, one JSON
object each; blank lines and lines starting with "#" are skipped:
    {"set": "SignalQuality", "value": 20}        a property's value (name without
                                                 "_ValueChanged"): kept for every
                                                 refresh and sent at once
    {"send": "SmsReceived", "args": ["+79001234567", "Hello"]}
    {"send": "RawSmsPduReceived", "args": ["0791..."]}
    {"send": "UssdReceived"}    {"send": "DoHardReset"}
    {"frame": "0a0b0c"}                          a frame with exactly these bytes
    {"ussd": "*100#", "answer": "Balance 12,5 rub"}
                                                 from then on the modem's answer to
                                                 that request (others get the
                                                 "IncomingUssdAnswer" value)
    {"quit": true}                               ends the emulator
A step may wait: "after": MILLISECONDS (in the scenario counted from the first
handshake, on standard input from the line) or "when": ["SetMainState", "Ready"]
(the first time the service pushes that call, with that text if one is given).
In the scenario, "set" lines without a wait give the starting values and other
lines without a wait run right after the first handshake.
Values: texts as JSON strings, lists of texts as arrays, flags as true/false,
numbers, enumerations and technology bits as integers.

A bad scenario line is reported with its number and ends the emulator with exit
code 2; a bad input line is reported and skipped. Nothing the service sends ends
the emulator: it serves the next connection after a disconnection.
)";

// Reads a Qt resource, as the ":/" path shows, so it does not depend on the working directory. The
// same bytes are printed by --print-default-scenario and run by default, so the printed text can
// be saved, edited and passed back with --scenario.
QByteArray ReadDefaultScenario()
{
    QFile file(":/DeviceEmulator/DefaultScenario.jsonl");
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

// Returns 0 after --help, --print-default-scenario or an ordinary end, 1 when the pipe cannot be
// opened, and 2 for a bad argument or scenario.
int main(int argc, char** argv)
{
    // Before Qt starts threads of its own; without it the signals keep their default.
    bool const signalsNoted = Zorv::TerminationSignals::Install();
    QCoreApplication application(argc, argv);
    QStringList const arguments = application.arguments().mid(1);
    QString scenarioPath;
    QString pipeName = DeviceEmulatorCalls::PipeName;
    // Arguments take effect from left to right: --help ends the program at once, but an unknown
    // argument before it is reported first.
    for (int i = 0; i < arguments.size(); ++i)
    {
        QString const& argument = arguments[i];
        if (argument == "--help" || argument == "-h")
        {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (argument == "--print-default-scenario")
        {
            std::fputs(ReadDefaultScenario().constData(), stdout);
            return 0;
        }
        // An option given last, without its value, fails this test and is reported as unexpected.
        // The value is consumed together with its option, so it is never read as an option itself,
        // and a repeated option overrides the earlier one.
        if ((argument == "--scenario" || argument == "--pipe") && i + 1 < arguments.size())
        {
            (argument == "--scenario" ? scenarioPath : pipeName) = arguments[++i];
            continue;
        }
        std::fprintf(stderr, "DeviceEmulator: unexpected argument %s (--help tells the options)\n",
                     qPrintable(argument));
        return 2;
    }

    // A scenario file replaces the built-in one entirely; the two are not merged.
    QByteArray scenario = ReadDefaultScenario();
    if (!scenarioPath.isEmpty())
    {
        QFile file(scenarioPath);
        if (!file.open(QIODevice::ReadOnly))
        {
            std::fprintf(stderr, "DeviceEmulator: cannot read %s\n", qPrintable(scenarioPath));
            return 2;
        }
        scenario = file.readAll();
    }
    // Everything is parsed before the emulator exists, so a bad scenario ends the program without
    // the pipe ever having been opened.
    QList<ScenarioStep> steps;
    if (!Zorv::Tools::ParseScenarioSteps(scenario, "DeviceEmulator", steps))
        return 2;

    // Declared after the application and therefore destroyed before it, while Qt's event system
    // that its timers rely on still exists.
    Emulator emulator(steps);
    if (!emulator.Listen(pipeName))
    {
        std::fprintf(stderr, "DeviceEmulator: cannot listen on %s\n",
                     qPrintable(Zorv::System::RuntimePaths::GetPipePath(pipeName)));
        return 1;
    }
    // SIGTERM and SIGINT end the event loop, so that the emulator removes its pipe file.
    if (signalsNoted)
        new Zorv::TerminationSignals(&application, "DeviceEmulator");
    // Input is read only once the pipe is open, so a step that fails to start the emulator is
    // never mixed with steps from the input.
    emulator.ReadStandardInput();
    // When the loop ends, by a quit step or a signal, the emulator's destructor runs on leaving
    // main and takes the pipe file away.
    return application.exec();
}
