/*
 * Selects the certificates that may sign updates and checks files against them.
 * FilterAuthorizedCertificates first holds each candidate to the customer and trusted
 * certificates, and turns to the reserved certificate only when none passes. IsTrustedFile then
 * works with whatever storage its caller passes in, so the filtering has to happen before it.
 */
#include "Basis/Security/SecureUpdateConfiguration.h"

#include "Basis/Security/SecurityUtils.h"
#include "Basis/System/Logger.h"
#include "Basis/System/Type.h"

namespace Zorv {
namespace Security {

namespace {

// The first non-null certificate stays; a later call is logged and changes nothing.
void SetOnce(QSslCertificate& slot, QSslCertificate const& certificate, char const* what)
{
    if (!slot.isNull())
    {
        LOG_ERROR(System::Type::GetShortName<SecureUpdateConfiguration>() << ": Trying to set " << what
                                                                           << " certificate twice");
        return;
    }
    slot = certificate;
}

} // namespace

void SecureUpdateConfiguration::SetCustomerCertificate(QSslCertificate const& certificate)
{
    SetOnce(customerCertificate_, certificate, "customer");
}

void SecureUpdateConfiguration::SetReservedCertificate(QSslCertificate const& certificate)
{
    SetOnce(reservedCertificate_, certificate, "reserved");
}

CertificateStorage SecureUpdateConfiguration::FilterAuthorizedCertificates(CertificateStorage const& certificates) const
{
    CertificateStorage result;
    QList<QByteArray> const fingerprints = certificates.GetAllCertificateFingerprints();
    for (QByteArray const& fingerprint : fingerprints)
    {
        QSslCertificate const& certificate = certificates.GetCertificate(fingerprint);
        if (!certificate.isNull() && SecurityUtils::IsCodeSigningCertificate(certificate) &&
            SecurityUtils::IsIssuedCertificate(certificate, customerCertificate_) &&
            SecurityUtils::VerifyCertificate(certificate, trustedCertificates_, true))
            result.AddCertificate(certificate);
    }
    // A single accepted certificate is enough to skip the reserved one; candidates that failed are
    // left out without a message.
    if (!result.IsEmpty())
        return result;
    LOG_WARN(System::Type::GetShortName<SecureUpdateConfiguration>()
             << ": could not verify the certificate list. Trying a reserved certificate");
    return FilterThroughReservedCertificate(certificates);
}

CertificateStorage SecureUpdateConfiguration::FilterThroughReservedCertificate(
    CertificateStorage const& certificates) const
{
    // A certificate may be accepted through one accepted before it, in any pass.
    QList<QSslCertificate> chain{reservedCertificate_};
    QList<QByteArray> const fingerprints = certificates.GetAllCertificateFingerprints();
    bool added = true;
    // Repeats until a pass adds nothing, because the candidates come in no useful order. If a leaf
    // is listed before the intermediate that issued it, the first pass adds only the intermediate,
    // the second adds the leaf, and the third ends the loop. Accepted certificates are skipped, so
    // the loop must end.
    while (added)
    {
        added = false;
        for (QByteArray const& fingerprint : fingerprints)
        {
            QSslCertificate const& certificate = certificates.GetCertificate(fingerprint);
            if (certificate.isNull() || chain.contains(certificate))
                continue;
            if (SecurityUtils::VerifyCertificate(certificate, chain, true))
            {
                chain.append(certificate);
                added = true;
            }
        }
    }
    // Intermediates only link the chain; only a code-signing certificate signs.
    CertificateStorage result;
    // Starts at 1 because index 0 is the reserved certificate, which vouches for others but is not
    // itself returned.
    for (int i = 1; i < chain.size(); ++i)
    {
        if (SecurityUtils::IsCodeSigningCertificate(chain.at(i)))
            result.AddCertificate(chain.at(i));
    }
    return result;
}

bool SecureUpdateConfiguration::IsTrustedFile(QString const& path, CertificateStorage const& authorized,
                                              QByteArray const& certificateDigest, QByteArray const& signature,
                                              System::Delegate<bool()> const& isCanceled) const
{
    QSslKey const& key = authorized.GetPublicKey(certificateDigest);
    // A digest that leads to no key in the given storage fails before the file is verified.
    return !key.isNull() &&
           SecurityUtils::VerifySignatureForFile(path, signature, key, QCryptographicHash::Sha1, isCanceled);
}

} // namespace Security
} // namespace Zorv
