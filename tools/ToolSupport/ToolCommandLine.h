#pragma once

#include <QCommandLineParser>
#include <QCoreApplication>

namespace Zorv {
namespace Testing {

// Reads a tool's command line as QCommandLineParser::process does, in the way
// every tool answers: "--help" or "-h" prints the usage on standard output and
// ends with 0; a word with one dash is one option ("-platform", not "-p -l -a
// ..."); an unknown option, a missing value, or an operand past the OPERANDS
// the tool takes ("--" ends the options) is named on standard error in one line
// and ends the program with exit code 2, before it makes anything.
// The application object is made first.
void ProcessToolCommandLine(QCommandLineParser& parser, int operands);

} // namespace Testing
} // namespace Zorv
