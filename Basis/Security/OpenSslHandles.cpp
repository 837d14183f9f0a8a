/*
 * Converts Qt certificates and keys to owned OpenSSL objects by serialising them and parsing the
 * bytes again; bytes OpenSSL cannot parse give null.
 */
#include "Basis/Security/OpenSslHandles.h"

#include <openssl/pem.h>

namespace Zorv {
namespace Security {

X509Pointer ToX509(QSslCertificate const& certificate)
{
    if (certificate.isNull())
        return nullptr;
    QByteArray const der = certificate.toDer();
    // d2i_X509 advances the pointer it is given, so it gets this separate one.
    unsigned char const* data = reinterpret_cast<unsigned char const*>(der.constData());
    return X509Pointer(d2i_X509(nullptr, &data, der.size()));
}

PublicKeyPointer ToPublicKey(QSslKey const& key)
{
    if (key.isNull())
        return nullptr;
    QByteArray const pem = key.toPem();
    // The BIO reads pem in place without copying, so pem must outlive it.
    std::unique_ptr<BIO, int (*)(BIO*)> bio(BIO_new_mem_buf(pem.constData(), pem.size()), BIO_free);
    if (!bio)
        return nullptr;
    return PublicKeyPointer(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
}

} // namespace Security
} // namespace Zorv
