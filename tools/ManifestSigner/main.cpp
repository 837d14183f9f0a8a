// Signs a content directory for the installation: ManifestSigner KEY CERTIFICATE DIRECTORY
#include "Basis/System/HelpRequest.h"
#include "tools/ManifestSigner/ManifestWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace {

char const Usage[] = R"(usage: ManifestSigner PRIVATE-KEY.pem CERTIFICATE.pem DIRECTORY

Signs the content directory DIRECTORY for the installation: every file of its
tree, hidden files and the top-level META-INF excepted, gets an entry with its
signature in META-INF/MANIFEST, the manifest its own in META-INF/MANIFEST.SIG,
and the certificate goes to META-INF/certs. The key and the certificate are PEM files.
Exit code 1 when the directory cannot be signed, 2 for bad arguments or an
unreadable key or certificate.
)";

// Ends the program itself, so main needs no error path for its inputs. A certificate file that
// opens but is empty passes here; SignDirectory then refuses it and the exit code is 1, not 2.
QByteArray ReadOrExit(QString const& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
    {
        std::fprintf(stderr, "ManifestSigner: cannot read %s\n", qPrintable(path));
        std::exit(2);
    }
    return file.readAll();
}

} // namespace

int main(int argc, char** argv)
{
    if (Zorv::System::AnswerHelpRequest(argc, argv, Usage))
        return 0;
    if (Zorv::System::RefuseUnknownOption(argc, argv, {}))
        return 2;
    QCoreApplication application(argc, argv);
    QStringList const arguments = application.arguments();
    // The program's own name counts as the first argument, hence four for three operands.
    if (arguments.size() != 4)
    {
        std::fputs(Usage, stderr);
        return 2;
    }
    // C++ leaves open which of the two reads runs first, so with both files unreadable either may
    // be the one reported.
    Zorv::Tools::ManifestWriter const writer(ReadOrExit(arguments[1]), ReadOrExit(arguments[2]));
    QString const error = writer.SignDirectory(arguments[3]);
    // An empty string is the success value; any text is the reason for the failure.
    if (!error.isEmpty())
    {
        std::fprintf(stderr, "ManifestSigner: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
