#pragma once

#include "Basis/Security/CertificateStorage.h"
#include "Basis/System/Delegate.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QMap>
#include <QSslCertificate>
#include <QString>

namespace Zorv {
namespace Security {

// The trust of signed content directories: each carries META-INF/certs (signer
// certificates), META-INF/MANIFEST (a signature per file) and
// META-INF/MANIFEST.SIG (the manifest's own signature). Guarded by the
// security configuration that holds it.
class SecureFileSystemConfiguration
{
public:
    struct TrustedFileInfo
    {
        QByteArray signature;
        QByteArray certificateDigest;
    };
    using TrustedFiles = QMap<QString, TrustedFileInfo>;

    void SetCustomerCertificate(QSslCertificate const& certificate);
    QSslCertificate const& GetCustomerCertificate() const { return customerCertificate_; }
    void AddTrustedCertificate(QSslCertificate const& certificate);
    void AddTrustedCertificates(QList<QSslCertificate> const& certificates);
    QList<QSslCertificate> const& GetTrustedCertificates() const { return trustedCertificates_; }
    void AddAuthorizedCertificate(QSslCertificate const& certificate, QByteArray const& fingerprint);

    // A directory that does not verify registers nothing and logs nothing.
    void RegisterVerifiableDirectory(QString const& directory);
    // Every file of the tree signed by the directory's own certificates, and every listed file present.
    bool IsTrustedDirectory(QString const& directory) const;
    // Stricter, for content about to go live, and false with its reason
    // logged: the manifest and its signature list present, the manifest
    // verified by a signer of META-INF/certs, at least one file listed, every
    // listed file present and matching, and no other file, hidden or in
    // META-INF, but the signature's own: the manifest, its signature list and
    // the certificates that list names, none of them with an execute bit.
    // False as well when isCanceled, asked between files and blocks, says so.
    bool IsWhollySignedDirectory(QString const& directory, System::Delegate<bool()> const& isCanceled = {}) const;
    bool IsTrustedFile(QString const& path) const;
    // Whether these bytes are what the registered signature for the path covers.
    bool IsTrustedContent(QString const& path, QByteArray const& content) const;

    // The signers and listed files of a directory whose manifest verifies, or
    // none of them and why not. The signature's files are read within their
    // caps, and a line of manifest or signature list over the limit refuses it.
    QString ProcessDirectory(QString const& directory, CertificateStorage& storage, TrustedFiles& entries,
                             System::Delegate<bool()> const& isCanceled = {}) const;

    // What makes the digest of the manifest that the signature list's entries
    // are checked against, once a check however many entries there are: its
    // SHA-1 unless another is given (one that counts the digests made).
    using ManifestDigest = System::Delegate<QByteArray(QByteArray const& manifest)>;
    void SetManifestDigest(ManifestDigest const& digest) { manifestDigest_ = digest; }

    enum class EntryRead
    {
        Entry,
        End,
        LongLine // a line of more than SignatureFileLimits::MAX_LINE_BYTES, left unread past them
    };
    // The next complete entry (Name, Signature, Cert-SHA1-Digest in this order).
    static EntryRead ReadManifestEntry(QIODevice& manifest, QByteArray& name, QByteArray& signature,
                                       QByteArray& digest);
    // Whether ReadManifestEntry read an entry.
    static bool TryProcessManifestEntry(QIODevice& manifest, QByteArray& name, QByteArray& signature,
                                        QByteArray& digest);
    static bool CheckTrusted(QString const& path, CertificateStorage const& storage, TrustedFiles const& entries);
    static bool IsTrustedFile(QString const& path, CertificateStorage const& storage, TrustedFiles const& entries,
                              System::Delegate<bool()> const& isCanceled = {});
    // Lower case; empty for a path that does not exist.
    static QString GetCanonicalFilePath(QString const& path);

private:
    // The certificates of these files that may sign content.
    CertificateStorage ReadSignerCertificates(QStringList const& paths) const;
    // Why the directory is not wholly signed, or nothing.
    QString WhollySignedRefusal(QString const& directory, System::Delegate<bool()> const& isCanceled) const;

    QSslCertificate customerCertificate_;
    QList<QSslCertificate> trustedCertificates_;
    CertificateStorage authorizedCertificates_;
    TrustedFiles trustedFiles_;
    ManifestDigest manifestDigest_;
};

} // namespace Security
} // namespace Zorv
