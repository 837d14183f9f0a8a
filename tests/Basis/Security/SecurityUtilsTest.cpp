/*
 * Holds the hashing, AES, certificate and signature helpers to results made elsewhere: published
 * test vectors, Qt's own hash and the openssl command line. The plain tests need no set-up. Those
 * on the fixture share a small certificate tree issued under a test root, and follow it from chain
 * and issuer checks to signatures over data, files and ready-made digests. The storage tests then
 * look certificates and keys up by fingerprint, including a certificate whose key cannot be read.
 */
#include "Basis/Security/SecurityUtils.h"

#include "Basis/Security/CertificateStorage.h"
#include "Basis/Security/CryptoException.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestPki.h"
#include "tests/support/TestRoot.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace Zorv::Security;
using namespace Zorv::Testing;

namespace {

// expectedHex has to be lower case, because it is compared byte for byte with the output of
// toHex(), which writes lower-case digits.
struct HmacCase
{
    QCryptographicHash::Algorithm algorithm;
    QByteArray key;
    QByteArray data;
    char const* expectedHex;
};

// Hands back the bytes it was given, so a caller writes a file and keeps its expected content in
// one statement. The QFile closes as it goes out of scope, which flushes the bytes before the
// caller hashes or signs the path.
QByteArray WriteFile(QString const& path, QByteArray const& content)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return content;
}

} // namespace

TEST(SecurityUtilsTest, HmacReproducesRfc2202)
{
    // The 80-byte keys are longer than the 64-byte block of MD5 and SHA-1, so HMAC must hash them
    // first; the shorter keys are padded instead. Both branches are covered for each algorithm.
    HmacCase const cases[] = {
        {QCryptographicHash::Md5, QByteArray(16, '\x0b'), "Hi There", "9294727a3638bb1c13f48ef8158bfc9d"},
        {QCryptographicHash::Md5, "Jefe", "what do ya want for nothing?", "750c783e6ab0b503eaa86e310a5db738"},
        {QCryptographicHash::Md5, QByteArray(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
        {QCryptographicHash::Sha1, QByteArray(20, '\x0b'), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
        {QCryptographicHash::Sha1, QByteArray(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
    };
    // The call takes the data before the key, the reverse of the struct. Both are QByteArray, so a
    // swap would still compile and only the vectors would show it.
    for (HmacCase const& c : cases)
        EXPECT_EQ(SecurityUtils::CalculateHmac(c.data, c.key, c.algorithm).toHex(), QByteArray(c.expectedHex))
            << c.expectedHex;
}

TEST(SecurityUtilsTest, FileDigestCoversEveryByteAMissingFileIsEmptyInputAndAStopGivesNone)
{
    TestRoot root;
    QString const path = root.GetPath() + "/data";
    // The explicit length 3 keeps the zero byte; without it the array would end after "a".
    // Repeated 5000 times this makes 15000 bytes, so a digest that stopped at a zero would differ
    // from Qt's.
    QByteArray const content = WriteFile(path, QByteArray("a\0b", 3).repeated(5000));
    EXPECT_EQ(SecurityUtils::CalculateHashForFile(path, QCryptographicHash::Md5),
              QCryptographicHash::hash(content, QCryptographicHash::Md5));
    // The expected value is the SHA-1 of no bytes at all. A caller therefore cannot recognise a
    // missing file by an empty result, which is what a stop gives.
    EXPECT_EQ(SecurityUtils::CalculateHashForFile(root.GetPath() + "/missing", QCryptographicHash::Sha1).toHex(),
              QByteArray("da39a3ee5e6b4b0d3255bfef95601890afd80709"));
    // A stop gives no digest, not one of the bytes read before it.
    Zorv::System::Delegate<bool()> const stopped([] { return true; });
    EXPECT_TRUE(SecurityUtils::CalculateHashForFile(path, QCryptographicHash::Md5, stopped).isEmpty());
}

TEST(SecurityUtilsTest, AesMatchesTheStandardVectorAndRoundTripsWithZeroPadding)
{
    QByteArray const key = QByteArray::fromHex("2b7e151628aed2a6abf7158809cf4f3c");
    QByteArray const iv = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    EXPECT_EQ(SecurityUtils::EncryptAes128(QByteArray::fromHex("6bc1bee22e409f96e93d7e117393172a"), key, iv).toHex(),
              QByteArray("7649abac8119b246cee98e9b12e9197d"));
    // Bytes past the key size are ignored.
    EXPECT_EQ(SecurityUtils::EncryptAes128("x", key + "extra", iv), SecurityUtils::EncryptAes128("x", key, iv));

    // Zero padding fills up to whole blocks of 16 and adds nothing to data that already fits: 0
    // gives 0, 16 gives 31 / 16 * 16 = 16, and 17 gives 32 / 16 * 16 = 32. Decryption leaves the
    // padding on, so the 17 bytes come back as 32 with 15 zeros behind them, and a caller has to
    // know the real length itself.
    for (int size : {0, 16, 17})
    {
        QByteArray const plain(size, 'p');
        QByteArray const cipher = SecurityUtils::EncryptAes128(plain, key, iv);
        EXPECT_EQ(cipher.size(), (size + 15) / 16 * 16);
        EXPECT_EQ(SecurityUtils::DecryptAes128(cipher, key, iv), plain + QByteArray(cipher.size() - size, '\0'));
    }
    QByteArray const key256 = QByteArray(32, 'k');
    // The six letters come back as a block of 16 with ten zeros behind them, hence the cut to six
    // before comparing.
    EXPECT_EQ(SecurityUtils::DecryptAes256(SecurityUtils::EncryptAes256("secret", key256, iv), key256, iv).left(6),
              QByteArray("secret"));
}

TEST(SecurityUtilsTest, AesThatCannotRunFailsVisiblyInsteadOfReturningThePlaintext)
{
    QByteArray const key(16, 'k');
    QByteArray const iv(16, 'i');
    // One input is off in each case: a key a byte short of 16, an IV of 12 bytes instead of 16,
    // and a ciphertext of 17 bytes, which is no whole number of blocks. The last can only fail on
    // decryption, since encryption pads its input.
    struct Case
    {
        QByteArray key;
        QByteArray iv;
        QByteArray data;
        bool encrypt;
    } const cases[] = {
        {QByteArray(15, 'k'), iv, "plaintext", true},
        {key, QByteArray(12, 'i'), "plaintext", true},
        {key, iv, QByteArray(17, 'c'), false},
    };
    for (Case const& c : cases)
    {
        // A capture per case, opened before the call, makes every failure log its own error
        // besides throwing.
        LogCapture log;
        EXPECT_THROW(c.encrypt ? SecurityUtils::EncryptAes128(c.data, c.key, c.iv)
                               : SecurityUtils::DecryptAes128(c.data, c.key, c.iv),
                     CryptoException);
        EXPECT_TRUE(log.ReadAll().contains("ERROR") && log.ReadAll().contains("AES failed")) << log.ReadAll().toStdString();
    }
}

// Issues root, then customer under it, then three leaves under customer that differ in their
// validity period. The root named other stands apart and signs none of them, so it serves as the
// stranger in the tests.
class CertificateTest : public testing::Test
{
protected:
    CertificateTest() : pki(root.GetPath() + "/pki")
    {
        rootCa = pki.CreateRoot("root");
        customer = pki.CreateIssued("customer", "root", Zorv::Testing::CertificateUse::Authority);
        signer = pki.CreateIssued("signer", "customer", Zorv::Testing::CertificateUse::Signer);
        // The trailing numbers place the validity wholly in the past here and wholly in the future
        // on the next line, so neither certificate is valid now.
        expired = pki.CreateIssued("expired", "customer", Zorv::Testing::CertificateUse::Signer, -30, -1);
        future = pki.CreateIssued("future", "customer", Zorv::Testing::CertificateUse::Signer, 5, 30);
        other = pki.CreateRoot("other");
    }

    // Must stay declared before pki: members are constructed in declaration order, and pki takes
    // its path from root.
    TestRoot root;
    TestPki pki;
    QSslCertificate rootCa, customer, signer, expired, future, other;
};

TEST_F(CertificateTest, ChainsAreVerifiedAgainstTheTrustedListOnly)
{
    // The list supplies the intermediate as well as the anchor. The path from signer leads through
    // customer to rootCa, and customer alone is not enough, as the third case shows.
    QList<QSslCertificate> const chain{rootCa, customer};
    // Ignoring expiry forgives only an end date that has passed; a certificate not valid yet is
    // still refused. The foreign root and the null certificate run with expiry ignored, so their
    // refusal cannot come from dates.
    struct Case
    {
        char const* name;
        QSslCertificate certificate;
        QList<QSslCertificate> trusted;
        bool ignoreExpiration;
        bool expected;
    } const cases[] = {
        {"valid leaf", signer, chain, false, true},
        {"intermediate", customer, {rootCa}, false, true},
        {"no path to a self-signed anchor", signer, {customer}, false, false},
        {"foreign root", signer, {other}, true, false},
        {"expired, expiry counted", expired, chain, false, false},
        {"expired, expiry ignored", expired, chain, true, true},
        {"not yet valid", future, chain, true, false},
        {"null certificate", QSslCertificate(), chain, true, false},
    };
    for (auto const& c : cases)
        EXPECT_EQ(SecurityUtils::VerifyCertificate(c.certificate, c.trusted, c.ignoreExpiration), c.expected) << c.name;
}

TEST_F(CertificateTest, IssuerCheckAndSignaturesMadeByTheCommandLine)
{
    // Only the direct issuer counts: rootCa stands two steps above signer and is refused, although
    // it anchors the same chain.
    EXPECT_TRUE(SecurityUtils::IsIssuedCertificate(signer, customer));
    EXPECT_FALSE(SecurityUtils::IsIssuedCertificate(signer, rootCa));
    EXPECT_FALSE(SecurityUtils::IsIssuedCertificate(signer, QSslCertificate()));

    QString const path = root.GetPath() + "/signed";
    QByteArray const content = WriteFile(path, QByteArray("body\0with zero", 14));
    QByteArray const signature = pki.SignFile("signer", path);
    // One signature must pass both through the file and through the bytes in memory, and the zero
    // byte inside the body must not cut either short. The refusals below then change one thing
    // each: the data, the key, or having a key at all.
    EXPECT_TRUE(SecurityUtils::VerifySignatureForFile(path, signature, signer.publicKey(), QCryptographicHash::Sha1));
    EXPECT_TRUE(SecurityUtils::VerifySignature(content, signature, signer.publicKey(), QCryptographicHash::Sha1));
    EXPECT_FALSE(SecurityUtils::VerifySignature(content + "x", signature, signer.publicKey(), QCryptographicHash::Sha1));
    EXPECT_FALSE(SecurityUtils::VerifySignature(content, signature, other.publicKey(), QCryptographicHash::Sha1));
    EXPECT_FALSE(SecurityUtils::VerifySignature(content, signature, QSslKey(), QCryptographicHash::Sha1));

    // Any algorithm but SHA-1 verifies against MD5.
    QByteArray const md5Signature = pki.RunOpenSsl({"dgst", "-md5", "-sign", pki.KeyPath("signer"), path});
    EXPECT_TRUE(SecurityUtils::VerifySignature(content, md5Signature, signer.publicKey(), QCryptographicHash::Md4));
}

// A digest made once serves signatures the command line made over the data,
// and only those of its own data, key and algorithm.
TEST_F(CertificateTest, SignaturesVerifyAgainstADigestMadeBeforehand)
{
    QString const path = root.GetPath() + "/signed";
    QByteArray const content = WriteFile(path, QByteArray("body\0with zero", 14));
    QByteArray const signature = pki.SignFile("signer", path);
    QByteArray const md5Signature = pki.RunOpenSsl({"dgst", "-md5", "-sign", pki.KeyPath("signer"), path});
    QByteArray const digest = SecurityUtils::SignedDigest(content, QCryptographicHash::Sha1);
    // Md4 is asked for, yet the result is the MD5 digest that belongs to md5Signature.
    QByteArray const md5Digest = SecurityUtils::SignedDigest(content, QCryptographicHash::Md4);
    auto const sha1 = QCryptographicHash::Sha1;
    // Most refusals swap a single part of the first case. The MD5 pair named as SHA-1 is
    // consistent in itself and fails on the algorithm alone: its digest has 16 bytes where SHA-1
    // has 20.
    struct Case
    {
        char const* name;
        QByteArray digest;
        QByteArray signature;
        QSslKey key;
        QCryptographicHash::Algorithm algorithm;
        bool verified;
    } const cases[] = {
        {"its own digest", digest, signature, signer.publicKey(), sha1, true},
        {"the digest of other data", SecurityUtils::SignedDigest(content + "x", sha1), signature, signer.publicKey(),
         sha1, false},
        {"another key", digest, signature, other.publicKey(), sha1, false},
        {"no key", digest, signature, QSslKey(), sha1, false},
        {"a digest cut short", digest.left(19), signature, signer.publicKey(), sha1, false},
        {"the MD5 digest as SHA-1", md5Digest, md5Signature, signer.publicKey(), sha1, false},
        // Any algorithm but SHA-1 means MD5, as over the data.
        {"an MD5 signature", md5Digest, md5Signature, signer.publicKey(), QCryptographicHash::Md4, true},
    };
    for (auto const& c : cases)
        EXPECT_EQ(SecurityUtils::VerifyDigestSignature(c.digest, c.signature, c.key, c.algorithm), c.verified)
            << c.name;
    // Many tries against the one digest: each stands on its own.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(SecurityUtils::VerifyDigestSignature(digest, signature, signer.publicKey(), sha1));

    // A stop asked for while a file is read fails the check of a genuine signature.
    Zorv::System::Delegate<bool()> const canceled([] { return true; });
    // The same check without a stop passes in the test before, so the refusal comes from the stop
    // and not from the signature.
    EXPECT_FALSE(SecurityUtils::VerifySignatureForFile(path, signature, signer.publicKey(), sha1, canceled));
}

TEST_F(CertificateTest, StorageKeysBySha1FingerprintAndKeepsDuplicatesFromMerges)
{
    CertificateStorage storage;
    storage.AddCertificate(signer);
    // Adding one certificate twice leaves a single entry, whereas merging a whole storage twice,
    // further down, lists its fingerprint twice. Whoever counts fingerprints after merges must
    // allow for repeats.
    storage.AddCertificate(signer);
    QByteArray const fingerprint = CertificateStorage::GetFingerprint(signer);
    // The key is the raw SHA-1 of the DER form, 20 bytes and not hex text.
    EXPECT_EQ(fingerprint, QCryptographicHash::hash(signer.toDer(), QCryptographicHash::Sha1));
    EXPECT_EQ(storage.GetAllCertificateFingerprints(), QList<QByteArray>{fingerprint});
    EXPECT_EQ(storage.GetCertificate(fingerprint), signer);
    EXPECT_EQ(storage.GetPublicKey(fingerprint), signer.publicKey());
    EXPECT_TRUE(storage.GetCertificate("missing").isNull());
    EXPECT_TRUE(storage.GetPublicKey("missing").isNull());

    CertificateStorage merged;
    merged.AddCertificates(storage);
    merged.AddCertificates(storage);
    EXPECT_EQ(merged.GetAllCertificateFingerprints(), (QList<QByteArray>{fingerprint, fingerprint}));
    merged.Clear();
    EXPECT_TRUE(merged.IsEmpty());
}

// A certificate whose public key OpenSSL cannot decode (found by the fuzzer):
// Qt would crash taking its key, so it is kept without one.
TEST(CertificateStorageTest, CertificateWithAnUnreadableKeyHasNoKey)
{
    char const* const pem =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIDDzCCAfegAwIBAgIURdBGMXoDFkk41iCeEq78UE23pwAwDQYJKoZIhvcNAQEL\n"
    "BQAwFjEUMBIGA1UEAwwLRnV6eiBTaWduZXIwIBcNMjYxMjE3MTI0ODM2WhgPMjEy\n"
    "NjExMjMxMjQ4MzZaMBYxFDASBgNVBAMMC0Z1enogU2lnbmVyMIIBIjANBgkqhkiG\n"
    "9w0BAQEFAAOCAQ8AMIIBCgKCAYEAxpYk9qZym5Ykqu0L7qEVRCSHokJ2Yie+muTU\n"
    "6CLgwZ3vAQEFGiA5/0ioJab1u0Qy7GOQ2qfVdZ9vym4NonZ+Ncoq5zGui41zNPaE\n"
    "QQ0xV2eJVrKWfUd1Y3tqrnbv+V3uTwlQ7UawrUfc8ConG2YB8DrmM0HPm2DTl3gX\n"
    "11RxdPUE3o3O4BkkXwk7TIslL1QFck7mZIsdM69boqQU3amLzQXJyHuE6FP3wKNn\n"
    "APhsudOu5KJuR2ouByMbqbGk+mXqh99f+tPKbnaY8YUj+5wwDPYjfHkrb5AsNGbZ\n"
    "KEtsjtDZo60iSNo/pwO80YyBvQhtr6qnS9WQUL6g5RCdwBqHSQIDAQABo1MwUTAd\n"
    "BgNVHQ4EFgQUY953evoCNXXjjY+bZHuADR9j/P8wHwYDVR0jBBgwFoAUY953evoC\n"
    "NXXjjY+bZHuADR9j/P8wDwYDVR0TAQH/BAUwAwEB/zANBgkqhkiG9w0BAQsFAAOC\n"
    "AQEABeHX5wfQSJdSttbmQfc6RThePZucoyjqE8SI3nrtnnaVPi0PgtMCqcymaa1h\n"
    "j5uLEQVcQH2LJV9kr499dsZXos2vEJNEKy72k2bJi0FbEKD3l6t2qHmDXsxeDPS4\n"
    "1TncecBhLPHmCTgx0XP7TUzPgMnsrzTdsccAxHphuDnjfT6Jd8S0dSKBcp5Fpapi\n"
    "FYvZ6yZmWyJ+KR665ydK9m2ril35/BIfWErZWrzMRhj4yvfeyqQ8WmQ5iwSiPjfb\n"
    "CnKw1HzSrG74E21rSAxhXMrr/+3Fmp3ZXkvbem2ZKwtFk7HfZjyu2B8RFgWBnD/G\n"
    "Ryr9UMUow5WZJ5t3fX7pQnKP8A==\n"
    "-----END CERTIFICATE-----\n";
    QSslCertificate const certificate(QByteArray(pem), QSsl::Pem);
    // A null certificate has a null key too, so without this stop the last check could pass while
    // proving nothing.
    ASSERT_FALSE(certificate.isNull());
    CertificateStorage storage;
    storage.AddCertificate(certificate);
    QByteArray const fingerprint = CertificateStorage::GetFingerprint(certificate);
    EXPECT_EQ(storage.GetCertificate(fingerprint), certificate);
    // The certificate can still be found by its fingerprint; only its key is null, and
    // verification with a null key simply fails.
    EXPECT_TRUE(storage.GetPublicKey(fingerprint).isNull());
}
