// A signed content directory with arbitrary files: the input is cut at lines
// "--8<--" (newlines around them excluded) into the signer certificate (PEM, also taken as the customer and
// trusted certificate, so a self-signed one passes the chain checks), the
// manifest, the manifest's signature file and one content file. The
// certificate, signature-file and manifest readers and the signature check
// must refuse what is bad without crashing.
#include "Basis/Security/SecureFileSystemConfiguration.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

using Zorv::Security::SecureFileSystemConfiguration;

namespace {

void WriteFile(QString const& path, QByteArray const& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    static QTemporaryDir folder;
    QString const directory = folder.path() + "/content";
    static bool const made = QDir().mkpath(directory + "/META-INF/certs");
    if (!made)
        return 0;
    QByteArray const input(reinterpret_cast<char const*>(data), static_cast<int>(size));
    QByteArray const marker("\n--8<--\n");
    QList<QByteArray> files;
    for (int start = 0;;)
    {
        int const at = input.indexOf(marker, start);
        files.append(input.mid(start, at < 0 ? -1 : at - start));
        if (at < 0)
            break;
        start = at + marker.size();
    }
    while (files.size() < 4)
        files.append(QByteArray());

    WriteFile(directory + "/META-INF/certs/signer.pem", files[0]);
    WriteFile(directory + "/META-INF/MANIFEST", files[1]);
    WriteFile(directory + "/META-INF/MANIFEST.SIG", files[2]);
    WriteFile(directory + "/file.txt", files[3]);

    SecureFileSystemConfiguration configuration;
    QList<QSslCertificate> const certificates = QSslCertificate::fromData(files[0], QSsl::Pem);
    if (!certificates.isEmpty())
    {
        configuration.SetCustomerCertificate(certificates.first());
        configuration.AddTrustedCertificates(certificates);
    }
    configuration.IsTrustedDirectory(directory);
    configuration.RegisterVerifiableDirectory(directory);
    configuration.IsTrustedFile(directory + "/file.txt");
    configuration.IsTrustedContent(directory + "/file.txt", files[3]);
    return 0;
}
