#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <memory>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

namespace Zorv {
namespace Security {

// Owning OpenSSL objects made from Qt's certificates and keys, which are
// handed over in DER/PEM form rather than as native handles.
struct OpenSslDeleter
{
    void operator()(X509* p) const { X509_free(p); }
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
    void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
    void operator()(EVP_CIPHER_CTX* p) const { EVP_CIPHER_CTX_free(p); }
    void operator()(X509_STORE* p) const { X509_STORE_free(p); }
    void operator()(X509_STORE_CTX* p) const { X509_STORE_CTX_free(p); }
};

using X509Pointer = std::unique_ptr<X509, OpenSslDeleter>;
using PublicKeyPointer = std::unique_ptr<EVP_PKEY, OpenSslDeleter>;
using DigestContextPointer = std::unique_ptr<EVP_MD_CTX, OpenSslDeleter>;
using CipherContextPointer = std::unique_ptr<EVP_CIPHER_CTX, OpenSslDeleter>;
using X509StorePointer = std::unique_ptr<X509_STORE, OpenSslDeleter>;
using X509StoreContextPointer = std::unique_ptr<X509_STORE_CTX, OpenSslDeleter>;

// Null for a null certificate or key.
X509Pointer ToX509(QSslCertificate const& certificate);
PublicKeyPointer ToPublicKey(QSslKey const& key);

} // namespace Security
} // namespace Zorv
