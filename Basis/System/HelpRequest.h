#pragma once

// Header only: programs that link neither Basis nor Qt answer with it too.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace Zorv {
namespace System {

inline bool IsHelpSwitch(char const* argument)
{
    return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0;
}

// "--help" or "-h" as a program's first argument asks for its usage, which goes
// to standard output; the program then exits with 0, having made nothing (no
// folder, socket, log or display connection), so it is asked first of all.
// Only the first argument: what a program hands on (a runner's command line,
// the application's own switches) keeps its meaning.
inline bool AnswerHelpRequest(int argc, char** argv, char const* usage)
{
    if (argc < 2 || !IsHelpSwitch(argv[1]))
        return false;
    std::fputs(usage, stdout);
    return true;
}

// The same for a program whose switches count wherever they stand: a help
// request among them, before or after, answers alone, so that no switch beside
// it does its job.
inline bool AnswerHelpRequestAnywhere(int argc, char** argv, char const* usage)
{
    for (int i = 1; i < argc; ++i)
    {
        if (IsHelpSwitch(argv[i]))
        {
            std::fputs(usage, stdout);
            return true;
        }
    }
    return false;
}

// An option a program knows; a name ending in '*' knows every option it begins
// (a library's own, such as "--gtest_*").
struct KnownOption
{
    char const* name;
    bool takesValue = false;
};

inline bool IsKnownOption(char const* argument, KnownOption const& option)
{
    std::size_t const length = std::strlen(option.name);
    if (length > 0 && option.name[length - 1] == '*')
        return std::strncmp(argument, option.name, length - 1) == 0;
    return std::strcmp(argument, option.name) == 0;
}

// One line on standard error: the program's name, the option and what is wrong with it.
inline void NameRefusedOption(char const* program, char const* argument, char const* fault)
{
    char const* const slash = std::strrchr(program, '/');
    std::fprintf(stderr, "%s: %s %s (--help tells the options)\n", slash == nullptr ? program : slash + 1, fault,
                 argument);
}

// The options of a command line are its arguments up to a lone "--" that begin
// with a dash ("-" alone is an operand, standard input by custom), the value of
// a known option that takes one skipped; where operands end the options (a
// runner's command follows), they stop at the first one too. The first option
// none of known names, or a known one whose value is missing, is named on
// standard error in one line, so that a typing slip makes no file, folder or
// socket of that name and does nothing else.
inline bool RefuseUnknownOption(int argc, char** argv, std::initializer_list<KnownOption> known,
                                bool operandsEndOptions = false)
{
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i)
    {
        char const* const argument = argv[i];
        if (argument[0] != '-' || argument[1] == '\0')
        {
            if (operandsEndOptions)
                return false;
            continue;
        }
        KnownOption const* match = nullptr;
        for (KnownOption const& option : known)
            match = match == nullptr && IsKnownOption(argument, option) ? &option : match;
        if (match == nullptr)
        {
            NameRefusedOption(argv[0], argument, "unknown option");
            return true;
        }
        if (match->takesValue && ++i == argc)
        {
            NameRefusedOption(argv[0], argument, "no value after");
            return true;
        }
    }
    return false;
}

// The options a GUI application object of Qt takes out of the command line
// (QGuiApplication's and QApplication's, from Qt's documentation of them, with
// one dash or two), for a program that makes that object only after its own
// checks: they are taken out of argv before a lone "--", each with its value,
// and appended to qt, which starts with the program's name and ends with a
// null, as the application object is to get them.
inline void TakeQtGuiOptions(int& argc, char** argv, std::vector<char*>& qt)
{
    static KnownOption const options[] = {
        {"-platform", true}, {"-platformpluginpath", true}, {"-platformtheme", true}, {"-plugin", true},
        {"-qwindowgeometry", true}, {"-qwindowicon", true}, {"-qwindowtitle", true}, {"-reverse"},
        {"-session", true}, {"-display", true}, {"-geometry", true}, {"-style", true}, {"-style=*"},
        {"-stylesheet", true}, {"-stylesheet=*"}, {"-widgetcount"}, {"-qmljsdebugger=*"}};
    qt.assign(argv, argv + 1);
    int kept = 1;
    bool ended = false;
    for (int i = 1; i < argc; ++i)
    {
        ended = ended || std::strcmp(argv[i], "--") == 0;
        char const* const name = std::strncmp(argv[i], "--", 2) == 0 ? argv[i] + 1 : argv[i];
        KnownOption const* match = nullptr;
        for (KnownOption const& option : options)
            match = match == nullptr && !ended && IsKnownOption(name, option) ? &option : match;
        if (match == nullptr)
            argv[kept++] = argv[i];
        else
        {
            qt.push_back(argv[i]);
            if (match->takesValue && i + 1 < argc)
                qt.push_back(argv[++i]);
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    qt.push_back(nullptr);
}

// The same for a program that takes no operand: a word left that is neither a
// known option nor its value ("--" and what follows it included) is named too.
inline bool RefuseUnknownOptionOrOperand(int argc, char** argv, std::initializer_list<KnownOption> known)
{
    if (RefuseUnknownOption(argc, argv, known))
        return true;
    for (int i = 1; i < argc; ++i)
    {
        char const* const argument = argv[i];
        if (argument[0] != '-' || argument[1] == '\0' || std::strcmp(argument, "--") == 0)
        {
            NameRefusedOption(argv[0], argument, "takes no operand:");
            return true;
        }
        for (KnownOption const& option : known)
            i += IsKnownOption(argument, option) && option.takesValue ? 1 : 0;
    }
    return false;
}

// For a program that makes a GUI application object, before it is made (its
// start may make Qt's runtime folder): the options of the command line that are
// neither Qt's nor known, and with withoutOperands any word left, as
// RefuseUnknownOption and RefuseUnknownOptionOrOperand name them.
inline bool RefuseBesideQtGuiOptions(int argc, char** argv, std::initializer_list<KnownOption> known,
                                     bool withoutOperands)
{
    std::vector<char*> rest(argv, argv + argc);
    rest.push_back(nullptr);
    std::vector<char*> qt;
    TakeQtGuiOptions(argc, rest.data(), qt);
    return withoutOperands ? RefuseUnknownOptionOrOperand(argc, rest.data(), known)
                           : RefuseUnknownOption(argc, rest.data(), known);
}

} // namespace System
} // namespace Zorv
