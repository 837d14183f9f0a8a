/*
 * Checks which certificates of a delivered list may sign updates, how a file is verified with one
 * of them, and how HTTPS settings are found by host. The update tests share two separate chains:
 * root, customer and its signers on one side, reserved, intermediate and leaf on the other.
 * Filtering a list yields the authorized storage, which file verification then takes together with
 * a fingerprint and a signature.
 */
#include "Basis/Security/SecureUpdateConfiguration.h"

#include "Basis/Security/HttpsConfiguration.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestPki.h"
#include "tests/support/TestRoot.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace Zorv::Security;
using namespace Zorv::Testing;

namespace {

// Searched for as part of the log text; its presence tells whether the filter went past the
// customer certificate to the reserved one.
char const* const FallbackWarning = "could not verify the certificate list. Trying a reserved certificate";

class SecureUpdateConfigurationTest : public testing::Test
{
protected:
    SecureUpdateConfigurationTest() : pki(root.GetPath() + "/pki")
    {
        QSslCertificate const trustedRoot = pki.CreateRoot("root");
        QSslCertificate const customer = pki.CreateIssued("customer", "root", Zorv::Testing::CertificateUse::Authority);
        pki.CreateIssued("catalogue", "customer", Zorv::Testing::CertificateUse::Signer);
        // Made like "catalogue" but with a validity that has ended. The table below still expects
        // it to be authorized through the customer, without the fallback.
        pki.CreateIssued("expired", "customer", Zorv::Testing::CertificateUse::Signer, -30, -2);
        pki.CreateIssued("server", "customer", Zorv::Testing::CertificateUse::Server);
        // A second root, deliberately left out of the trusted certificates below, so its chain
        // counts only by way of the reserved certificate.
        pki.CreateRoot("reserved");
        pki.CreateIssued("intermediate", "reserved", Zorv::Testing::CertificateUse::Authority);
        pki.CreateIssued("leaf", "intermediate", Zorv::Testing::CertificateUse::Signer);
        configuration.SetCustomerCertificate(customer);
        configuration.SetReservedCertificate(pki.Certificate("reserved"));
        configuration.AddTrustedCertificates({trustedRoot, customer});
    }

    // Builds both the input lists and the expected results, so the two can be compared by
    // fingerprint. Each name must already have been issued by pki; no names give an empty storage.
    CertificateStorage Catalogue(QStringList const& names) const
    {
        CertificateStorage storage;
        for (QString const& name : names)
            storage.AddCertificate(pki.Certificate(name));
        return storage;
    }

    TestRoot root;
    TestPki pki;
    SecureUpdateConfiguration configuration;
};

} // namespace

TEST_F(SecureUpdateConfigurationTest, AuthorizedCertificatesComeFromTheCustomerOrElseThroughTheReservedOne)
{
    using Zorv::Testing::CertificateUse;
    // Code signing with more beside it, from the customer and through the reserved certificate.
    for (char const* issuer : {"customer", "intermediate"})
    {
        QString const prefix = QString(issuer) + "-";
        // Gives names such as "customer-signerServer", which the table refers to, so these must be
        // issued before the cases run.
        pki.CreateIssued(prefix + "signerServer", issuer, CertificateUse::SignerAndServer);
        pki.CreateIssued(prefix + "signingAuthority", issuer, CertificateUse::SigningAuthority);
        pki.CreateIssued(prefix + "encipherment", issuer, CertificateUse::EnciphermentSigner);
    }
    struct Case
    {
        QStringList catalogue;
        QStringList expected;
        // Whether the warning is logged, not whether the fallback found anything. {"catalogue",
        // "intermediate"} has a signer from the customer, so no fallback happens. {"leaf",
        // "intermediate"} has none: the fallback authorizes leaf through intermediate, but not
        // intermediate itself. An empty list also falls back and stays empty.
        bool fallback;
    } const cases[] = {
        {{"catalogue", "intermediate"}, {"catalogue"}, false},
        {{"expired"}, {"expired"}, false},
        // A certificate without code signing in its extended key usage signs nothing.
        {{"server"}, {}, true},
        {{"server", "catalogue"}, {"catalogue"}, false},
        {{"reserved", "intermediate"}, {}, true},
        {{"leaf", "intermediate"}, {"leaf"}, true},
        // A signer signs only: no server key, no authority, no key for encipherment alone.
        {{"customer-signerServer"}, {}, true},
        {{"customer-signingAuthority"}, {}, true},
        {{"customer-encipherment"}, {}, true},
        {{"customer-signerServer", "customer-signingAuthority", "customer-encipherment", "catalogue"},
         {"catalogue"},
         false},
        {{"intermediate-signerServer", "intermediate-signingAuthority", "intermediate-encipherment", "intermediate"},
         {},
         true},
        {{}, {}, true},
    };
    for (auto const& c : cases)
    {
        // One capture per case, as a case expecting no warning can follow one that logs it.
        LogCapture log;
        CertificateStorage const authorized = configuration.FilterAuthorizedCertificates(Catalogue(c.catalogue));
        QList<QByteArray> expected = Catalogue(c.expected).GetAllCertificateFingerprints();
        EXPECT_EQ(authorized.GetAllCertificateFingerprints(), expected) << c.catalogue.join(',').toStdString();
        EXPECT_EQ(log.ReadAll().contains(FallbackWarning), c.fallback) << c.catalogue.join(',').toStdString();
    }
}

TEST_F(SecureUpdateConfigurationTest, FilesVerifyOnlyWithTheNamedAuthorizedCertificate)
{
    QString const path = root.GetPath() + "/update.bin";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The explicit length keeps the zero byte and what follows: 6 + 1 + 7 = 14 bytes. Without it
    // the text would end after "update". The file is closed before signing so that all bytes are
    // on disk.
    file.write(QByteArray("update\0payload", 14));
    file.close();
    QByteArray const signature = pki.SignFile("catalogue", path);
    CertificateStorage const authorized = configuration.FilterAuthorizedCertificates(Catalogue({"catalogue"}));
    QByteArray const digest = CertificateStorage::GetFingerprint(pki.Certificate("catalogue"));

    EXPECT_TRUE(configuration.IsTrustedFile(path, authorized, digest, signature));
    // This call and the next each change one argument of the accepted call above: first the
    // digest, so that it no longer names the signer, then the signature, cut to 10 bytes.
    EXPECT_FALSE(configuration.IsTrustedFile(path, authorized, QByteArray(20, '\0'), signature));
    EXPECT_FALSE(configuration.IsTrustedFile(path, authorized, digest, signature.left(10)));

    LogCapture log;
    // The fixture has already set both certificates, so these calls must change nothing and only
    // log. Passing different certificates makes an overwrite visible in the comparisons below.
    configuration.SetCustomerCertificate(pki.Certificate("reserved"));
    configuration.SetReservedCertificate(pki.Certificate("root"));
    EXPECT_EQ(configuration.GetCustomerCertificate(), pki.Certificate("customer"));
    EXPECT_EQ(configuration.GetReservedCertificate(), pki.Certificate("reserved"));
    EXPECT_TRUE(log.ReadAll().contains("SecureUpdateConfiguration: Trying to set customer certificate twice"));
    EXPECT_TRUE(log.ReadAll().contains("SecureUpdateConfiguration: Trying to set reserved certificate twice"));
}

TEST(HttpsConfigurationTest, HostsMatchExactlyWithoutRegardToCase)
{
    HttpsConfiguration configuration;
    HttpsHostConfiguration first;
    first.SetUseSystemCertificates(false);
    HttpsHostConfiguration second;
    // A null certificate is enough, as only the number of certificates is checked. The first
    // configuration has none, so a size of 1 shows that the second replaced it under the same name
    // in another case.
    second.AddCaCertificate(QSslCertificate());
    configuration.AddHostConfiguration("Update.Example.COM", first);
    configuration.AddHostConfiguration("update.example.com", second);

    EXPECT_EQ(configuration.GetHostConfiguration("UPDATE.example.com").GetCaCertificates().size(), 1);
    for (char const* other : {"update.example.com:443", "www.update.example.com", "example.com"})
    {
        HttpsHostConfiguration const& host = configuration.GetHostConfiguration(other);
        // Compares addresses: an unknown host must get the default object itself, not an equal
        // copy. A port, a subdomain or a parent domain each make the host unknown.
        EXPECT_EQ(&host, &configuration.GetDefaultHostConfiguration()) << other;
        EXPECT_TRUE(host.UseSystemCertificates());
        EXPECT_TRUE(host.GetCaCertificates().isEmpty());
    }
}
