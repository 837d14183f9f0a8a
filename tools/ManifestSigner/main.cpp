// Signs a content directory for the installation: ManifestSigner KEY CERTIFICATE DIRECTORY
#include "tools/ManifestSigner/ManifestWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace {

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
    QCoreApplication application(argc, argv);
    QStringList const arguments = application.arguments();
    if (arguments.size() != 4)
    {
        std::fprintf(stderr, "usage: ManifestSigner PRIVATE-KEY.pem CERTIFICATE.pem DIRECTORY\n");
        return 2;
    }
    Zorv::Tools::ManifestWriter const writer(ReadOrExit(arguments[1]), ReadOrExit(arguments[2]));
    QString const error = writer.SignDirectory(arguments[3]);
    if (!error.isEmpty())
    {
        std::fprintf(stderr, "ManifestSigner: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
