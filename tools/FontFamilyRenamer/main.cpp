// Writes a copy of a TrueType font under another family name, so that a face
// of a family (the bold one) can be reached as a family of its own.
#include "Basis/System/HelpRequest.h"
#include "tools/FontFamilyRenamer/FontNameTable.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>

namespace {

char const* const Usage =
    "Usage: FontFamilyRenamer SOURCE TARGET OLD_FAMILY NEW_FAMILY\n"
    "Copies the TrueType font SOURCE to TARGET with OLD_FAMILY replaced by NEW_FAMILY in the\n"
    "family, full, unique and typographic family names, and in the PostScript name without\n"
    "blanks. Exit code 1 when SOURCE is no TrueType font, names no OLD_FAMILY, or a file fails.\n";

} // namespace

// Exit codes: 0 for success or help, 2 for a wrong command line, 1 when the font cannot be read,
// renamed or written.
int main(int argc, char** argv)
{
    if (argc == 2 && (QString(argv[1]) == "--help" || QString(argv[1]) == "-h"))
    {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (Zorv::System::RefuseUnknownOption(argc, argv, {}))
        return 2;
    if (argc != 5)
    {
        std::fputs(Usage, stderr);
        return 2;
    }
    // Paths are decoded in the system's local encoding, the family names below as UTF-8.
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly))
    {
        std::fprintf(stderr, "FontFamilyRenamer: cannot read %s\n", argv[1]);
        return 1;
    }
    QString error;
    QByteArray const renamed =
        Zorv::Tools::RenameFontFamily(source.readAll(), QString::fromUtf8(argv[3]), QString::fromUtf8(argv[4]), &error);
    // An empty result is the only sign of failure; error then holds the reason.
    if (renamed.isEmpty())
    {
        std::fprintf(stderr, "FontFamilyRenamer: %s: %s\n", argv[1], qPrintable(error));
        return 1;
    }
    QSaveFile target(QString::fromLocal8Bit(argv[2]));
    // QSaveFile writes to a temporary file and puts it in TARGET's place only on commit, so after
    // a failed or short write an existing TARGET is still there unchanged.
    if (!target.open(QIODevice::WriteOnly) || target.write(renamed) != renamed.size() || !target.commit())
    {
        std::fprintf(stderr, "FontFamilyRenamer: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
