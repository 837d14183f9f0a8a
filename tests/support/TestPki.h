#pragma once

#include <QByteArray>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QStringList>

namespace Zorv {
namespace Testing {

// What an issued certificate is for: a key made for a server never signs code.
enum class CertificateUse
{
    Authority,
    Server,
    Signer,
    // Signers with more than code signing in them: none of them may sign.
    SignerAndServer,
    SigningAuthority,
    EnciphermentSigner,
};

// A small certificate authority made with the openssl command line in a
// folder: self-signed roots, intermediates and leaves with chosen validity.
class TestPki
{
public:
    explicit TestPki(QString const& folder);

    // Runs openssl with the arguments in the folder; fails the test on error.
    QByteArray RunOpenSsl(QStringList const& arguments, QByteArray const& input = QByteArray()) const;

    // Each returns the certificate; name.key and name.pem stay in the folder.
    QSslCertificate CreateRoot(QString const& name);
    // daysFrom/daysTo relative to now (negative for the past).
    QSslCertificate CreateIssued(QString const& name, QString const& issuer, CertificateUse use, int daysFrom = -1,
                                 int daysTo = 365);

    QString KeyPath(QString const& name) const { return folder_ + "/" + name + ".key"; }
    QString CertificatePath(QString const& name) const { return folder_ + "/" + name + ".pem"; }
    QSslCertificate Certificate(QString const& name) const;

    // RSASSA-PKCS1-v1_5 over SHA-1 of the file, made by the openssl command line.
    QByteArray SignFile(QString const& name, QString const& path) const;

    // Signs a whole directory with the ManifestSigner tool as `name`; false when it fails.
    bool SignDirectory(QString const& name, QString const& directory) const;

private:
    void CreateKey(QString const& name) const;

    QString folder_;
};

} // namespace Testing
} // namespace Zorv
