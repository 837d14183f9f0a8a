// Runs one command of a FixAssist action as root with the action's context:
//   FixAssistRootRunner [--directory FOLDER] -- PROGRAM [ARGUMENT...]
// The context comes on standard input as NAME=VALUE records, each ended by a
// NUL byte, so that no identity shows in a command line while pkexec asks for
// the password. Started by FixAssist through pkexec; exits with the command's
// code once it has replaced itself with the command.
#include "Basis/System/HelpRequest.h"
#include "FixAssist/RootRunner/RunnerContext.h"
#include "FixAssist/RootRunner/RunnerProgram.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

using namespace RootRunner;

namespace {

int const RefusedExitCode = 126;
int const UsageExitCode = 2;

char const Usage[] =
    "usage: FixAssistRootRunner [--directory FOLDER] -- PROGRAM [ARGUMENT...]\n"
    "Reads the action's context from standard input (NAME=VALUE records, each ended by a NUL byte;\n"
    "names only QJZ_IMEI, QJZ_ICCID, QJZ_IMSI, QJZ_IP_ADDRESS, QJZ_MAC_ADDRESS, QJZ_BASESTATION_ID),\n"
    "sets them alone in the environment beside a fixed PATH, changes to FOLDER and runs PROGRAM (a bare name\n"
    "found through that fixed PATH, any other path taken from FOLDER; an executable with an interpreter line\n"
    "or a binary) with its arguments, without a shell.\n";

} // namespace

int main(int argc, char** argv)
{
    if (Zorv::System::AnswerHelpRequest(argc, argv, Usage))
        return 0;
    if (Zorv::System::RefuseUnknownOption(argc, argv, {{"--directory", true}}))
        return UsageExitCode;
    char const* directory = nullptr;
    int next = 1;
    if (next + 1 < argc && std::strcmp(argv[next], "--directory") == 0)
    {
        directory = argv[next + 1];
        next += 2;
    }
    if (next >= argc || std::strcmp(argv[next], "--") != 0 || next + 1 >= argc)
    {
        std::fputs(Usage, stderr);
        return UsageExitCode;
    }
    ++next;
    std::string context;
    if (!ReadContext(STDIN_FILENO, context))
    {
        std::fprintf(stderr, "FixAssistRootRunner: no complete context of at most %zu bytes within %d ms\n",
                     MaxContextBytes, ContextWaitMilliseconds);
        return RefusedExitCode;
    }
    std::string error;
    if (!ClearEnvironment() || !SetContext(context, &::setenv, error))
    {
        std::fprintf(stderr, "FixAssistRootRunner: %s\n", error.empty() ? "cannot clear the environment" : error.c_str());
        return RefusedExitCode;
    }
    // The command gets an input of its own, not the context's pipe.
    int const empty = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (empty < 0 || ::dup2(empty, STDIN_FILENO) < 0)
    {
        std::fprintf(stderr, "FixAssistRootRunner: cannot open /dev/null: %s\n", std::strerror(errno));
        return RefusedExitCode;
    }
    ::close(empty);
    if (directory != nullptr && ::chdir(directory) != 0)
    {
        std::fprintf(stderr, "FixAssistRootRunner: cannot change to %s: %s\n", directory, std::strerror(errno));
        return RefusedExitCode;
    }
    std::string const program = ResolveProgram(argv[next], error);
    if (program.empty() || !IsRunnableProgram(program, error))
    {
        std::fprintf(stderr, "FixAssistRootRunner: refused to run %s: %s\n", argv[next], error.c_str());
        return RefusedExitCode;
    }
    ::execv(program.c_str(), argv + next);
    std::fprintf(stderr, "FixAssistRootRunner: cannot run %s: %s\n", program.c_str(), std::strerror(errno));
    return 127;
}
