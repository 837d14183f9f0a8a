#include "tools/ToolSupport/ToolCommandLine.h"

#include "Basis/System/HelpRequest.h"

#include <QStringList>
#include <cstdio>
#include <cstdlib>

namespace Zorv {
namespace Testing {

namespace {

// The argument that names the option, as it was typed.
QString TypedOption(QStringList const& arguments, QString const& name)
{
    for (QString const& argument : arguments.mid(1))
    {
        if (argument == "--")
            break;
        QString typed = argument;
        while (typed.startsWith('-'))
            typed.remove(0, 1);
        if (typed.section('=', 0, 0) == name)
            return argument;
    }
    return "-" + name;
}

[[noreturn]] void Refuse(QStringList const& arguments, QString const& word, char const* fault)
{
    System::NameRefusedOption(arguments.value(0).toLocal8Bit().constData(), word.toLocal8Bit().constData(), fault);
    std::exit(2);
}

} // namespace

void ProcessToolCommandLine(QCommandLineParser& parser, int operands)
{
    QStringList const arguments = QCoreApplication::arguments();
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    if (!parser.parse(arguments))
    {
        if (!parser.unknownOptionNames().isEmpty())
            Refuse(arguments, TypedOption(arguments, parser.unknownOptionNames().first()), "unknown option");
        std::fprintf(stderr, "%s: %s (--help tells the options)\n", qPrintable(QCoreApplication::applicationName()),
                     qPrintable(parser.errorText()));
        std::exit(2);
    }
    if (parser.isSet("help"))
    {
        std::fputs(parser.helpText().toLocal8Bit().constData(), stdout);
        std::exit(0);
    }
    QStringList const positional = parser.positionalArguments();
    if (positional.size() > operands)
        Refuse(arguments, positional[operands], operands == 0 ? "takes no operand:" : "takes no further operand:");
}

} // namespace Testing
} // namespace Zorv
