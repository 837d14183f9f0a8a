// systemd's stand-in for FakeSystemctl's jobs: FakeServiceManager --help
#include "Basis/System/HelpRequest.h"
#include "tools/FakeServiceManager/StartLimit.h"
#include "tools/FakeServiceManager/UnitJobs.h"
#include "tools/FakeServiceManager/UnitProcesses.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Zorv::Tools;

namespace {

// Printed whole by --help and -h. ReadOptions repeats the option list in its short usage message
// and again in the list it gives RefuseUnknownOption, so a new option has to be added in all of
// these places as well as in the parsing loop.
char const* const Help =
    "Usage: FakeServiceManager [--stop-time-out MILLISECONDS] [--reload-time MILLISECONDS]\n"
    "       [--other-stop-time MILLISECONDS] [--unit-file FILE] FOLDER UNIT -- COMMAND [ARGUMENT...]\n"
    "\n"
    "Plays systemd for one unit UNIT whose service is COMMAND, so that the jobs FakeSystemctl is asked\n"
    "for are carried out by a process outside the service's tree, as systemd carries them out. It runs\n"
    "the unit at once (as at boot), then takes the calls from the FIFO FOLDER/jobs, where FakeSystemctl\n"
    "run with $FAKE_SYSTEMCTL_MANAGER=FOLDER hands each call on:\n"
    "  start UNIT, enable --now UNIT    a start job: runs COMMAND as the main process unless it runs\n"
    "  stop UNIT, disable --now UNIT    a stop job: ends every process of the unit, the caller's own too\n"
    "  restart UNIT                     a restart job: the stop, then the start\n"
    "  reset-failed UNIT                the start limit counts afresh\n"
    "  any other call                   changes nothing that runs and is answered 0\n"
    "\"enable\" and \"disable\" of any unit are carried out once the reload time has passed (systemctl\n"
    "reloads the manager's configuration before it returns; default 0), and \"disable --now\" of another\n"
    "unit without --no-block once the other stop time has passed too (it waits for that unit's stop;\n"
    "default 0); jobs asked meanwhile go on.\n"
    "The unit has one job at a time, as under systemd's job mode \"replace\": a stop job replaces a start\n"
    "or restart job that waits or runs, and either of those a stop job (its callers get 1); a start\n"
    "merges into a restart. A stop that has begun goes on to its end, and a start waits for it. A caller\n"
    "gets the job's result when it is done (a start's once COMMAND is forked, as for Type=simple; 1 when\n"
    "it cannot be; a stop's 0, also when the unit ends failed), or 0 at once with --no-block. Starts, the\n"
    "boot's too, are counted against the start limit: StartLimitIntervalSec= and StartLimitBurst= of\n"
    "[Unit] in FILE (or StartLimitInterval= of [Service]), else systemd's defaults, 5 starts in 10 s; a\n"
    "start past it is refused with 1. An interval of infinity never ends: past the burst no start runs\n"
    "until reset-failed; only an interval or burst of 0 turns the limit off.\n"
    "The unit's processes are every process below the manager, which is their subreaper: a process\n"
    "whose parent ends comes back to it, so none leaves the unit by forking twice or by a session of\n"
    "its own, as none leaves its control group (KillMode=control-group). A stop goes through systemd's\n"
    "four stages (src/core/service.c), each waiting the stop time-out (TimeoutStopSec=, 90000 ms by\n"
    "default) from its own beginning:\n"
    "  1. SIGTERM and SIGCONT to every process the unit holds as the stop begins (none to those it\n"
    "     forks later); once the main process has ended, stage 3; at the time-out, stage 2\n"
    "  2. SIGKILL to every process left; once the main process has ended, stage 3; at the time-out too\n"
    "  3. the final SIGTERM (no ExecStopPost=): SIGTERM and SIGCONT to every process left, those forked\n"
    "     during the stop among them; at the time-out, stage 4\n"
    "  4. the final SIGKILL; at the time-out the unit ends failed (timeout) with the processes left\n"
    "     where they are, and a later start runs a new main process beside them\n"
    "The stop ends as soon as no process is left; it ends failed once a stage has timed out. A SIGKILL\n"
    "stage signals again every 100 ms what the unit still forks, as systemd's kill of a control group\n"
    "goes on while it finds new processes.\n"
    "The main process runs in a session of its own with standard input from /dev/null, its output on\n"
    "the manager's standard error and $FAKE_SYSTEMCTL_MANAGER=FOLDER.\n"
    "Where it differs from systemd (systemd.unit(5), systemd.service(5), systemd.kill(5), systemctl(1)):\n"
    "one unit of Type=simple with no ExecStop=, ExecStopPost= or Restart=; a main process that ends by\n"
    "itself is not started again and leaves the rest of the unit running (systemd stops the unit);\n"
    "enable and disable change no unit file or link; other units have no jobs, only the times above.\n"
    "One line on standard output for each event:\n"
    "  main PID started | main PID ended, exit N | main PID ended, signal N | stop ended PID...\n"
    "  stop time-out: SIGKILL to what is left | SIGKILL time-out: processes still around\n"
    "  final SIGTERM to what is left: PID... | final SIGTERM time-out: SIGKILL to what is left\n"
    "  unit failed (timeout) | unit failed (timeout), N processes left\n"
    "  start refused: start limit of ... hit | unit inactive   (no main process and no job)\n"
    "  job VERB ARGUMENT... -> CODE        (answered to its caller)\n"
    "  job VERB ARGUMENT... -> CODE, replaced | ..., shutting down | ..., caller ended\n"
    "SIGTERM or SIGINT stops the unit and ends the manager with exit code 0; 2 for a wrong command line,\n"
    "1 when the manager cannot run.\n";

// The help text names this number as well; change both together.
int const DefaultStopTimeLimitMilliseconds = 90000;
// FakeSystemctl's call, the path of its answer FIFO first, as one atomic write to a pipe.
std::size_t const MaxJobLine = PIPE_BUF;

// Flushes after each line, because standard output to a pipe or file is otherwise buffered in
// blocks and a test that waits for an event would see it late. The text goes through "%s", so a
// percent sign in a job's argument is printed as it stands.
void Say(std::string const& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Ends the process with the given code: 2 for a wrong command line, 1 for whatever keeps the
// manager from running. As it never returns, callers go on without checking for the failure again.
[[noreturn]] void Fail(int code, std::string const& why)
{
    std::fprintf(stderr, "FakeServiceManager: %s\n", why.c_str());
    std::exit(code);
}

// The command line as read. Members keep their defaults when an option is absent; an empty
// unitFile means that no unit file is read. The folder holds both the jobs FIFO and the callers'
// answer FIFOs.
struct Options
{
    int stopTimeLimit = DefaultStopTimeLimitMilliseconds;
    int reloadTime = 0;
    int otherStopTime = 0;
    std::string unitFile;
    std::string folder;
    std::string unit;
    std::vector<std::string> command;
};

// A count of milliseconds, -1 for any other text.
int ReadMilliseconds(char const* text)
{
    // strtol leaves end at the first character it cannot use, so "250" gives 250, while "250ms"
    // (end at the m), "" (end still at text) and "-5" all give -1.
    char* end = nullptr;
    long const value = std::strtol(text, &end, 10);
    return end == text || *end != '\0' || value < 0 || value > INT_MAX ? -1 : static_cast<int>(value);
}

// Splits the arguments at the first "--": options and the two words FOLDER and UNIT stand before
// it, COMMAND with its arguments after it. Does not return for --help or for a wrong command line.
Options ReadOptions(int argc, char** argv)
{
    Options options;
    std::vector<std::string> words;
    int i = 1;
    // i stays at the "--", or at argc when there is none; the check for unknown options and the
    // copying of the command both start from it.
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i)
    {
        std::string const word = argv[i];
        if (word == "--help" || word == "-h")
        {
            std::fputs(Help, stdout);
            std::exit(0);
        }
        // An option that stands last has no value to take. It then fails the i + 1 < argc test and
        // lands among the words.
        if (word == "--stop-time-out" && i + 1 < argc)
            options.stopTimeLimit = ReadMilliseconds(argv[++i]);
        else if (word == "--reload-time" && i + 1 < argc)
            options.reloadTime = ReadMilliseconds(argv[++i]);
        else if (word == "--other-stop-time" && i + 1 < argc)
            options.otherStopTime = ReadMilliseconds(argv[++i]);
        else if (word == "--unit-file" && i + 1 < argc)
            options.unitFile = argv[++i];
        else
            words.push_back(word);
    }
    // Passing i as the count keeps the check to what stands before "--", so options of COMMAND
    // itself are not looked at.
    if (Zorv::System::RefuseUnknownOption(i, argv, {{"--stop-time-out", true}, {"--reload-time", true}, {"--other-stop-time", true},
                                                    {"--unit-file", true}}))
        std::exit(2);
    // Steps over the "--". Without one, i is already argc, the command stays empty and the next
    // check refuses the line.
    for (++i; i < argc; ++i)
        options.command.push_back(argv[i]);
    // Also catches the -1 that ReadMilliseconds gives for an unreadable number. The stop time
    // limit must be above 0, while the other two times may be 0, which means no delay.
    if (words.size() != 2 || options.command.empty() || options.stopTimeLimit <= 0 || options.reloadTime < 0 ||
        options.otherStopTime < 0)
        Fail(2, "usage: FakeServiceManager [--stop-time-out MILLISECONDS] [--reload-time MILLISECONDS] "
                "[--other-stop-time MILLISECONDS] [--unit-file FILE] FOLDER UNIT -- COMMAND [ARGUMENT...]");
    options.folder = words[0];
    options.unit = words[1];
    return options;
}

// The answer goes only to a FIFO FakeSystemctl made in the folder; a caller
// that has ended holds it open no more.
bool Answer(std::string const& folder, std::string const& path, int code)
{
    // With the folder /tmp/f, "/tmp/f/answer.12" passes, whereas "/tmp/f/answer.x/../jobs" is
    // refused for the slash after the prefix. The comparison is by text, so the caller must spell
    // the folder just as this process was given it.
    std::string const prefix = folder + "/answer.";
    if (path.compare(0, prefix.size(), prefix) != 0 || path.find('/', prefix.size()) != std::string::npos)
        return false;
    // O_NONBLOCK makes opening a FIFO without a reader fail at once (ENXIO) instead of halting the
    // whole manager until one comes. O_NOFOLLOW refuses a symbolic link in the FIFO's place. After
    // any failure the path is removed, as nobody is left to read it.
    int const answer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (answer < 0)
    {
        ::unlink(path.c_str());
        return false;
    }
    struct stat status{};
    std::string const text = std::to_string(code) + "\n";
    // The open succeeds for a regular file too, so the type is checked on the open descriptor
    // before anything is written. The result is true only when the whole line, such as "0\n", went
    // out.
    bool const answered = ::fstat(answer, &status) == 0 && S_ISFIFO(status.st_mode) &&
                          ::write(answer, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(answer);
    return answered;
}

// Splits one call at white space: "/tmp/f/answer.7 stop --no-block a.service" gives the answer
// path /tmp/f/answer.7 and the words stop, --no-block and a.service. An empty line is handed on
// with an empty path and no words.
void CarryLine(std::string const& line, UnitJobs& jobs)
{
    std::istringstream stream(line);
    std::string answer;
    stream >> answer;
    std::vector<std::string> words;
    for (std::string word; stream >> word;)
        words.push_back(word);
    jobs.Carry(answer, words);
}

// Makes the jobs FIFO anew. A file left by an earlier run is unlinked first, since mkfifo fails on
// an existing path; that the unlink finds nothing is no error.
int OpenJobs(std::string const& folder)
{
    std::string const path = folder + "/jobs";
    ::unlink(path.c_str());
    if (::mkfifo(path.c_str(), 0600) != 0)
        Fail(1, "cannot make " + path + ": " + std::strerror(errno));
    // Open for writing too, so that the FIFO never reads as ended between callers.
    int const fifo = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fifo < 0)
        Fail(1, "cannot open " + path + ": " + std::strerror(errno));
    return fifo;
}

// Turns the three signals into something poll can wait for. They must be blocked, or SIGTERM and
// SIGINT would end the process by their default action before the unit is stopped. The blocked
// mask is inherited through fork and exec.
int OpenSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    for (int const signal : {SIGCHLD, SIGTERM, SIGINT})
        sigaddset(&signals, signal);
    ::sigprocmask(SIG_BLOCK, &signals, nullptr);
    int const descriptor = ::signalfd(-1, &signals, SFD_CLOEXEC);
    if (descriptor < 0)
        Fail(1, std::string("cannot take signals: ") + std::strerror(errno));
    return descriptor;
}

} // namespace

int main(int argc, char** argv)
{
    Options const options = ReadOptions(argc, argv);
    StartLimit limit;
    std::string problem;
    if (!options.unitFile.empty() && !limit.Read(options.unitFile, &problem))
        Fail(1, problem);
    // The steps from here to Boot depend on their order: signals are blocked before the first
    // fork, so the end of a short-lived main process still wakes the loop; the subreaper role is
    // taken before there are descendants; and the FIFO and the environment variable exist before
    // COMMAND can look for them.
    int const signals = OpenSignals();
    if (!UnitProcesses::BecomeSubreaper())
        Fail(1, std::string("cannot become the subreaper of the unit: ") + std::strerror(errno));
    int const fifo = OpenJobs(options.folder);
    ::setenv("FAKE_SYSTEMCTL_MANAGER", options.folder.c_str(), 1);
    UnitProcesses processes(&Say);
    UnitJobs::Times const times{std::chrono::milliseconds(options.stopTimeLimit),
                                std::chrono::milliseconds(options.reloadTime),
                                std::chrono::milliseconds(options.otherStopTime)};
    // The answer callback holds options by reference; options is declared earlier in main and so
    // outlives jobs.
    UnitJobs jobs(options.unit, options.command, times, limit, processes,
                  [&options](std::string const& answer, int code) { return Answer(options.folder, answer, code); },
                  &Say);
    if (!jobs.Boot())
        Fail(1, "cannot fork the main process");
    std::string pending;
    // Each pass sleeps until a signal, a call or the next time-out of the jobs, takes what has
    // come and then lets the jobs move on. A shutdown only begins a stop, so the loop keeps
    // running until the jobs report that they are done.
    while (!jobs.IsShutDown())
    {
        pollfd watched[] = {{signals, POLLIN, 0}, {fifo, POLLIN, 0}};
        if (::poll(watched, 2, jobs.NextTimeOut()) < 0)
            continue;
        if (watched[0].revents & POLLIN)
        {
            // Reads one signal per pass; if more are pending, the next poll returns at once.
            // SIGCHLD needs no action here, since its purpose is to wake the loop for Progress.
            // SIGTERM and SIGINT begin the shutdown.
            signalfd_siginfo received{};
            if (::read(signals, &received, sizeof received) == sizeof received && received.ssi_signo != SIGCHLD)
                jobs.Shutdown();
        }
        if (watched[1].revents & POLLIN)
        {
            char buffer[MaxJobLine];
            ssize_t const count = ::read(fifo, buffer, sizeof buffer);
            if (count > 0)
                pending.append(buffer, static_cast<std::size_t>(count));
            // One read may bring several calls or end inside one. Of "A start u\nB st" the first
            // line is carried out and "B st" stays in pending until its newline arrives.
            std::string::size_type end = 0;
            while ((end = pending.find('\n')) != std::string::npos)
            {
                CarryLine(pending.substr(0, end), jobs);
                pending.erase(0, end + 1);
            }
            // What is left holds no newline; longer than the largest atomic write it cannot be the
            // beginning of a call, so it is dropped and pending stays bounded.
            if (pending.size() > MaxJobLine)
                pending.clear();
        }
        // Runs after a time-out as well, when neither descriptor had anything to read: that is how
        // the time limits of a stop take effect.
        jobs.Progress();
    }
    ::unlink((options.folder + "/jobs").c_str());
    return 0;
}
