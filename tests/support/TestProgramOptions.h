#pragma once

// The command line of a test program: GoogleTest's options and, where the
// entry point makes an application object, Qt's; "-h" asks for GoogleTest's
// help as "--help" does, and either runs nothing and makes nothing.
#include "Basis/System/HelpRequest.h"

#include <gmock/gmock.h>

#include <cstring>

namespace Zorv {
namespace Testing {

// GoogleTest's (and GoogleMock's) options out of the command line; true when
// it asked for help, which GoogleTest has printed then.
inline bool ReadTestOptionsAskingHelp(int& argc, char** argv)
{
    static char help[] = "--help";
    bool asked = false;
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i)
    {
        if (System::IsHelpSwitch(argv[i]))
        {
            argv[i] = help;
            asked = true;
        }
    }
    testing::InitGoogleMock(&argc, argv);
    return asked;
}

// What neither GoogleTest nor the application object took: an unknown
// GoogleTest option stays there too (GoogleTest answered it with its help).
// A test program takes no operand either, so a word left there ("--" with
// what follows it, a filter without its dashes) runs no suite.
inline bool RefuseUnknownTestOption(int argc, char** argv)
{
    return System::RefuseUnknownOptionOrOperand(argc, argv, {});
}

} // namespace Testing
} // namespace Zorv
