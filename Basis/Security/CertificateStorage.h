#pragma once

#include <QByteArray>
#include <QList>
#include <QMultiMap>
#include <QSslCertificate>
#include <QSslKey>

namespace Zorv {
namespace Security {

// Certificates and their public keys keyed by SHA-1 fingerprint (20 raw bytes).
class CertificateStorage
{
public:
    struct CertificateInfo
    {
        CertificateInfo();
        QSslCertificate certificate;
        QSslKey publicKey;
    };

    static QByteArray GetFingerprint(QSslCertificate const& certificate);

    // Replaces an entry with the same fingerprint.
    void AddCertificate(QSslCertificate const& certificate);
    // Adds the other's entries as further entries; a key with two entries finds the newer one.
    void AddCertificates(CertificateStorage const& other);

    QSslKey const& GetPublicKey(QByteArray const& fingerprint) const;
    QSslCertificate const& GetCertificate(QByteArray const& fingerprint) const;
    CertificateInfo const& FindCertificateInfo(QByteArray const& fingerprint) const;
    // Ascending; a key with two entries is listed twice.
    QList<QByteArray> GetAllCertificateFingerprints() const;
    bool IsEmpty() const { return certificates_.isEmpty(); }
    void Clear() { certificates_.clear(); }

private:
    QMultiMap<QByteArray, CertificateInfo> certificates_;
    CertificateInfo empty_;
};

} // namespace Security
} // namespace Zorv
