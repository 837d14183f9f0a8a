#include "Basis/Security/CertificateStorage.h"

#include "Basis/Security/OpenSslHandles.h"

#include <QCryptographicHash>
#include <openssl/x509.h>

namespace Zorv {
namespace Security {

CertificateStorage::CertificateInfo::CertificateInfo() : certificate(QByteArray(), QSsl::Pem)
{
}

QByteArray CertificateStorage::GetFingerprint(QSslCertificate const& certificate)
{
    return certificate.digest(QCryptographicHash::Sha1);
}

void CertificateStorage::AddCertificate(QSslCertificate const& certificate)
{
    CertificateInfo info;
    info.certificate = certificate;
    // Qt takes the key without checking that OpenSSL could read it and
    // crashes on one it cannot: such a certificate carries no usable key.
    X509Pointer const x509 = ToX509(certificate);
    if (x509 && X509_get0_pubkey(x509.get()) != nullptr)
        info.publicKey = certificate.publicKey();
    certificates_.replace(GetFingerprint(certificate), info);
}

void CertificateStorage::AddCertificates(CertificateStorage const& other)
{
    // Within one key QMap iterates newest first; insert oldest first to keep that order.
    QList<QByteArray> const keys = other.certificates_.uniqueKeys();
    for (QByteArray const& key : keys)
    {
        QList<CertificateInfo> const values = other.certificates_.values(key);
        for (int i = values.size() - 1; i >= 0; --i)
            certificates_.insert(key, values.at(i));
    }
}

QSslKey const& CertificateStorage::GetPublicKey(QByteArray const& fingerprint) const
{
    return FindCertificateInfo(fingerprint).publicKey;
}

QSslCertificate const& CertificateStorage::GetCertificate(QByteArray const& fingerprint) const
{
    return FindCertificateInfo(fingerprint).certificate;
}

CertificateStorage::CertificateInfo const& CertificateStorage::FindCertificateInfo(QByteArray const& fingerprint) const
{
    auto const found = certificates_.constFind(fingerprint);
    return found == certificates_.constEnd() ? empty_ : found.value();
}

QList<QByteArray> CertificateStorage::GetAllCertificateFingerprints() const
{
    return certificates_.keys();
}

} // namespace Security
} // namespace Zorv
