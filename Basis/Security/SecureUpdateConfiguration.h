#pragma once

#include "Basis/Security/CertificateStorage.h"
#include "Basis/System/Delegate.h"

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>

namespace Zorv {
namespace Security {

// Which certificates of an update catalogue may sign downloads.
class SecureUpdateConfiguration
{
public:
    void SetCustomerCertificate(QSslCertificate const& certificate);
    QSslCertificate const& GetCustomerCertificate() const { return customerCertificate_; }
    void SetReservedCertificate(QSslCertificate const& certificate);
    QSslCertificate const& GetReservedCertificate() const { return reservedCertificate_; }
    void AddTrustedCertificate(QSslCertificate const& certificate) { trustedCertificates_.append(certificate); }
    void AddTrustedCertificates(QList<QSslCertificate> const& certificates) { trustedCertificates_.append(certificates); }
    QList<QSslCertificate> const& GetTrustedCertificates() const { return trustedCertificates_; }

    // Those issued by the customer certificate and chaining to the trusted
    // ones; when none is, those chaining to the reserved certificate.
    CertificateStorage FilterAuthorizedCertificates(CertificateStorage const& certificates) const;

    // The signature (raw bytes, SHA-1) verifies with the authorized certificate of that fingerprint;
    // false too when isCanceled, asked while the file is read, says so.
    bool IsTrustedFile(QString const& path, CertificateStorage const& authorized, QByteArray const& certificateDigest,
                       QByteArray const& signature, System::Delegate<bool()> const& isCanceled = {}) const;

private:
    CertificateStorage FilterThroughReservedCertificate(CertificateStorage const& certificates) const;

    QSslCertificate customerCertificate_;
    QSslCertificate reservedCertificate_;
    QList<QSslCertificate> trustedCertificates_;
};

} // namespace Security
} // namespace Zorv
