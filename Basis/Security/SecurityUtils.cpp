/*
 * Computes digests, HMACs and AES-CBC and checks signatures and certificates, using Qt's hash
 * classes and OpenSSL. The methods are static and share no state; the OpenSSL objects they create
 * are held by owning pointers, so early returns need no cleanup. The AES methods of fixed size
 * lead through EncryptAes or DecryptAes to RunAes, which throws on bad input, whereas the
 * signature and certificate checks answer false. Hashing once with SignedDigest and then calling
 * VerifyDigestSignature for each signature replaces repeated runs over the same data.
 */
#include "Basis/Security/SecurityUtils.h"

#include "Basis/Security/CryptoException.h"
#include "Basis/Security/FileBlocks.h"
#include "Basis/Security/OpenSslHandles.h"
#include "Basis/Security/SignatureVerifier.h"
#include "Basis/System/Logger.h"

#include <QFile>
#include <QMessageAuthenticationCode>
#include <memory>
#include <openssl/x509v3.h>

namespace Zorv {
namespace Security {

namespace {

// Gives null for a size that is not an AES key length, which RunAes turns into an exception.
EVP_CIPHER const* AesCipher(int bits)
{
    switch (bits)
    {
    case 128:
        return EVP_aes_128_cbc();
    case 192:
        return EVP_aes_192_cbc();
    case 256:
        return EVP_aes_256_cbc();
    default:
        return nullptr;
    }
}

// Logs before it throws, so the reason is recorded even if a caller swallows the exception. As it
// never returns, RunAes can use it as a guard with no return after it.
[[noreturn]] void FailAes(QString const& message)
{
    LOG_ERROR("SecurityUtils: AES failed: " << message);
    throw CryptoException(message);
}

// Serves both directions. The sizes are checked first because OpenSSL receives bare pointers and
// would read past the end of a short key or vector.
QByteArray RunAes(int bits, bool encrypt, QByteArray const& data, QByteArray const& key, QByteArray const& iv)
{
    EVP_CIPHER const* cipher = AesCipher(bits);
    if (cipher == nullptr)
        FailAes(QString("unsupported key size of %1 bits").arg(bits));
    // A longer key is accepted, but the cipher reads just its first bits / 8 bytes: 16 of them for
    // 128 bits.
    if (key.size() < bits / 8)
        FailAes(QString("key of %1 bytes is shorter than %2").arg(key.size()).arg(bits / 8));
    if (iv.size() != 16)
        FailAes(QString("initialisation vector of %1 bytes instead of 16").arg(iv.size()));
    // Encryption is exempt because its input is padded below.
    if (!encrypt && data.size() % 16 != 0)
        FailAes(QString("ciphertext of %1 bytes is not whole blocks").arg(data.size()));

    // Zero padding to whole blocks, no padding block of its own.
    QByteArray input = data;
    // The outer % 16 keeps whole blocks as they are: 20 bytes gain (16 - 4) % 16 = 12 zeros, while
    // 32 gain (16 - 0) % 16 = 0. The data length is not stored in the output, so after decryption
    // a caller must know it to tell padding from data that ends in zeros.
    input.append(QByteArray((16 - data.size() % 16) % 16, '\0'));
    // With OpenSSL's own padding off, whole blocks in give the same number of bytes out, so this
    // size is enough and no final call is needed to flush a last block.
    QByteArray output(input.size(), '\0');
    CipherContextPointer context(EVP_CIPHER_CTX_new());
    int written = 0;
    // The padding is switched off after the init, because that call sets up the context afresh.
    // Empty input skips the update and leaves written at 0, which equals its size, so the result
    // is an empty array and not an error.
    bool const ok = context &&
                    EVP_CipherInit_ex(context.get(), cipher, nullptr,
                                      reinterpret_cast<unsigned char const*>(key.constData()),
                                      reinterpret_cast<unsigned char const*>(iv.constData()), encrypt ? 1 : 0) == 1 &&
                    EVP_CIPHER_CTX_set_padding(context.get(), 0) == 1 &&
                    (input.isEmpty() ||
                     EVP_CipherUpdate(context.get(), reinterpret_cast<unsigned char*>(output.data()), &written,
                                      reinterpret_cast<unsigned char const*>(input.constData()), input.size()) == 1);
    if (!ok || written != input.size())
        FailAes("the cipher refused the data");
    return output;
}

} // namespace

QByteArray SecurityUtils::CalculateHashForFile(QString const& path, QCryptographicHash::Algorithm algorithm,
                                               System::Delegate<bool()> const& isCanceled)
{
    QCryptographicHash hash(algorithm);
    QFile file(path);
    // Adding to the hash has no failure to report, so this answers true for each block.
    auto const take = [&hash](char const* data, qint64 length) {
        hash.addData(data, static_cast<int>(length));
        return true;
    };
    // An empty array stands for a read that was broken off; it cannot be mistaken for a digest,
    // since even that of no data has the algorithm's full length.
    if (file.open(QIODevice::ReadOnly) && !ReadInBlocks(file, take, isCanceled))
        return QByteArray();
    return hash.result();
}

QByteArray SecurityUtils::CalculateHmac(QByteArray const& data, QByteArray const& key,
                                        QCryptographicHash::Algorithm algorithm)
{
    return QMessageAuthenticationCode::hash(data, key, algorithm);
}

QByteArray SecurityUtils::EncryptAes(int bits, QByteArray const& data, QByteArray const& key, QByteArray const& iv)
{
    return RunAes(bits, true, data, key, iv);
}

QByteArray SecurityUtils::DecryptAes(int bits, QByteArray const& data, QByteArray const& key, QByteArray const& iv)
{
    return RunAes(bits, false, data, key, iv);
}

QByteArray SecurityUtils::EncryptAes128(QByteArray const& data, QByteArray const& key, QByteArray const& iv)
{
    return EncryptAes(128, data, key, iv);
}

QByteArray SecurityUtils::DecryptAes128(QByteArray const& data, QByteArray const& key, QByteArray const& iv)
{
    return DecryptAes(128, data, key, iv);
}

QByteArray SecurityUtils::EncryptAes192(QByteArray const& data, QByteArray const& key, QByteArray const& iv)
{
    return EncryptAes(192, data, key, iv);
}

QByteArray SecurityUtils::DecryptAes192(QByteArray const& data, QByteArray const& key, QByteArray const& iv)
{
    return DecryptAes(192, data, key, iv);
}

QByteArray SecurityUtils::EncryptAes256(QByteArray const& data, QByteArray const& key, QByteArray const& iv)
{
    return EncryptAes(256, data, key, iv);
}

QByteArray SecurityUtils::DecryptAes256(QByteArray const& data, QByteArray const& key, QByteArray const& iv)
{
    return DecryptAes(256, data, key, iv);
}

// A key that cannot be used needs no check here: the verifier then ignores the data and Finish
// answers false.
bool SecurityUtils::VerifySignature(QByteArray const& data, QByteArray const& signature, QSslKey const& key,
                                    QCryptographicHash::Algorithm algorithm)
{
    SignatureVerifier verifier(key, algorithm);
    verifier.Update(data.constData(), data.size());
    return verifier.Finish(signature);
}

bool SecurityUtils::VerifySignatureForFile(QString const& path, QByteArray const& signature, QSslKey const& key,
                                           QCryptographicHash::Algorithm algorithm,
                                           System::Delegate<bool()> const& isCanceled)
{
    SignatureVerifier verifier(key, algorithm);
    QFile file(path);
    // The result of UpdateFrom can be dropped because a cancelled read leaves the verifier failed,
    // and Finish reports that.
    if (file.open(QIODevice::ReadOnly))
        verifier.UpdateFrom(file, isCanceled);
    return verifier.Finish(signature);
}

// Makes the same choice of algorithm as VerifyDigestSignature, so the digest has the length
// demanded there: 20 bytes for Sha1, 16 for any other value.
QByteArray SecurityUtils::SignedDigest(QByteArray const& data, QCryptographicHash::Algorithm algorithm)
{
    return QCryptographicHash::hash(data, algorithm == QCryptographicHash::Sha1 ? QCryptographicHash::Sha1
                                                                                 : QCryptographicHash::Md5);
}

bool SecurityUtils::VerifyDigestSignature(QByteArray const& digest, QByteArray const& signature, QSslKey const& key,
                                          QCryptographicHash::Algorithm algorithm)
{
    PublicKeyPointer const publicKey = ToPublicKey(key);
    EVP_MD const* md = algorithm == QCryptographicHash::Sha1 ? EVP_sha1() : EVP_md5();
    // The size check refuses a digest made with the other algorithm, such as 16 bytes of MD5 where
    // SHA-1 needs 20.
    if (!publicKey || digest.size() != EVP_MD_size(md))
        return false;
    // Each result is compared with 1 because these OpenSSL calls can also return negative values
    // for errors, which would count as true if used as a condition.
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> const context(
        EVP_PKEY_CTX_new(publicKey.get(), nullptr), &EVP_PKEY_CTX_free);
    // The digest is wrapped as the signer's digest of that algorithm, as a
    // verification over the data does.
    return context && EVP_PKEY_verify_init(context.get()) == 1 &&
           EVP_PKEY_CTX_set_signature_md(context.get(), md) == 1 &&
           EVP_PKEY_verify(context.get(), reinterpret_cast<unsigned char const*>(signature.constData()),
                           static_cast<size_t>(signature.size()),
                           reinterpret_cast<unsigned char const*>(digest.constData()),
                           static_cast<size_t>(digest.size())) == 1;
}

// OpenSSL calls this during chain verification, also with ok set to 1 for certificates that pass.
// Returning 1 for an expired one lets the verification go on, whether it is the leaf or an
// authority above it. For other errors, such as a certificate that is not yet valid, OpenSSL's own
// verdict in ok stands.
int VerifyCertificateIgnoringExpirationCallback(int ok, X509_STORE_CTX* context)
{
    int const error = X509_STORE_CTX_get_error(context);
    if (error != X509_V_OK)
        LOG_INFO("VerifyCertificateIgnoringExpirationCallback: SSL error: " << error);
    return error == X509_V_ERR_CERT_HAS_EXPIRED ? 1 : ok;
}

bool SecurityUtils::VerifyCertificate(QSslCertificate const& certificate, QList<QSslCertificate> const& trusted,
                                      bool ignoreExpiration)
{
    X509Pointer subject = ToX509(certificate);
    if (!subject)
        return false;
    X509StorePointer store(X509_STORE_new());
    if (!store)
    {
        LOG_ERROR("X509_STORE_new returned NULL");
        return false;
    }
    // Declared after the subject and the store, and so destroyed before them: the context keeps
    // plain pointers to both.
    X509StoreContextPointer context(X509_STORE_CTX_new());
    if (!context)
    {
        LOG_ERROR("X509_STORE_CTX_new returned NULL");
        return false;
    }
    // The store takes its own reference to an added certificate, so x509 may be released at the
    // end of each turn. An anchor that does not convert is skipped, and the chain must then be
    // completed by the others.
    for (QSslCertificate const& anchor : trusted)
    {
        X509Pointer x509 = ToX509(anchor);
        if (x509)
            X509_STORE_add_cert(store.get(), x509.get());
    }
    // The null stands for a list of extra, untrusted intermediates: one that is needed must be
    // among the trusted certificates.
    if (X509_STORE_CTX_init(context.get(), store.get(), subject.get(), nullptr) != 1)
        return false;
    // Has to follow the init, which would overwrite the callback.
    if (ignoreExpiration)
        X509_STORE_CTX_set_verify_cb(context.get(), VerifyCertificateIgnoringExpirationCallback);
    return X509_verify_cert(context.get()) == 1;
}

bool SecurityUtils::IsIssuedCertificate(QSslCertificate const& certificate, QSslCertificate const& issuer)
{
    X509Pointer subject = ToX509(certificate);
    X509Pointer issuing = ToX509(issuer);
    // X509_check_issued takes the issuer first and returns a code in which X509_V_OK, that is 0,
    // means a match, so it cannot be used as a bool.
    return subject && issuing && X509_check_issued(issuing.get(), subject.get()) == X509_V_OK;
}

bool SecurityUtils::IsCodeSigningCertificate(QSslCertificate const& certificate)
{
    X509Pointer const subject = ToX509(certificate);
    if (!subject)
        return false;
    // The extension's own list, not OpenSSL's bit mask: a usage it has no bit
    // for counts as another usage too.
    std::unique_ptr<EXTENDED_KEY_USAGE, decltype(&EXTENDED_KEY_USAGE_free)> const usages(
        static_cast<EXTENDED_KEY_USAGE*>(X509_get_ext_d2i(subject.get(), NID_ext_key_usage, nullptr, nullptr)),
        &EXTENDED_KEY_USAGE_free);
    // An extension that is absent, repeated or undecodable gives null and fails here. A
    // certificate for both server authentication and code signing fails too, as its list has two
    // entries.
    bool const signsOnly = usages && sk_ASN1_OBJECT_num(usages.get()) == 1 &&
                           OBJ_obj2nid(sk_ASN1_OBJECT_value(usages.get(), 0)) == NID_code_sign;
    // X509_check_ca also counts a key usage of certificate signing and old self-signed roots.
    uint32_t const flags = X509_get_extension_flags(subject.get());
    // Key usage is an optional extension: without it the key is not restricted, and with it the
    // digital signature bit must be set.
    bool const signsDigitally =
        (flags & EXFLAG_KUSAGE) == 0 || (X509_get_key_usage(subject.get()) & KU_DIGITAL_SIGNATURE) != 0;
    // EXFLAG_INVALID marks extensions that OpenSSL could not process. X509_check_ca has several
    // nonzero results for different kinds of authority, so only 0 is accepted.
    return signsOnly && (flags & EXFLAG_INVALID) == 0 && X509_check_ca(subject.get()) == 0 && signsDigitally;
}

} // namespace Security
} // namespace Zorv
