#include "Basis/Plugin/InterfaceContainer.h"
#include "Basis/Security/SecureFile.h"
#include "Basis/Security/SecurityConfiguration.h"
#include "Basis/System/Assert.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestPki.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>

using namespace Zorv::Security;
using namespace Zorv::Testing;

namespace {

QByteArray const BinaryContent("bin\0ary\r\ncontent", 16);

class SignedDirectoryTest : public testing::Test
{
protected:
    SignedDirectoryTest() : pki(root.GetPath() + "/pki"), content(root.GetPath() + "/Content")
    {
        trustedRoot = pki.CreateRoot("root");
        customer = pki.CreateIssued("customer", "root", Zorv::Testing::CertificateUse::Authority);
        pki.CreateIssued("signer", "customer", Zorv::Testing::CertificateUse::Signer);
        pki.CreateRoot("foreignRoot");
        pki.CreateIssued("foreign", "foreignRoot", Zorv::Testing::CertificateUse::Signer);
        pki.CreateIssued("server", "customer", Zorv::Testing::CertificateUse::Server);

        auto* registry = new Zorv::Plugin::InterfaceContainer;
        Zorv::Plugin::InterfaceProvider::SetInstance(registry);
        registry->AddInterface(&configuration);
        configuration.SetSecurityEnabled(true);
        configuration.GetFileSystemConfiguration().SetCustomerCertificate(customer);
        configuration.GetFileSystemConfiguration().AddTrustedCertificates({trustedRoot, customer});

        EXPECT_TRUE(WriteTestFile(content + "/a.txt", "first file\n"));
        EXPECT_TRUE(WriteTestFile(content + "/sub/b.bin", BinaryContent));
    }

    // Signs the directory with the openssl command line only, in the manifest
    // format with CR LF line ends and header lines the reader must skip.
    void SignWithCommandLine(QString const& signer, QStringList const& names)
    {
        QByteArray const fingerprint = pki.RunOpenSsl({"x509", "-noout", "-fingerprint", "-sha1", "-in",
                                                       pki.CertificatePath(signer)})
                                           .split('=')
                                           .value(1)
                                           .trimmed()
                                           .replace(":", "");
        QByteArray manifest = "Manifest-Version: 1.0\r\nCreated-By: openssl\r\n\r\n";
        for (QString const& name : names)
            manifest += "Name: " + name.toLatin1() + "\r\nSignature: " +
                        pki.SignFile(signer, content + "/" + name).toBase64() + "\r\nCert-SHA1-Digest: " +
                        fingerprint.toLower() + "\r\n\r\n";
        ASSERT_TRUE(WriteTestFile(content + "/META-INF/MANIFEST", manifest));
        QByteArray const manifestSignature = pki.SignFile(signer, content + "/META-INF/MANIFEST");
        ASSERT_TRUE(WriteTestFile(content + "/META-INF/MANIFEST.SIG", "Signature-Version: 1.0\n\nName: META-INF/MANIFEST\nSignature: " +
                                                         manifestSignature.toBase64() +
                                                         "\nCert-SHA1-Digest: " + fingerprint + "\n"));
        QFile::remove(content + "/META-INF/certs/signer.pem");
        QDir().mkpath(content + "/META-INF/certs");
        QFile::copy(pki.CertificatePath(signer), content + "/META-INF/certs/signer.pem");
    }

    SecureFileSystemConfiguration& FileSystem() { return configuration.GetFileSystemConfiguration(); }

    TestRoot root;
    TestPki pki;
    QString content;
    QSslCertificate trustedRoot;
    QSslCertificate customer;
    SecurityConfiguration configuration;
};

} // namespace

TEST(ManifestEntryTest, ReadsOnlyCompleteEntriesInOrder)
{
    QByteArray text = "Manifest-Version: 1.0\r\n\r\n"
                      "Signature: before-name\n"
                      "Name: first\r\nX-Other: 1\r\nSignature:  c2ln \t\r\nCert-SHA1-Digest: ab\r\n"
                      "Name: out-of-order\nCert-SHA1-Digest: cd\nSignature: late\n"
                      "Name: replaced\nName: second\nSignature: s2\n\nCert-SHA1-Digest: ef\n"
                      "Name: unfinished\nSignature: s3\n";
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    QByteArray name, signature, digest;
    ASSERT_TRUE(SecureFileSystemConfiguration::TryProcessManifestEntry(buffer, name, signature, digest));
    EXPECT_EQ(name + "|" + signature + "|" + digest, "first|c2ln|ab");
    // The out-of-order entry's digest comes before its signature and is not taken; its late signature is.
    ASSERT_TRUE(SecureFileSystemConfiguration::TryProcessManifestEntry(buffer, name, signature, digest));
    EXPECT_EQ(name + "|" + signature + "|" + digest, "second|s2|ef");
    EXPECT_FALSE(SecureFileSystemConfiguration::TryProcessManifestEntry(buffer, name, signature, digest));
}

TEST_F(SignedDirectoryTest, DirectorySignedByTheCommandLineRegistersAndItsFilesOpen)
{
    SignWithCommandLine("signer", {"a.txt", "sub/b.bin"});
    EXPECT_TRUE(FileSystem().IsTrustedDirectory(content));
    EXPECT_FALSE(FileSystem().IsTrustedFile(content + "/a.txt"));
    FileSystem().RegisterVerifiableDirectory(content);
    EXPECT_TRUE(FileSystem().IsTrustedFile(content + "/a.txt"));
    EXPECT_TRUE(FileSystem().IsTrustedFile(content + "/sub/./b.bin"));

    SecureFile file(content + "/sub/b.bin");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // What is served is what was checked, even when the file changes afterwards.
    ASSERT_TRUE(WriteTestFile(content + "/sub/b.bin", "swapped"));
    EXPECT_EQ(file.size(), BinaryContent.size());
    EXPECT_EQ(file.readLine(), QByteArray("bin\0ary\r\n", 9));
    EXPECT_EQ(file.readAll(), QByteArray("content"));
    EXPECT_TRUE(file.atEnd());
    ASSERT_TRUE(file.seek(3));
    EXPECT_EQ(file.read(4), QByteArray("\0ary", 4));
    file.close();

    LogCapture log;
    EXPECT_FALSE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.ReadAll().contains("SecureFile: Cannot open " + content + "/sub/b.bin. File is not trusted"));
    configuration.SetSecurityEnabled(false);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("swapped"));
}

TEST_F(SignedDirectoryTest, TamperedDirectoriesAreRefused)
{
    pki.CreateIssued("signerServer", "customer", CertificateUse::SignerAndServer);
    pki.CreateIssued("signingAuthority", "customer", CertificateUse::SigningAuthority);
    pki.CreateIssued("encipherment", "customer", CertificateUse::EnciphermentSigner);
    struct Case
    {
        char const* name;
        std::function<void()> tamper;
        bool registers; // whether the manifest itself still verifies
        bool firstTrusted;
    };
    Case const cases[] = {
        {"changed file", [&] { EXPECT_TRUE(WriteTestFile(content + "/a.txt", "changed\n")); }, true, false},
        {"unlisted file", [&] { EXPECT_TRUE(WriteTestFile(content + "/sub/extra.txt", "extra")); }, true, true},
        {"missing file", [&] { QFile::remove(content + "/a.txt"); }, true, false},
        {"changed manifest",
         [&] {
             QFile manifest(content + "/META-INF/MANIFEST");
             manifest.open(QIODevice::Append);
             manifest.write("Name: x\n");
         },
         false, false},
        {"foreign signer", [&] { SignWithCommandLine("foreign", {"a.txt", "sub/b.bin"}); }, false, false},
        {"signer certificate not issued by the customer", [&] { SignWithCommandLine("customer", {"a.txt", "sub/b.bin"}); },
         false, false},
        // The customer's server key: issued under the same root, but not for code signing.
        {"a server certificate", [&] { SignWithCommandLine("server", {"a.txt", "sub/b.bin"}); }, false, false},
        // Code signing with more beside it: a signer signs only.
        {"a signer that is also a server", [&] { SignWithCommandLine("signerServer", {"a.txt", "sub/b.bin"}); },
         false, false},
        {"a signer that is an authority", [&] { SignWithCommandLine("signingAuthority", {"a.txt", "sub/b.bin"}); },
         false, false},
        {"a signer for encipherment only", [&] { SignWithCommandLine("encipherment", {"a.txt", "sub/b.bin"}); },
         false, false},
    };
    for (Case const& c : cases)
    {
        QDir(content).removeRecursively();
        EXPECT_TRUE(WriteTestFile(content + "/a.txt", "first file\n"));
        EXPECT_TRUE(WriteTestFile(content + "/sub/b.bin", BinaryContent));
        SignWithCommandLine("signer", {"a.txt", "sub/b.bin"});
        c.tamper();

        EXPECT_FALSE(FileSystem().IsTrustedDirectory(content)) << c.name;
        SecureFileSystemConfiguration fresh;
        fresh.SetCustomerCertificate(customer);
        fresh.AddTrustedCertificates({trustedRoot, customer});
        fresh.RegisterVerifiableDirectory(content);
        EXPECT_EQ(fresh.IsTrustedFile(content + "/sub/b.bin"), c.registers) << c.name;
        EXPECT_EQ(fresh.IsTrustedFile(content + "/a.txt"), c.firstTrusted) << c.name;
        EXPECT_FALSE(fresh.IsTrustedFile(content + "/sub/extra.txt")) << c.name;
    }
}

TEST_F(SignedDirectoryTest, ManifestSignerToolOutputVerifiesHereAndWithTheCommandLine)
{
    ASSERT_TRUE(WriteTestFile(content + "/.hidden", "not signed"));
    QProcess signer;
    signer.start(GetBuildBinaryDirectory() + "/ManifestSigner",
                 {pki.KeyPath("signer"), pki.CertificatePath("signer"), content});
    ASSERT_TRUE(signer.waitForFinished(30000));
    ASSERT_EQ(signer.exitCode(), 0) << signer.readAllStandardError().toStdString();

    EXPECT_TRUE(FileSystem().IsTrustedDirectory(content));
    QFile manifest(content + "/META-INF/MANIFEST");
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly));
    EXPECT_FALSE(manifest.readAll().contains(".hidden"));

    // The manifest's signature checked by the openssl command line.
    QFile signatures(content + "/META-INF/MANIFEST.SIG");
    ASSERT_TRUE(signatures.open(QIODevice::ReadOnly));
    QByteArray name, signature, digest;
    ASSERT_TRUE(SecureFileSystemConfiguration::TryProcessManifestEntry(signatures, name, signature, digest));
    EXPECT_EQ(name, "META-INF/MANIFEST");
    ASSERT_TRUE(WriteTestFile(root.GetPath() + "/manifest.sig", QByteArray::fromBase64(signature)));
    QByteArray const publicKey = pki.RunOpenSsl({"x509", "-noout", "-pubkey", "-in", pki.CertificatePath("signer")});
    ASSERT_TRUE(WriteTestFile(root.GetPath() + "/signer.pub", publicKey));
    EXPECT_TRUE(pki.RunOpenSsl({"dgst", "-sha1", "-verify", root.GetPath() + "/signer.pub", "-signature",
                                root.GetPath() + "/manifest.sig", content + "/META-INF/MANIFEST"})
                    .contains("Verified OK"));
}

TEST(DevelopmentSigningTest, TheBuildsIdentitySignsContentThatItsRootTrusts)
{
    TestRoot root;
    QString const signing = GetBuildBinaryDirectory() + "/../signing";
    QString const content = root.GetPath() + "/NetworkConfig";
    ASSERT_TRUE(WriteTestFile(content + "/networks.xml", "<networks/>"));
    QProcess signer;
    signer.start(GetBuildBinaryDirectory() + "/ManifestSigner",
                 {signing + "/signer.key", signing + "/signer.pem", content});
    ASSERT_TRUE(signer.waitForFinished(30000));
    ASSERT_EQ(signer.exitCode(), 0) << signer.readAllStandardError().toStdString();

    QList<QSslCertificate> const trusted = QSslCertificate::fromPath(signing + "/root.pem");
    ASSERT_EQ(trusted.size(), 1);
    SecureFileSystemConfiguration configuration;
    configuration.SetCustomerCertificate(trusted.first());
    configuration.AddTrustedCertificates(trusted);
    EXPECT_TRUE(configuration.IsTrustedDirectory(content));
}
