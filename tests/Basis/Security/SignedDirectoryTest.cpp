/*
 * Signs small directories on disk and checks when they, and the single files in them, are trusted.
 * Trust runs from the certificate in META-INF/certs to the entry in MANIFEST.SIG, from there to
 * the MANIFEST, and from its entries to the files; the tests break one link at a time, stretch one
 * to its limit, or stop the check midway. The fixture builds the certificates and puts its
 * configuration into the global registry, which must happen before a SecureFile is opened. Most
 * content is signed by the openssl command line and some by the ManifestSigner tool, so the
 * checker is not measured only against its own signer.
 */
#include "Basis/Plugin/InterfaceContainer.h"
#include "Basis/Security/FileBlocks.h"
#include "Basis/Security/SecureFile.h"
#include "Basis/Security/SecurityConfiguration.h"
#include "Basis/Security/SecurityUtils.h"
#include "Basis/Security/SignatureFileLimits.h"
#include "Basis/System/Assert.h"
#include "tests/support/LargestAllocation.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestPki.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRoot.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace Zorv::Security;
using namespace Zorv::Testing;

namespace {

// Has a zero byte and a CR LF inside, so reading it as a C string or as text would change it. The
// length is 3 + 1 + 3 + 2 + 7 = 16.
QByteArray const BinaryContent("bin\0ary\r\ncontent", 16);

using Limits = SignatureFileLimits;

// Header lines the entry reader skips, of exactly that many bytes in all.
QByteArray Padding(qint64 bytes)
{
    QByteArray padding;
    while (padding.size() < bytes)
    {
        // Lines stay at 1000 bytes or fewer, far below the line limit, so padding tests the size
        // of a file and nothing else. "X-Pad: " and the line end take 8 bytes, so 2500 bytes
        // become lines of 1000, 1000 and 500, and no line can be shorter than 8.
        qint64 const line = std::min<qint64>(bytes - padding.size(), 1000);
        padding += "X-Pad: " + QByteArray(int(line) - 8, 'p') + "\n";
    }
    return padding;
}

// A manifest line of exactly that many bytes, its line end included.
QByteArray LineOf(int bytes)
{
    // "X-Long: " takes 8 bytes and the line end one, so 8192 bytes need 8183 letters.
    return "X-Long: " + QByteArray(bytes - 9, 'l') + "\n";
}

// Every test starts from two unsigned files and a tree in which root issued customer, and customer
// issued signer and server; foreign hangs under a root that is not trusted. A test signs the
// content itself, since the constructor leaves META-INF out.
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
        // SecureFile is given only a path and finds its settings through this registry. The
        // registry holds the address of a fixture member, so it is of use only while the fixture
        // lives; the next fixture installs a registry of its own.
        registry->AddInterface(&configuration);
        configuration.SetSecurityEnabled(true);
        configuration.GetFileSystemConfiguration().SetCustomerCertificate(customer);
        // The customer is listed beside the root because a chain from signer needs the
        // intermediate as well as the anchor.
        configuration.GetFileSystemConfiguration().AddTrustedCertificates({trustedRoot, customer});

        // EXPECT and not ASSERT, because the fatal macros return from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(WriteTestFile(content + "/a.txt", "first file\n"));
        EXPECT_TRUE(WriteTestFile(content + "/sub/b.bin", BinaryContent));
    }

    QByteArray Fingerprint(QString const& signer)
    {
        // The tool prints a label, an equals sign and pairs of digits parted by colons, so
        // "...=AB:CD" becomes "ABCD". If there is no equals sign, value(1) yields an empty array
        // instead of failing.
        return pki.RunOpenSsl({"x509", "-noout", "-fingerprint", "-sha1", "-in", pki.CertificatePath(signer)})
            .split('=')
            .value(1)
            .trimmed()
            .replace(":", "");
    }

    // The manifest format with CR LF line ends and header lines the reader
    // must skip, each file signed by the openssl command line.
    QByteArray ManifestOf(QString const& signer, QStringList const& names)
    {
        QByteArray manifest = "Manifest-Version: 1.0\r\nCreated-By: openssl\r\n\r\n";
        // Lower case here, while the signature list keeps the upper case the tool prints, so the
        // reader has to accept both spellings.
        QByteArray const fingerprint = Fingerprint(signer).toLower();
        for (QString const& name : names)
            manifest += "Name: " + name.toLatin1() + "\r\nSignature: " +
                        pki.SignFile(signer, content + "/" + name).toBase64() + "\r\nCert-SHA1-Digest: " +
                        fingerprint + "\r\n\r\n";
        return manifest;
    }

    // The manifest as given, signed by the openssl command line, its entry in
    // the signature list between the lines given, and the signer's certificate.
    void WriteSignature(QString const& signer, QByteArray const& manifest, QByteArray const& listBefore = {},
                        QByteArray const& listAfter = {})
    {
        // The manifest must be on disk before it is signed, because the command line signs the
        // file and not the array. Any later change to its bytes makes the list written next
        // worthless.
        ASSERT_TRUE(WriteTestFile(content + "/META-INF/MANIFEST", manifest));
        QByteArray const manifestSignature = pki.SignFile(signer, content + "/META-INF/MANIFEST");
        ASSERT_TRUE(WriteTestFile(content + "/META-INF/MANIFEST.SIG",
                                  "Signature-Version: 1.0\n\n" + listBefore + "Name: META-INF/MANIFEST\nSignature: " +
                                      manifestSignature.toBase64() + "\nCert-SHA1-Digest: " + Fingerprint(signer) +
                                      "\n" + listAfter));
        // QFile::copy() does not overwrite, so the certificate of an earlier signer has to go
        // first. The target keeps one name whoever signs, which leaves one certificate in place
        // after a change of signer.
        QFile::remove(content + "/META-INF/certs/signer.pem");
        QDir().mkpath(content + "/META-INF/certs");
        QFile::copy(pki.CertificatePath(signer), content + "/META-INF/certs/signer.pem");
    }

    // Signs the directory with the openssl command line only.
    void SignWithCommandLine(QString const& signer, QStringList const& names)
    {
        WriteSignature(signer, ManifestOf(signer, names));
    }

    SecureFileSystemConfiguration& FileSystem() { return configuration.GetFileSystemConfiguration(); }

    // Declared before pki and content because both take their paths from it during construction.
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
    // The signature before any name belongs to no entry. In the first entry an unknown line is
    // skipped and the blanks around the signature are trimmed. Later, a new name discards what was
    // gathered for the one before, and a blank line does not end an entry, so "second" still gets
    // its digest.
    QByteArray text = "Manifest-Version: 1.0\r\n\r\n"
                      "Signature: before-name\n"
                      "Name: first\r\nX-Other: 1\r\nSignature:  c2ln \t\r\nCert-SHA1-Digest: ab\r\n"
                      "Name: out-of-order\nCert-SHA1-Digest: cd\nSignature: late\n"
                      "Name: replaced\nName: second\nSignature: s2\n\nCert-SHA1-Digest: ef\n"
                      "Name: unfinished\nSignature: s3\n";
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    QByteArray name, signature, digest;
    // The position in the buffer carries over, so each call goes on where the last one stopped.
    ASSERT_TRUE(SecureFileSystemConfiguration::TryProcessManifestEntry(buffer, name, signature, digest));
    EXPECT_EQ(name + "|" + signature + "|" + digest, "first|c2ln|ab");
    // The out-of-order entry's digest comes before its signature and is not taken; its late signature is.
    ASSERT_TRUE(SecureFileSystemConfiguration::TryProcessManifestEntry(buffer, name, signature, digest));
    EXPECT_EQ(name + "|" + signature + "|" + digest, "second|s2|ef");
    // The last entry has a name and a signature but no digest when the input ends, and counts for
    // nothing.
    EXPECT_FALSE(SecureFileSystemConfiguration::TryProcessManifestEntry(buffer, name, signature, digest));
}

TEST_F(SignedDirectoryTest, DirectorySignedByTheCommandLineRegistersAndItsFilesOpen)
{
    SignWithCommandLine("signer", {"a.txt", "sub/b.bin"});
    EXPECT_TRUE(FileSystem().IsTrustedDirectory(content));
    // Checking a directory registers nothing: its files stay untrusted until
    // RegisterVerifiableDirectory() is called.
    EXPECT_FALSE(FileSystem().IsTrustedFile(content + "/a.txt"));
    FileSystem().RegisterVerifiableDirectory(content);
    EXPECT_TRUE(FileSystem().IsTrustedFile(content + "/a.txt"));
    // The path is compared in its normalised form, so the "./" inside does not hide a registered
    // file.
    EXPECT_TRUE(FileSystem().IsTrustedFile(content + "/sub/./b.bin"));

    SecureFile file(content + "/sub/b.bin");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // What is served is what was checked, even when the file changes afterwards.
    ASSERT_TRUE(WriteTestFile(content + "/sub/b.bin", "swapped"));
    EXPECT_EQ(file.size(), BinaryContent.size());
    // Nine bytes, with the zero and the CR kept: lines are returned as stored, without translation
    // of line ends.
    EXPECT_EQ(file.readLine(), QByteArray("bin\0ary\r\n", 9));
    EXPECT_EQ(file.readAll(), QByteArray("content"));
    EXPECT_TRUE(file.atEnd());
    // Offset 3 is the zero byte itself, so the seek counts bytes past it and works after the end
    // was reached.
    ASSERT_TRUE(file.seek(3));
    EXPECT_EQ(file.read(4), QByteArray("\0ary", 4));
    file.close();

    LogCapture log;
    // A new open checks the file again, and the swapped content no longer matches its signature.
    // The copy served before ended with close().
    EXPECT_FALSE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.ReadAll().contains("SecureFile: Cannot open " + content + "/sub/b.bin. File is not trusted"));
    // With security off the same untrusted file opens, and its present bytes are served.
    configuration.SetSecurityEnabled(false);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("swapped"));
}

TEST_F(SignedDirectoryTest, TamperedDirectoriesAreRefused)
{
    // These three are issued by the customer and so have a good chain; only what the certificates
    // allow sets them apart from signer.
    pki.CreateIssued("signerServer", "customer", CertificateUse::SignerAndServer);
    pki.CreateIssued("signingAuthority", "customer", CertificateUse::SigningAuthority);
    pki.CreateIssued("encipherment", "customer", CertificateUse::EnciphermentSigner);
    struct Case
    {
        char const* name;
        std::function<void()> tamper;
        // Registering works file by file, while IsTrustedDirectory() wants the whole directory to
        // match. A changed a.txt therefore costs only its own trust, and sub/b.bin keeps its own;
        // an unlisted extra file leaves both trusted but the directory refused.
        bool registers; // whether the manifest itself still verifies
        bool firstTrusted;
    };
    Case const cases[] = {
        {"changed file", [&] { EXPECT_TRUE(WriteTestFile(content + "/a.txt", "changed\n")); }, true, false},
        {"unlisted file", [&] { EXPECT_TRUE(WriteTestFile(content + "/sub/extra.txt", "extra")); }, true, true},
        {"missing file", [&] { QFile::remove(content + "/a.txt"); }, true, false},
        {"changed manifest",
         [&] {
             // A lone name makes no complete entry, so the list of files stays the same. The bytes
             // no longer match the manifest's signature, though, and then not even the untouched
             // files are trusted.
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
        // Each case starts from a directory signed afresh and then spoiled. Without the wipe an
        // extra file or a foreign signature would carry over into the next case.
        QDir(content).removeRecursively();
        EXPECT_TRUE(WriteTestFile(content + "/a.txt", "first file\n"));
        EXPECT_TRUE(WriteTestFile(content + "/sub/b.bin", BinaryContent));
        SignWithCommandLine("signer", {"a.txt", "sub/b.bin"});
        c.tamper();

        EXPECT_FALSE(FileSystem().IsTrustedDirectory(content)) << c.name;
        // A new configuration for each case, so that files registered in an earlier one cannot
        // pass as trusted here.
        SecureFileSystemConfiguration fresh;
        fresh.SetCustomerCertificate(customer);
        fresh.AddTrustedCertificates({trustedRoot, customer});
        fresh.RegisterVerifiableDirectory(content);
        // No case touches sub/b.bin except to sign it again, so its trust shows whether the
        // manifest as a whole was accepted.
        EXPECT_EQ(fresh.IsTrustedFile(content + "/sub/b.bin"), c.registers) << c.name;
        EXPECT_EQ(fresh.IsTrustedFile(content + "/a.txt"), c.firstTrusted) << c.name;
        EXPECT_FALSE(fresh.IsTrustedFile(content + "/sub/extra.txt")) << c.name;
    }
}

TEST_F(SignedDirectoryTest, ManifestSignerToolOutputVerifiesHereAndWithTheCommandLine)
{
    // The tool leaves this file out of the manifest, and the directory is still trusted with it
    // present: signer and checker have to agree on which files are passed over.
    ASSERT_TRUE(WriteTestFile(content + "/.hidden", "not signed"));
    QProcess signer;
    signer.start(GetBuildBinaryDirectory() + "/ManifestSigner",
                 {pki.KeyPath("signer"), pki.CertificatePath("signer"), content});
    ASSERT_TRUE(signer.waitForFinished(30000));
    // The exit code is checked before the results, so a failing tool shows its own error text and
    // not a puzzling refusal further down.
    ASSERT_EQ(signer.exitCode(), 0) << signer.readAllStandardError().toStdString();

    EXPECT_TRUE(FileSystem().IsTrustedDirectory(content));
    QFile manifest(content + "/META-INF/MANIFEST");
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly));
    EXPECT_FALSE(manifest.readAll().contains(".hidden"));

    // The manifest's signature checked by the openssl command line.
    QFile signatures(content + "/META-INF/MANIFEST.SIG");
    ASSERT_TRUE(signatures.open(QIODevice::ReadOnly));
    QByteArray name, signature, digest;
    // The signature list has the same entry format as the manifest, so one reader serves both.
    ASSERT_TRUE(SecureFileSystemConfiguration::TryProcessManifestEntry(signatures, name, signature, digest));
    EXPECT_EQ(name, "META-INF/MANIFEST");
    // The list stores base64, but the command line wants the raw signature bytes in a file.
    ASSERT_TRUE(WriteTestFile(root.GetPath() + "/manifest.sig", QByteArray::fromBase64(signature)));
    // The -verify option takes a public key and not a certificate, so the key is extracted first.
    QByteArray const publicKey = pki.RunOpenSsl({"x509", "-noout", "-pubkey", "-in", pki.CertificatePath("signer")});
    ASSERT_TRUE(WriteTestFile(root.GetPath() + "/signer.pub", publicKey));
    EXPECT_TRUE(pki.RunOpenSsl({"dgst", "-sha1", "-verify", root.GetPath() + "/signer.pub", "-signature",
                                root.GetPath() + "/manifest.sig", content + "/META-INF/MANIFEST"})
                    .contains("Verified OK"));
}

// Every file of the signature that the check reads whole is read within its
// cap, and each line within the limit: one byte more refuses the directory,
// genuinely signed as it is, before anything of it counts.
TEST_F(SignedDirectoryTest, SignatureFilesAreReadWithinTheirCapsAndTheirLinesWithinTheLimit)
{
    QStringList const names = {"a.txt", "sub/b.bin"};
    QByteArray const manifest = ManifestOf("signer", names);
    // The padding is added before signing, so the signature holds for the padded manifest and only
    // its size can get it refused.
    auto const manifestOfSize = [&](qint64 bytes) { return manifest + Padding(bytes - manifest.size()); };
    // The genuine list first, to learn its size, then padded after its entry.
    auto const signatureListOfSize = [&](qint64 bytes) {
        WriteSignature("signer", manifest);
        qint64 const size = QFileInfo(content + "/META-INF/MANIFEST.SIG").size();
        // The second signing must give an entry as long as the first, or the padded list would
        // miss the size asked for. The same key over the same manifest sees to that.
        WriteSignature("signer", manifest, {}, Padding(bytes - size));
    };
    auto const certificates = [&](int count) {
        WriteSignature("signer", manifest);
        // Counts from 1 because WriteSignature() has already placed one certificate: for 16 the
        // loop adds 15 copies.
        for (int i = 1; i < count; ++i)
            EXPECT_TRUE(QFile::copy(pki.CertificatePath("signer"),
                                    content + "/META-INF/certs/copy" + QString::number(i) + ".pem"));
    };
    // The refusal is both verdict and message: when it is empty the directory must be trusted,
    // otherwise the log must name the directory followed by this very text. Cases come in pairs,
    // one at a limit and one just past it, to pin the comparison to the exact byte or entry.
    struct Case
    {
        char const* name;
        std::function<void()> sign;
        QString refusal; // empty: the directory is trusted
    } const cases[] = {
        {"a manifest of its cap", [&] { WriteSignature("signer", manifestOfSize(Limits::MAX_MANIFEST_BYTES)); }, ""},
        {"a manifest a byte over its cap",
         [&] { WriteSignature("signer", manifestOfSize(Limits::MAX_MANIFEST_BYTES + 1)); },
         "META-INF/MANIFEST is no file of at most 8388608 bytes"},
        {"a signature list of its cap", [&] { signatureListOfSize(Limits::MAX_SIGNATURE_LIST_BYTES); }, ""},
        {"a signature list a byte over its cap", [&] { signatureListOfSize(Limits::MAX_SIGNATURE_LIST_BYTES + 1); },
         "META-INF/MANIFEST.SIG is no file of at most 65536 bytes"},
        {"a manifest line of the limit",
         [&] { WriteSignature("signer", manifest + LineOf(Limits::MAX_LINE_BYTES)); }, ""},
        {"a manifest line a byte over the limit",
         [&] { WriteSignature("signer", manifest + LineOf(Limits::MAX_LINE_BYTES + 1)); },
         "META-INF/MANIFEST has a line of more than 8192 bytes"},
        // A signature that never ends, shortened to a byte over the limit:
        // the list is refused before the genuine entry after it is tried.
        {"a signature list line over the limit before its entry",
         [&] {
             WriteSignature("signer", manifest,
                            "Name: META-INF/MANIFEST\nSignature: " + QByteArray(Limits::MAX_LINE_BYTES, 'A') + "\n");
         },
         "META-INF/MANIFEST.SIG has a line of more than 8192 bytes"},
        // Past the entry that verifies, the list is still read to its end.
        {"a signature list line of the limit after its entry",
         [&] { WriteSignature("signer", manifest, {}, LineOf(Limits::MAX_LINE_BYTES)); }, ""},
        {"a signature list line a byte over the limit after its entry",
         [&] { WriteSignature("signer", manifest, {}, LineOf(Limits::MAX_LINE_BYTES + 1)); },
         "META-INF/MANIFEST.SIG has a line of more than 8192 bytes"},
        {"as many certificates as the bound", [&] { certificates(Limits::MAX_CERTIFICATES); }, ""},
        {"a certificate more than the bound", [&] { certificates(Limits::MAX_CERTIFICATES + 1); },
         "META-INF/certs holds more than 16 entries"},
    };
    for (Case const& c : cases)
    {
        // WriteSignature() replaces only its own certificate, so the copies made for the
        // certificate cases would stay and count in later ones.
        QDir(content + "/META-INF").removeRecursively();
        c.sign();
        // Opened after signing and before the first check, so the refusal searched for comes from
        // the check itself.
        LogCapture log;
        EXPECT_EQ(FileSystem().IsWhollySignedDirectory(content), c.refusal.isEmpty()) << c.name;
        EXPECT_TRUE(c.refusal.isEmpty() || log.ReadAll().contains(content + ": " + c.refusal))
            << c.name << "\n"
            << log.ReadAll().toStdString();
        EXPECT_EQ(FileSystem().IsTrustedDirectory(content), c.refusal.isEmpty()) << c.name;
        // The three ways to ask, for a whole directory, for a trusted one and for a single
        // registered file, must agree, since a limit met in only one of them would leave the
        // others open.
        SecureFileSystemConfiguration fresh;
        fresh.SetCustomerCertificate(customer);
        fresh.AddTrustedCertificates({trustedRoot, customer});
        fresh.RegisterVerifiableDirectory(content);
        EXPECT_EQ(fresh.IsTrustedFile(content + "/a.txt"), c.refusal.isEmpty()) << c.name;
    }
}

// Each signature file is read in a block of its own size, not its cap: the
// smallest cap is above anything a check of this small folder allocates.
TEST_F(SignedDirectoryTest, SignatureFilesAreReadWithinBlocksOfTheirOwnSize)
{
    if (!LargestAllocation::IsAvailable())
        GTEST_SKIP() << "only a sanitizer's allocator tells each block it hands out";
    SignWithCommandLine("signer", {"a.txt", "sub/b.bin"});
    // One bound serves for all three kinds of file: a buffer sized by any of the caps would be at
    // least this large.
    qint64 const smallestCap = std::min({Limits::MAX_MANIFEST_BYTES, Limits::MAX_SIGNATURE_LIST_BYTES,
                                         Limits::MAX_CERTIFICATE_FILE_BYTES});
    LargestAllocation allocation;
    EXPECT_TRUE(FileSystem().IsWhollySignedDirectory(content));
    EXPECT_LT(allocation.Bytes(), static_cast<size_t>(smallestCap));
}

// The manifest is hashed once and every entry naming it is tried against that
// digest, up to the bound: junk signatures of the genuine signer before the
// genuine one cost no hash of their own, and past the bound none is tried,
// which the refusal says rather than that no signer verifies.
TEST_F(SignedDirectoryTest, OneDigestOfTheManifestServesEveryEntryNamingItUpToTheBound)
{
    // Names the genuine signer, so an entry gets past the certificate lookup and fails only on its
    // signature. Each takes 24 + 356 + 59 = 439 bytes, as 256 bytes are 344 in base64: sixteen of
    // them fit the 65536-byte list easily, while 400 make 175600 and do not.
    QByteArray const junk = "Name: META-INF/MANIFEST\nSignature: " + QByteArray(256, 'j').toBase64() +
                            "\nCert-SHA1-Digest: " + Fingerprint("signer") + "\n";
    // A hundred of these come to 42700 bytes, within the list's cap, so the case turns on the name
    // and not on the size.
    QByteArray const other = "Name: other\nSignature: " + QByteArray(256, 'o').toBase64() +
                             "\nCert-SHA1-Digest: " + Fingerprint("signer") + "\n";
    QString const pastTheBound = "none of the first 16 entries naming META-INF/MANIFEST in META-INF/MANIFEST.SIG "
                                 "verifies it, and no more are tried";
    // The bound is 16 tries: with 15 junk entries the genuine one is the sixteenth and still
    // counts, with 16 it is the seventeenth and is not reached. An oversized list is refused
    // before the manifest is hashed, hence no digest there.
    struct Case
    {
        char const* name;
        QByteArray before;
        QString refusal; // empty: the directory is trusted
        int digests;     // of the manifest, each check
    } const cases[] = {
        {"the genuine entry alone", "", "", 1},
        {"the genuine entry after junk ones up to the bound", junk.repeated(Limits::MAX_MANIFEST_SIGNATURES_TRIED - 1),
         "", 1},
        {"entries of other names, which are not tried", other.repeated(100), "", 1},
        {"the genuine entry past the bound", junk.repeated(Limits::MAX_MANIFEST_SIGNATURES_TRIED), pastTheBound, 1},
        {"400 junk entries, beyond the list's cap", junk.repeated(400),
         "META-INF/MANIFEST.SIG is no file of at most 65536 bytes", 0},
    };
    int digests = 0;
    // Counts the calls and passes on the real digest, so verification works as usual. The counter
    // is a local captured by reference, while the configuration belongs to the fixture, so no
    // check may run after this test's body.
    FileSystem().SetManifestDigest(SecureFileSystemConfiguration::ManifestDigest([&](QByteArray const& manifest) {
        ++digests;
        return SecurityUtils::SignedDigest(manifest, QCryptographicHash::Sha1);
    }));
    QByteArray const manifest = ManifestOf("signer", {"a.txt", "sub/b.bin"});
    for (Case const& c : cases)
    {
        WriteSignature("signer", manifest, c.before);
        digests = 0;
        EXPECT_EQ(FileSystem().IsTrustedDirectory(content), c.refusal.isEmpty()) << c.name;
        EXPECT_EQ(digests, c.digests) << c.name;
        // Set back between the two checks, because each hashes the manifest once for itself and
        // the expected number is meant for one check.
        digests = 0;
        LogCapture log;
        EXPECT_EQ(FileSystem().IsWhollySignedDirectory(content), c.refusal.isEmpty()) << c.name;
        EXPECT_EQ(digests, c.digests) << c.name;
        EXPECT_TRUE(c.refusal.isEmpty() || log.ReadAll().contains(content + ": " + c.refusal))
            << c.name << "\n"
            << log.ReadAll().toStdString();
    }
}

// A stop asked for at any point of the check ends it with a refusal, never
// with trust: between the manifest's entries, between files and between the
// stretches of blocks of one file.
TEST_F(SignedDirectoryTest, ACheckCanceledAtAnyPointRefusesTheDirectory)
{
    int const stretches = 5;
    // Exactly five stretches long, so the stop is asked for several times inside this one file.
    ASSERT_TRUE(WriteTestFile(content + "/large.bin",
                              QByteArray(stretches * Zorv::Security::BLOCKS_PER_STOP_QUERY *
                                             static_cast<int>(Zorv::Security::FILE_BLOCK_BYTES),
                                         'L')));
    SignWithCommandLine("signer", {"a.txt", "sub/b.bin", "large.bin"});
    int asked = 0;
    int cancelAt = 0;
    // Says stop from question number cancelAt onwards, not just once, so a check that overlooked
    // the first answer would be told again. Both counters are captured by reference, and the loop
    // changes them between runs.
    Zorv::System::Delegate<bool()> const isCanceled([&] { return ++asked >= cancelAt; });
    // Each round stops one question later than the last. If a full check asks N times, rounds 1 to
    // N are refused and round N + 1 is the first to end in trust, so cancelAt leaves the loop as N
    // + 1.
    for (cancelAt = 1;; ++cancelAt)
    {
        asked = 0;
        LogCapture log;
        bool const trusted = FileSystem().IsWhollySignedDirectory(content, isCanceled);
        if (trusted)
            break;
        EXPECT_TRUE(log.ReadAll().contains(content + ": the check was canceled")) << cancelAt << "\n"
                                                                                  << log.ReadAll().toStdString();
        // Keeps the loop finite: a directory that is never trusted would otherwise be checked
        // without end.
        ASSERT_LT(cancelAt, 1000) << "the check never ends without its stop";
    }
    // Each entry, each file and each stretch of the large file asked once at least.
    EXPECT_GT(cancelAt, 3 + 5 + stretches);
}

// Runs the real tool with the key and certificate that the build leaves in its signing directory,
// then checks the result against that directory's root. It needs neither the fixture nor the
// registry, since the configuration is asked directly.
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
    // fromPath() gives an empty list when nothing can be read, and first() on an empty list is not
    // allowed, so the count has to be settled first.
    ASSERT_EQ(trusted.size(), 1);
    SecureFileSystemConfiguration configuration;
    // The root acts as the customer too: the signer is issued by it directly, with no intermediate
    // as in the fixture's tree.
    configuration.SetCustomerCertificate(trusted.first());
    configuration.AddTrustedCertificates(trusted);
    EXPECT_TRUE(configuration.IsTrustedDirectory(content));
}
