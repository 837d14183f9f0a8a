// Writes the udev rules that keep ModemManager off the service's modems: ModemRulesGenerator FILE
#include "Basis/System/HelpRequest.h"
#include "ModemLink/Network/Private/ModemManagerIgnoreRules.h"

#include <QFile>
#include <cstdio>
#include <cstring>

using Zorv::Network::Private::FormModemManagerIgnoreRules;
using Zorv::Network::Private::GetSupportedModemDevices;

namespace {

char const Usage[] = R"(usage: ModemRulesGenerator FILE

Writes into FILE ("-": standard output) the udev rules that give every USB modem of the service's table,
and every port and interface of one, the property ID_MM_DEVICE_IGNORE, which
ModemManager honours by leaving the device alone. The build installs the file
in /lib/udev/rules.d. A table entry that is no USB identity fails (exit code 1).
)";

} // namespace

int main(int argc, char** argv)
{
    // Help is answered only when it is the sole argument; beside other words the text goes on to
    // the checks below.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
    {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (Zorv::System::RefuseUnknownOption(argc, argv, {}))
        return 2;
    // "--" ends no options here: it names no file either.
    if (argc != 2 || std::strcmp(argv[1], "--") == 0)
    {
        std::fputs(Usage, stderr);
        return 2;
    }
    QString refused;
    QString const rules = FormModemManagerIgnoreRules(GetSupportedModemDevices(), refused);
    // An empty text is the failure signal, and refused then names the entry. This comes before the
    // file is opened, so a refused table leaves an existing rules file as it was.
    if (rules.isEmpty())
    {
        std::fprintf(stderr, "ModemRulesGenerator: the table's entry %s is no USB identity\n", qPrintable(refused));
        return 1;
    }
    QFile file(QFile::decodeName(argv[1]));
    // "-" writes to the stream that is already open; any other name is created, or emptied first
    // if it exists.
    bool const opened = std::strcmp(argv[1], "-") == 0 ? file.open(stdout, QIODevice::WriteOnly)
                                                       : file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // QFile buffers what it is given, so write() can succeed while the disk is full. The flush
    // brings such an error out while the exit code can still tell the caller.
    if (!opened || file.write(rules.toUtf8()) < 0 || !file.flush())
    {
        std::fprintf(stderr, "ModemRulesGenerator: cannot write %s: %s\n", argv[1], qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}
