#pragma once

#include "Basis/System/Delegate.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <openssl/x509_vfy.h>

namespace Zorv {
namespace Security {

// Digests, HMAC, AES-CBC, signature and certificate checks.
class SecurityUtils
{
public:
    // A file that cannot be opened is empty input. Empty, no digest of the
    // bytes read so far, when isCanceled, asked between the blocks read
    // (FileBlocks.h), says so.
    static QByteArray CalculateHashForFile(QString const& path, QCryptographicHash::Algorithm algorithm,
                                           System::Delegate<bool()> const& isCanceled = {});
    static QByteArray CalculateHmac(QByteArray const& data, QByteArray const& key,
                                    QCryptographicHash::Algorithm algorithm);

    // AES-CBC with zero padding to whole blocks; decryption leaves the padding on.
    // A key shorter than bits/8, an IV that is not 16 bytes, ciphertext that is
    // not whole blocks or a cipher failure throw CryptoException (and log).
    static QByteArray EncryptAes(int bits, QByteArray const& data, QByteArray const& key, QByteArray const& iv);
    static QByteArray DecryptAes(int bits, QByteArray const& data, QByteArray const& key, QByteArray const& iv);
    static QByteArray EncryptAes128(QByteArray const& data, QByteArray const& key, QByteArray const& iv);
    static QByteArray DecryptAes128(QByteArray const& data, QByteArray const& key, QByteArray const& iv);
    static QByteArray EncryptAes192(QByteArray const& data, QByteArray const& key, QByteArray const& iv);
    static QByteArray DecryptAes192(QByteArray const& data, QByteArray const& key, QByteArray const& iv);
    static QByteArray EncryptAes256(QByteArray const& data, QByteArray const& key, QByteArray const& iv);
    static QByteArray DecryptAes256(QByteArray const& data, QByteArray const& key, QByteArray const& iv);

    // SHA-1 for Sha1, MD5 for every other algorithm.
    static bool VerifySignature(QByteArray const& data, QByteArray const& signature, QSslKey const& key,
                                QCryptographicHash::Algorithm algorithm);
    // False too when isCanceled, asked between the blocks read (FileBlocks.h), says so.
    static bool VerifySignatureForFile(QString const& path, QByteArray const& signature, QSslKey const& key,
                                       QCryptographicHash::Algorithm algorithm,
                                       System::Delegate<bool()> const& isCanceled = {});
    // The signature checked against a digest made beforehand by that
    // algorithm, so that one hash serves every signature of the same data.
    static bool VerifyDigestSignature(QByteArray const& digest, QByteArray const& signature, QSslKey const& key,
                                      QCryptographicHash::Algorithm algorithm);
    // The digest VerifyDigestSignature takes for the data.
    static QByteArray SignedDigest(QByteArray const& data, QCryptographicHash::Algorithm algorithm);

    // The chain is built from the trusted list alone and must end in a self-signed certificate of it.
    static bool VerifyCertificate(QSslCertificate const& certificate, QList<QSslCertificate> const& trusted,
                                  bool ignoreExpiration);
    // Names, key identifiers and key usage of issuer and certificate agree; the signature is not checked.
    static bool IsIssuedCertificate(QSslCertificate const& certificate, QSslCertificate const& issuer);
    // A leaf for code signing alone: its extended key usage is code signing
    // and nothing else, it is no authority, and a key usage it has includes
    // digital signatures. A key issued for a server, an authority or
    // encipherment under the same root never signs code or content.
    static bool IsCodeSigningCertificate(QSslCertificate const& certificate);
};

int VerifyCertificateIgnoringExpirationCallback(int ok, X509_STORE_CTX* context);

} // namespace Security
} // namespace Zorv
