#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Zorv {
namespace Tools {

// Signs a content directory: every file of the tree (hidden files and the
// top-level META-INF excepted) gets a manifest entry with its RSA/SHA-1
// signature; the manifest gets its own entry in MANIFEST.SIG; the signer
// certificate goes to META-INF/certs.
class ManifestWriter
{
public:
    ManifestWriter(QByteArray const& privateKeyPem, QByteArray const& certificatePem);

    // Empty on success, otherwise what went wrong.
    QString SignDirectory(QString const& directory) const;

    static QStringList ListSignedFiles(QString const& directory);

private:
    QByteArray Sign(QByteArray const& data) const;
    QByteArray Entry(QString const& name, QByteArray const& content) const;

    QByteArray privateKeyPem_;
    QByteArray certificatePem_;
    QByteArray certificateDigestHex_;
};

} // namespace Tools
} // namespace Zorv
