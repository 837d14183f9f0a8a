// Writes settings of the global scope the way the programs store them, for a
// run under a private VELANTA_ROOT: SettingsWriter [--domain DOMAIN] KEY=TYPE:VALUE...
#include "Basis/System/HelpRequest.h"
#include "Basis/System/SettingValue.h"
#include "Basis/System/Settings.h"

#include <QCoreApplication>
#include <cstdio>

using Zorv::System::Settings;
using Zorv::System::SettingValue;

namespace {

char const Usage[] = R"(usage: SettingsWriter [--domain DOMAIN] KEY=TYPE:VALUE...

Stores each value in the global scope of the domain (default
com.zorv.VelantaInternet) below the current VELANTA_ROOT, for example
    SettingsWriter EmulationEnabled=bool:true LogEnabled=bool:true
TYPE is bool (true or false), dword (32 bits), qword (64 bits) or string.
A bad argument is reported and nothing is written (exit code 2).
)";

// Stores one "KEY=TYPE:VALUE"; false when it is no such text.
bool Store(QString const& argument, bool write)
{
    int const equals = argument.indexOf('=');
    // Refuses both a text without '=' (index -1) and an empty key (index 0). Only the first '='
    // divides: "A=string:b=c" is the key A with the stored text "string:b=c".
    if (equals <= 0)
        return false;
    QString const key = argument.left(equals);
    QString const stored = argument.mid(equals + 1);
    bool flag = false;
    int32_t dword = 0;
    int64_t qword = 0;
    QString text;
    // The prefix picks the type, and To gets the whole text with its prefix. When To refuses it,
    // no later prefix can match either, so the chain ends in the last branch.
    if (stored.startsWith("bool:") && SettingValue::To(stored, flag))
    {
        if (write)
            Settings::SetGlobalBoolean(key, flag);
    }
    else if (stored.startsWith("dword:") && SettingValue::To(stored, dword))
    {
        // The value is parsed as signed and stored as unsigned with the same bits: -1 would become
        // 4294967295.
        if (write)
            Settings::SetGlobalDword(key, static_cast<uint32_t>(dword));
    }
    else if (stored.startsWith("qword:") && SettingValue::To(stored, qword))
    {
        if (write)
            Settings::SetGlobalQword(key, static_cast<uint64_t>(qword));
    }
    else if (stored.startsWith("string:") && SettingValue::To(stored, text))
    {
        if (write)
            Settings::SetGlobalString(key, text);
    }
    else
    {
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    if (arguments.contains("--help") || arguments.contains("-h") || arguments.isEmpty())
    {
        // Help that was asked for goes to standard output with code 0; a call without arguments is
        // an error, with the same text on standard error and code 2.
        std::fputs(Usage, arguments.isEmpty() ? stderr : stdout);
        return arguments.isEmpty() ? 2 : 0;
    }
    if (Zorv::System::RefuseUnknownOption(argc, argv, {{"--domain", true}}))
        return 2;
    QString domain = "com.zorv.VelantaInternet";
    // The option counts only in first place. Further back the word "--domain" reaches Store, which
    // refuses it for having no '='.
    if (arguments.size() >= 2 && arguments.first() == "--domain")
    {
        domain = arguments[1];
        arguments = arguments.mid(2);
    }
    // A pass that only checks: a bad third argument is found before the first two have been
    // stored.
    for (QString const& argument : arguments)
    {
        if (!Store(argument, false))
        {
            std::fprintf(stderr, "SettingsWriter: not KEY=TYPE:VALUE: %s\n", qPrintable(argument));
            return 2;
        }
    }
    // The domain is chosen after the check and before the first store.
    Settings::InitializeSettings(domain);
    // The result can be dropped, since the same texts passed the same parsing above.
    for (QString const& argument : arguments)
        Store(argument, true);
    return 0;
}
