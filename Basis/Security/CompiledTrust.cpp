/*
 * Turns Base64 certificate texts into Qt certificates and installs them in a security
 * configuration, logging each one's fingerprint. The customer certificate goes to both the
 * file-system and the update part, the reserved one to the update part alone, and the trusted list
 * is decoded in full before both parts receive it.
 */
#include "Basis/Security/CompiledTrust.h"

#include "Basis/System/Logger.h"

#include <QCryptographicHash>
#include <QSslCertificate>

namespace Zorv {
namespace Security {

namespace {

QSslCertificate Decode(char const* base64)
{
    // A text that holds no readable certificate gives a null certificate here, not an error.
    return QSslCertificate(QByteArray::fromBase64(QByteArray(base64)), QSsl::Der);
}

QString Fingerprint(QSslCertificate const& certificate)
{
    return QString::fromLatin1(certificate.digest(QCryptographicHash::Sha1).toHex());
}

} // namespace

void ApplyTrust(SecurityConfiguration& security, char const* customer, char const* reserved,
                char const* const* trusted, int trustedCount)
{
    // Held to the end, so a thread taking the same lock cannot find security switched on with part
    // of the certificates still to come.
    System::CriticalSectionLock const guard(security);
    security.SetSecurityEnabled(true);

    QSslCertificate const customerCertificate = Decode(customer);
    security.GetFileSystemConfiguration().SetCustomerCertificate(customerCertificate);
    security.GetUpdateConfiguration().SetCustomerCertificate(customerCertificate);
    LOG_INFO("Customer certificate: " << Fingerprint(customerCertificate));

    QSslCertificate const reservedCertificate = Decode(reserved);
    security.GetUpdateConfiguration().SetReservedCertificate(reservedCertificate);
    LOG_INFO("Reserved certificate: " << Fingerprint(reservedCertificate));

    LOG_INFO("Trusted certificates:");
    QList<QSslCertificate> trustedCertificates;
    for (int i = 0; i < trustedCount; ++i)
    {
        trustedCertificates << Decode(trusted[i]);
        LOG_INFO("    " << Fingerprint(trustedCertificates.last()));
    }
    security.GetFileSystemConfiguration().AddTrustedCertificates(trustedCertificates);
    security.GetUpdateConfiguration().AddTrustedCertificates(trustedCertificates);
}

} // namespace Security
} // namespace Zorv
