// The command line of a fuzz target in the fuzz flavour, read before libFuzzer
// reads it: "-h" and "--help" print the usage, and an option that has not
// libFuzzer's form (-NAME=VALUE, whose names libFuzzer checks itself) is named,
// so that a typing slip starts no run that fuzzes for ever.
#include "Basis/System/HelpRequest.h"

#include <cstdlib>
#include <cstring>

namespace {

char const Usage[] = "Usage: <Target>Fuzz [-FLAG=VALUE...] [CORPUS-FOLDER | INPUT]...\n"
                     "Fuzzes the target with libFuzzer, from and into the corpus folders, or runs it once\n"
                     "on each input file given; <Target>Fuzz -help=1 lists libFuzzer's flags.\n";

bool IsUnknownOption(char const* argument)
{
    bool const isOption = argument[0] == '-' && argument[1] != '\0' && std::strcmp(argument, "--") != 0;
    return isOption && (argument[1] == '-' || std::strchr(argument, '=') == nullptr);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    if (Zorv::System::AnswerHelpRequestAnywhere(*argc, *argv, Usage))
        std::exit(0);
    for (int i = 1; i < *argc; ++i)
    {
        if (IsUnknownOption((*argv)[i]))
        {
            Zorv::System::NameRefusedOption((*argv)[0], (*argv)[i], "unknown option");
            std::exit(2);
        }
    }
    return 0;
}
